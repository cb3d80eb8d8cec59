#pragma once
// The World owns every scene object and runs the frame. One World is current at a time; the
// game's static look-ups (Time, Destroy, Find...) go to it. Tests make a fresh World each.
#include <functional>
#include <map>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"

namespace eng {

class Scheduler;
class Invoker;

// Engine layers plug into fixed slots of the frame (see World::Frame for the order).
class FrameModule {
 public:
  virtual ~FrameModule() = default;
  virtual void OnInput() {}                    // start of the frame
  virtual void OnPhysicsStep(float /*dt*/) {}  // after the components' FixedUpdate
  virtual void OnDispatchContacts() {}         // right after the step
  virtual void OnUpdate() {}                   // after the components' Update and routines
  virtual void OnLateUpdate() {}               // after the components' LateUpdate
  virtual void OnRender() {}
  virtual void OnEndOfFrame() {}               // after deferred destroys
  virtual void OnSceneUnloaded() {}
};

struct Scene {
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return buildIndex >= 0; }
  bool operator==(const Scene&) const = default;
};

class AsyncOperation {
 public:
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The World the frame runs in. With none, an error naming the place that asked (logged, then
  // thrown as std::logic_error): a World made up on the spot would hide the mistake.
  static World& Current(std::source_location where = std::source_location::current());
  static World* CurrentOrNull();
  // Expires when this World is destroyed, for engine state kept outside it (tweens, pointers),
  // even if a later World takes the same address.
  std::weak_ptr<const void> LifeToken() const { return life_; }

  // ---- objects
  Object* CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(Object* obj, float delay = 0);
  void Destroy(Component* c, float delay = 0);
  void DestroyImmediate(Object* obj);
  void DestroyImmediate(Component* c);
  void DontDestroyOnLoad(Object* obj);
  const std::vector<Object*>& objects() const { return objects_; }  // live objects, creation order

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Object* o : objects_) {
      if (!o || o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Object* o : objects_) {
      if (!o || o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (auto* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  Object* FindWithTag(std::string_view tag) const;  // active objects only
  std::vector<Object*> FindGameObjectsWithTag(std::string_view tag) const;
  Object* Find(std::string_view name) const;        // active objects only; "a/b" paths from a root

  // ---- templates: builder functions registered by name, instantiated whole before any Awake.
  using TemplateBuilder = std::function<void(Object& root)>;
  static void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  static bool HasTemplate(const std::string& name);
  Object* Instantiate(const std::string& templateName, Transform* parent = nullptr,
                      bool worldPositionStays = false);
  Object* Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                      Transform* parent = nullptr);
  // Builds objects with their Awake/OnEnable held until the outermost build ends, so
  // components may look each other up in Awake.
  void BeginBuild();
  void EndBuild();

  // ---- scenes
  using SceneBuilder = std::function<void(World&)>;
  static void RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder);
  static void ClearSceneRegistry();
  void LoadScene(const std::string& name);  // switches at the end of this frame
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  Scene GetActiveScene() const { return activeScene_; }
  Event<Scene, Scene>& activeSceneChanged() { return activeSceneChanged_; }
  // Loads a scene now (start-up and tests).
  void LoadSceneNow(const std::string& name);

  // ---- time
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  void SetClock(std::shared_ptr<Clock> clock);
  Clock& clock() { return *clock_; }

  // ---- the frame
  void Frame(double unscaledDt);
  void AddModule(FrameModule* m);
  void RemoveModule(FrameModule* m);
  // A module the world owns (engine layers made on demand, such as the physics world): registered
  // at once, deleted when the world ends, after its last object.
  FrameModule* AdoptModule(std::unique_ptr<FrameModule> m);
  template <class T>
  T* FindModule() const {
    for (FrameModule* m : modules_)
      if (auto* t = dynamic_cast<T*>(m)) return t;
    return nullptr;
  }
  Scheduler& scheduler() { return *scheduler_; }
  Invoker& invoker() { return *invoker_; }

  // ---- application notices
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // ---- another app's full-screen view over this one (an advertisement)
  // While it is up the platform holds the game as a phone does: the game's clock stands still (no
  // scaled time passes, so no physics step, delayed call or timed wait moves on), every finger on
  // the screen is cancelled, and fingers that touch down meanwhile reach only the view over the
  // game (Input::coverTouches). The pause notices run as it comes up, the resume notices as it goes.
  void SetCovered(bool covered);
  bool covered() const { return covered_; }

 private:
  friend class Object;
  friend class Component;
  void Register(Object* obj, std::unique_ptr<Object> owned);
  void RefreshComponent(Component* c);
  void QueueAwake(Component* c);
  void RunPendingStarts();
  void CallFixedUpdate();
  void CallUpdate();
  void CallLateUpdate();
  void MarkForDestroy(Object* obj);
  void ProcessDelayedDestroys();
  void ProcessDestroys();
  void DestroyObjectNow(Object* obj);
  void DestroyComponentNow(Component* c);
  void ProcessPendingScene();
  void ProgressAsyncLoads();
  void SwitchScene(int buildIndex);
  void Compact();
  int ResolveScene(const std::string& name) const;
  Object* BuildTemplate(const std::string& templateName, const std::function<void(Object&)>& place);

  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  TimeState time_;
  std::shared_ptr<Clock> clock_;
  double clockStart_ = 0;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<Invoker> invoker_;
  std::vector<FrameModule*> modules_;
  std::vector<std::unique_ptr<FrameModule>> ownedModules_;

  std::vector<std::unique_ptr<Object>> owned_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Object*> objects_;
  std::vector<Component*> components_;  // update order: creation order
  // The components that want each per-frame call, in creation order: most components want
  // none, and the frame walks these lists several times a frame.
  std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
  std::vector<Component*> pendingStarts_;
  bool startsDue_ = false;  // a component in pendingStarts_ may be ready to start
  std::vector<Component*> pendingAwakes_;
  std::vector<Object*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  struct Delayed {
    Handle<Object> obj;
    Handle<Component> comp;
    double at;
  };
  std::vector<Delayed> delayedDestroys_;
  int buildDepth_ = 0;
  bool needsCompact_ = false;
  int framesSinceCompact_ = 0;
  bool inFrame_ = false;  // the frame's loops hold raw pointers: dead memory waits for its end

  bool covered_ = false;
  Scene activeScene_;
  int pendingScene_ = -1;
  struct AsyncLoad {
    int buildIndex;
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<AsyncLoad> asyncLoads_;
  Event<Scene, Scene> activeSceneChanged_;
};

// Shortcuts to the current World, in the words the game's code uses.
using Where = std::source_location;
inline void Destroy(Object* obj, float delay = 0, Where where = Where::current()) {
  World::Current(where).Destroy(obj, delay);
}
inline void Destroy(Component* c, float delay = 0, Where where = Where::current()) {
  World::Current(where).Destroy(c, delay);
}
inline void DestroyImmediate(Object* obj, Where where = Where::current()) { World::Current(where).DestroyImmediate(obj); }
inline void DontDestroyOnLoad(Object* obj, Where where = Where::current()) { World::Current(where).DontDestroyOnLoad(obj); }
inline Object* CreateObject(std::string name, Transform* parent = nullptr, Where where = Where::current()) {
  return World::Current(where).CreateObject(std::move(name), parent);
}
inline Object* Instantiate(const std::string& templateName, Transform* parent = nullptr,
                           bool worldPositionStays = false, Where where = Where::current()) {
  return World::Current(where).Instantiate(templateName, parent, worldPositionStays);
}
inline Object* Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                           Transform* parent = nullptr, Where where = Where::current()) {
  return World::Current(where).Instantiate(templateName, position, rotation, parent);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false, Where where = Where::current()) {
  return World::Current(where).FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false, Where where = Where::current()) {
  return World::Current(where).FindObjectsOfType<T>(includeInactive);
}

}  // namespace eng
