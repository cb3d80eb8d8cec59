#pragma once
// The base of every trap on the stage: which kind of trap it is and which variant of that kind's
// templates, so the trap manager can pick a template for a level's trap record. A trap's own
// behaviour lives in its derived component.
#include <string>

#include "engine/core/Object.hpp"
#include "progression/MapRecords.hpp"

class TrapBase : public eng::Component {
 public:
  ~TrapBase() override = 0;

  TrapEnumType TrapType = TrapEnumType::Ramp;
  int ID = 0;                    // variant number among the templates of one type
  int DynamicPositionIndex = 0;  // its slot in a row of dynamic traps; the stage places none

 protected:
  TrapBase() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }
};

// A trap template as the trap manager lists it: the registered template's name with the type and
// variant its TrapBase carries.
struct TrapPrefab {
  std::string TemplateName;
  TrapEnumType TrapType = TrapEnumType::Ramp;
  int ID = 0;
};

// "Spike", "Ice"..., for log lines.
const char* TrapEnumTypeName(TrapEnumType type);
