#pragma once
// The new-part unlock order and its progress. For now it keeps the list and takes the saved one
// at the start of a level; the unlock progress and its screens come with the economy.
#include <vector>

#include "foundation/Singleton.hpp"
#include "progression/ProgressionRecords.hpp"

class NewDetailController : public Vornik::Singleton<NewDetailController> {
 public:
  using Detail = NewDetailControllerRecords::Detail;

  // The new-part unlock list, in unlock order (the scene's list until a saved one is loaded).
  std::vector<Detail> detailItems;

  // When the saved game holds a list, it becomes the new-part list.
  void LoadData();
};
