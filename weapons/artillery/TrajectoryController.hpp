#pragma once
// The game scene's one trajectory preview maker: it computes a shell's ballistic path from a muzzle,
// tests the path against the world, puts it on a line, and owns the temporary lines it makes (one
// per gun that aims) until their point-by-point fade destroys them.
//
// Its own line is the template of every temporary line and is never shown. The path's time step
// divides by that template's point count, and the hit test reads points up to 49: a path shorter
// than 50 points tests only the point pairs it has, and a template without points counts as one;
// either is logged once per controller.
#include <functional>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/Curves.hpp"
#include "engine/render/LineRenderer.hpp"
#include "foundation/Singleton.hpp"

class TrajectoryController : public Vornik::Singleton<TrajectoryController> {
 public:
  static constexpr const char* kTempLineName = "TEMP Line Renderer";
  static constexpr int kHitTestPoints = 50;  // the hit test's last pair ends at point 49

  int maxIterations = 0;  // points of a preview
  float pL_SmoothFadeOutDurationInSec = 0.02f;  // × the frame time: the wait between point removals
  float pl_SmoothFadeOutStartDurationInSec = 0.5f;
  float quality = 0.5f;  // time scale of the path
  eng::Gradient startColor;      // an aiming preview
  eng::Gradient completedColor;  // a committed one
  eng::Handle<eng::LineRenderer> lineRenderer;  // the template; taken from its own object on the first frame

  // The scene's controller; made with the game scene's preview settings when it has none yet.
  static TrajectoryController& Ensure();

  // A new, empty-pathed line carrying every drawing setting of the template.
  eng::LineRenderer* CreateTempLineRenderer();
  // The path from _startPosition at launch velocity _force under the world's gravity, put on the
  // line (when there is one) and returned; _onHit gets the first hit of the tested point pairs.
  std::vector<eng::Vector3> SimulateTrajectory(eng::LineRenderer* _instanceLineRenderer, eng::Vector3 _startPosition,
                                               eng::Vector3 _force, int _layerMask,
                                               const std::function<void(const eng::RaycastHit&)>& _onHit = nullptr);
  void ChangeTrajectoryColorToRed(eng::LineRenderer* instanceLineRenderer);
  // Waits, then takes the line's points off one at a time from its start and destroys the line.
  void TrajectoryFadeOut(eng::LineRenderer* instanceLineRenderer, std::vector<eng::Vector3> linePositionsList);

  void Start() override;

 private:
  eng::LineRenderer* Template();
  eng::Routine FadeRoutine(eng::Handle<eng::LineRenderer> line, std::vector<eng::Vector3> points);

  bool shortPathLogged_ = false;
  bool emptyTemplateLogged_ = false;
};
