#include "engine/core/World.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/Storage.hpp"

namespace eng {

namespace {
World* g_current = nullptr;

struct SceneEntry {
  std::string name;
  World::SceneBuilder builder;
};
std::map<int, SceneEntry>& SceneRegistry() {
  static std::map<int, SceneEntry> r;
  return r;
}
std::map<std::string, World::TemplateBuilder>& TemplateRegistry() {
  static std::map<std::string, World::TemplateBuilder> r;
  return r;
}
}  // namespace

World::World()
    : clock_(std::make_shared<SteadyClock>()),
      scheduler_(std::make_unique<Scheduler>()),
      invoker_(std::make_unique<Invoker>()) {
  clockStart_ = clock_->Now();
  g_current = this;
}

World::~World() {
  g_current = this;  // destruction callbacks may look the world up
  if (covered_) Input::SetCovered(false);  // the touch state outlives this world
  scheduler_->Clear();
  invoker_->Clear();
  for (Object* o : std::vector<Object*>(objects_))
    if (o && o->IsAlive() && !o->transform().parent()) DestroyObjectNow(o);
  scheduler_->Clear();
  needsCompact_ = true;
  Compact();
  while (!ownedModules_.empty()) {
    RemoveModule(ownedModules_.back().get());
    ownedModules_.pop_back();
  }
  g_current = nullptr;
}

World& World::Current(std::source_location where) {
  if (!g_current) {
    const std::string message = std::string("No World exists, asked for at ") + where.file_name() + ":" +
                                std::to_string(where.line()) + " (" + where.function_name() + ")";
    Log::Error(message);
    throw std::logic_error(message);
  }
  return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

void World::SetClock(std::shared_ptr<Clock> clock) {
  clock_ = std::move(clock);
  clockStart_ = clock_->Now();
}

// ---------------------------------------------------------------- objects

Object* World::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<Object>(this, std::move(name));
  Object* obj = owned.get();
  Register(obj, std::move(owned));
  if (parent) obj->transform().SetParent(parent, false);
  return obj;
}

void World::Register(Object* obj, std::unique_ptr<Object> owned) {
  obj->worldSlot_ = objects_.size();
  objects_.push_back(obj);
  owned_.push_back(std::move(owned));
}

void World::QueueAwake(Component* c) {
  if (buildDepth_ > 0) {
    c->awakePending_ = true;
    pendingAwakes_.push_back(c);
    return;
  }
  RefreshComponent(c);
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  // Awake and OnEnable of everything built, in creation order; they may build more.
  for (size_t i = 0; i < pendingAwakes_.size(); ++i) {
    Component* c = pendingAwakes_[i];
    if (!c->IsAlive()) continue;
    c->awakePending_ = false;
    RefreshComponent(c);
  }
  pendingAwakes_.clear();
}

void World::RefreshComponent(Component* c) {
  if (!c->IsAlive() || c->destroying_ || c->awakePending_) return;
  Object* o = c->object_;
  if (!c->awoken_) {
    if (!o->activeInHierarchy()) return;
    c->awoken_ = true;
    c->Awake();
    if (!c->IsAlive() || c->destroying_) return;
  }
  const bool should = c->enabled_ && o->activeInHierarchy();
  if (should && !c->activeAndEnabled_) {
    c->activeAndEnabled_ = true;
    if (!c->started_) {
      startsDue_ = true;
      if (!c->startQueued_) {
        c->startQueued_ = true;
        pendingStarts_.push_back(c);
      }
    }
    c->OnEnable();
  } else if (!should && c->activeAndEnabled_) {
    c->activeAndEnabled_ = false;
    c->OnDisable();
  }
}

void World::RunPendingStarts() {
  // Only an enable makes a waiting component ready, so without one since the last pass the
  // waiting list has nothing to start.
  if (!startsDue_) return;
  startsDue_ = false;
  // Start may enable more components; they start in this same pass. The ones still switched
  // off keep their place and start when first enabled.
  // The dead wait switched off among the others until the World prunes its lists.
  size_t kept = 0;
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i];
    if (c->started_) continue;
    if (!c->activeAndEnabled_) {
      pendingStarts_[kept++] = c;
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  pendingStarts_.resize(kept);
}

// Only a live component is active and enabled: teardown switches the flag off before it marks the
// component dead, and a dead one is never switched on again. So the flag alone picks the
// callable ones, without a look at each one's life flag elsewhere in memory.
void World::CallFixedUpdate() {
  const size_t n = fixedUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = fixedUpdaters_[i];
    if (c->activeAndEnabled_ && c->started_) c->FixedUpdate();
  }
}

void World::CallUpdate() {
  const size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (c->activeAndEnabled_ && c->started_) c->Update();
  }
}

void World::CallLateUpdate() {
  const size_t n = lateUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = lateUpdaters_[i];
    if (c->activeAndEnabled_ && c->started_) c->LateUpdate();
  }
}

void World::DontDestroyOnLoad(Object* obj) {
  if (!obj) return;
  Transform* root = obj->transform().root();
  if (root != &obj->transform())
    Log::Warning("DontDestroyOnLoad works on root objects; keeping the root of '" + obj->name + "'");
  root->gameObject()->dontDestroyOnLoad_ = true;
}

void World::Destroy(Object* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  if (delay > 0) {
    delayedDestroys_.push_back({obj, nullptr, time_.time + delay});
    return;
  }
  MarkForDestroy(obj);
}

void World::Destroy(Component* c, float delay) {
  if (!c || !c->IsAlive()) return;
  if (delay > 0) {
    delayedDestroys_.push_back({nullptr, c, time_.time + delay});
    return;
  }
  if (c->destroying_) return;
  c->destroying_ = true;
  pendingComponentDestroy_.push_back(c);
}

void World::MarkForDestroy(Object* obj) {
  if (obj->destroying_) return;
  obj->destroying_ = true;
  for (Transform* k : obj->transform().children()) MarkForDestroy(k->gameObject());
  pendingDestroy_.push_back(obj);
}

void World::DestroyImmediate(Object* obj) {
  if (obj && obj->IsAlive()) DestroyObjectNow(obj);
}

void World::DestroyImmediate(Component* c) {
  if (c && c->IsAlive()) DestroyComponentNow(c);
}

void World::ProcessDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  std::vector<Delayed> due;
  auto it = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                  [&](const Delayed& d) { return time_.time < d.at; });
  due.assign(it, delayedDestroys_.end());
  delayedDestroys_.erase(it, delayedDestroys_.end());
  for (auto& d : due) {
    if (Object* o = d.obj.Get()) MarkForDestroy(o);
    if (Component* c = d.comp.Get()) Destroy(c);
  }
}

void World::ProcessDestroys() {
  // OnDestroy may destroy more; keep going until nothing is pending.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (Component* c : comps)
      if (c->IsAlive()) DestroyComponentNow(c);
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (Object* o : objs) {
      if (!o->IsAlive()) continue;
      // A child marked with its parent goes with the parent.
      Transform* p = o->transform().parent();
      if (p && p->gameObject()->destroying_ && p->gameObject()->IsAlive()) continue;
      DestroyObjectNow(o);
    }
  }
}

void World::DestroyComponentNow(Component* c) {
  // Its own OnDisable/OnDestroy may ask again; one whose object is going goes with the object.
  if (c->tearingDown_ || c->object_->tearingDown_) return;
  c->tearingDown_ = true;
  c->destroying_ = true;
  if (c->activeAndEnabled_) {
    c->activeAndEnabled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  scheduler_->StopAllHostedBy(c);
  invoker_->Cancel(c);
  c->MarkDead();
  auto& list = c->object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      componentGraveyard_.push_back(std::move(*it));  // freed by Compact, outside any iteration
      list.erase(it);
      break;
    }
  needsCompact_ = true;
}

void World::DestroyObjectNow(Object* obj) {
  if (obj->tearingDown_) return;  // asked again from one of its own callbacks
  obj->tearingDown_ = true;
  obj->destroying_ = true;
  const auto kids = obj->transform().children();
  for (Transform* k : kids)
    if (k->gameObject()->IsAlive()) DestroyObjectNow(k->gameObject());
  auto& comps = obj->components_;
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->activeAndEnabled_) {
      c->activeAndEnabled_ = false;
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    c->destroying_ = true;
    if (c->awoken_) c->OnDestroy();
  }
  for (auto& up : comps) {
    Component* c = up.get();
    scheduler_->StopAllHostedBy(c);
    invoker_->Cancel(c);
    c->MarkDead();
  }
  // Children made or adopted by the callbacks above go too; one still tearing down further up
  // the call stack is only let go, so that no child keeps a parent about to be freed.
  for (Transform* k : std::vector<Transform*>(obj->transform().children_))
    if (k->gameObject()->IsAlive()) DestroyObjectNow(k->gameObject());
  for (Transform* k : obj->transform().children_) k->parent_ = nullptr;
  obj->transform().children_.clear();
  if (Transform* p = obj->transform().parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &obj->transform()), sib.end());
    obj->transform().parent_ = nullptr;
  }
  obj->MarkDead();
  const size_t slot = obj->worldSlot_;
  if (slot < objects_.size() && objects_[slot] == obj) {
    objects_[slot] = nullptr;
    graveyard_.push_back(std::move(owned_[slot]));  // freed by Compact, outside any iteration
  }
  needsCompact_ = true;
}

namespace {
constexpr int kCompactEveryFrames = 30;
constexpr size_t kCompactAtDead = 256;
}  // namespace

void World::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  framesSinceCompact_ = 0;
  // Every list of raw pointers loses the dead before their memory goes: a scene switch frees
  // objects whose callbacks may have just asked for more destroys.
  auto dead = [](auto* t) { return !t->IsAlive(); };
  auto prune = [&dead](auto& list) { list.erase(std::remove_if(list.begin(), list.end(), dead), list.end()); };
  prune(components_);
  prune(fixedUpdaters_);
  prune(updaters_);
  prune(lateUpdaters_);
  prune(pendingStarts_);
  prune(pendingAwakes_);
  prune(pendingDestroy_);
  prune(pendingComponentDestroy_);
  size_t w = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    objects_[w] = objects_[i];
    objects_[w]->worldSlot_ = w;
    owned_[w] = std::move(owned_[i]);
    ++w;
  }
  objects_.resize(w);
  owned_.resize(w);
  componentGraveyard_.clear();
  graveyard_.clear();
}

Object* World::FindWithTag(std::string_view tag) const {
  for (Object* o : objects_)
    if (o && !o->IsDestroying() && o->activeInHierarchy() && o->CompareTag(tag)) return o;
  return nullptr;
}

std::vector<Object*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Object* o : objects_)
    if (o && !o->IsDestroying() && o->activeInHierarchy() && o->CompareTag(tag)) out.push_back(o);
  return out;
}

Object* World::Find(std::string_view name) const {
  const size_t slash = name.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view rootName = name.substr(0, slash);
    for (Object* o : objects_) {
      if (!o || o->transform().parent() || o->name != rootName) continue;
      Transform* t = o->transform().Find(name.substr(slash + 1));
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
  }
  for (Object* o : objects_)
    if (o && !o->IsDestroying() && o->activeInHierarchy() && o->name == name) return o;
  return nullptr;
}

// ---------------------------------------------------------------- templates

void World::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  TemplateRegistry()[name] = std::move(builder);
}

bool World::HasTemplate(const std::string& name) { return TemplateRegistry().count(name) > 0; }

Object* World::BuildTemplate(const std::string& templateName, const std::function<void(Object&)>& place) {
  auto it = TemplateRegistry().find(templateName);
  if (it == TemplateRegistry().end()) {
    Log::Error("Instantiate: no template named '" + templateName + "'");
    return nullptr;
  }
  BeginBuild();
  Object* root = CreateObject(templateName);
  it->second(*root);
  place(*root);
  EndBuild();
  return root->IsAlive() ? root : nullptr;
}

Object* World::Instantiate(const std::string& templateName, Transform* parent, bool worldPositionStays) {
  return BuildTemplate(templateName, [&](Object& root) {
    if (parent) root.transform().SetParent(parent, worldPositionStays);
  });
}

Object* World::Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                           Transform* parent) {
  return BuildTemplate(templateName, [&](Object& root) {
    if (parent) root.transform().SetParent(parent, false);
    root.transform().SetPositionAndRotation(position, rotation);
  });
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder) {
  SceneRegistry()[buildIndex] = {name, std::move(builder)};
}

void World::ClearSceneRegistry() { SceneRegistry().clear(); }

int World::ResolveScene(const std::string& name) const {
  for (auto& [index, e] : SceneRegistry())
    if (e.name == name) return index;
  return -1;
}

void World::LoadScene(const std::string& name) {
  const int index = ResolveScene(name);
  if (index < 0) {
    Log::Error("LoadScene: no scene named '" + name + "'");
    return;
  }
  pendingScene_ = index;
}

void World::LoadScene(int buildIndex) {
  if (!SceneRegistry().count(buildIndex)) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  pendingScene_ = buildIndex;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  return LoadSceneAsync(ResolveScene(name));
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!SceneRegistry().count(buildIndex)) {
    Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    op->isDone = true;
    return op;
  }
  asyncLoads_.push_back({buildIndex, op});
  return op;
}

void World::LoadSceneNow(const std::string& name) {
  const int index = ResolveScene(name);
  if (index < 0) {
    Log::Error("LoadScene: no scene named '" + name + "'");
    return;
  }
  SwitchScene(index);
}

// A background load takes three frames to reach 0.9, then waits there until activation is allowed.
void World::ProgressAsyncLoads() {
  for (size_t i = 0; i < asyncLoads_.size(); ++i) {
    auto& load = asyncLoads_[i];
    AsyncOperation& op = *load.op;
    if (op.progress < 0.9f) op.progress = std::min(0.9f, op.progress + 0.3f);
    if (op.progress >= 0.9f && op.allowSceneActivation && pendingScene_ < 0) {
      pendingScene_ = load.buildIndex;
      load.op->progress = 1.0f;
      load.op->isDone = true;
      asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
      break;
    }
  }
}

void World::ProcessPendingScene() {
  if (pendingScene_ < 0) return;
  const int index = pendingScene_;
  pendingScene_ = -1;
  SwitchScene(index);
}

void World::SwitchScene(int buildIndex) {
  auto it = SceneRegistry().find(buildIndex);
  if (it == SceneRegistry().end()) return;
  // Everything of the old scene goes, with the routines and delayed calls it hosted.
  for (Object* o : std::vector<Object*>(objects_))
    if (o && o->IsAlive() && !o->transform().parent() && !o->dontDestroyOnLoad_) DestroyObjectNow(o);
  for (auto* m : std::vector<FrameModule*>(modules_)) m->OnSceneUnloaded();
  if (!inFrame_) Compact();
  const Scene previous = activeScene_;
  activeScene_ = {it->second.name, buildIndex};
  time_.levelLoadTime = time_.time;
  auto builder = it->second.builder;  // a builder may register scenes
  BeginBuild();
  builder(*this);
  EndBuild();
  activeSceneChanged_.Invoke(previous, activeScene_);
}

// ---------------------------------------------------------------- the frame

void World::AddModule(FrameModule* m) {
  if (m && std::find(modules_.begin(), modules_.end(), m) == modules_.end()) modules_.push_back(m);
}

void World::RemoveModule(FrameModule* m) {
  modules_.erase(std::remove(modules_.begin(), modules_.end(), m), modules_.end());
}

FrameModule* World::AdoptModule(std::unique_ptr<FrameModule> m) {
  FrameModule* raw = m.get();
  AddModule(raw);
  if (raw) ownedModules_.push_back(std::move(m));
  return raw;
}

void World::Frame(double unscaledDt) {
  g_current = this;
  TimeState& t = time_;
  const std::vector<FrameModule*> mods = modules_;
  inFrame_ = true;

  // Time advances first, so everything in this frame reads the same values.
  t.frameCount += 1;
  t.unscaledDeltaTime = static_cast<float>(unscaledDt);
  // Under another app's view the game's clock stands still, whatever its own time scale says.
  t.deltaTime = covered_ ? 0 : std::min(static_cast<float>(unscaledDt), t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += unscaledDt;
  t.realtimeSinceStartup = clock_->Now() - clockStart_;

  for (auto* m : mods) m->OnInput();

  t.fixedAccumulator += t.deltaTime;
  while (t.fixedDeltaTime > 0 && t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.fixedStepCount += 1;
    t.inFixedStep = true;
    RunPendingStarts();
    CallFixedUpdate();
    for (auto* m : mods) m->OnPhysicsStep(t.fixedDeltaTime);
    for (auto* m : mods) m->OnDispatchContacts();
    scheduler_->Resume(RoutinePhase::FixedUpdate);
    t.inFixedStep = false;
  }

  RunPendingStarts();
  CallUpdate();
  scheduler_->Resume(RoutinePhase::Update);
  invoker_->Run(t.time);
  for (auto* m : mods) m->OnUpdate();
  CallLateUpdate();
  for (auto* m : mods) m->OnLateUpdate();
  for (auto* m : mods) m->OnRender();
  scheduler_->Resume(RoutinePhase::EndOfFrame);

  ProcessDelayedDestroys();
  ProcessDestroys();
  inFrame_ = false;
  // Pruning walks every list of the World, so the dead of a few frames go together: a fight
  // loses a shell or two most frames. Their memory waits in the graveyards meanwhile, and every
  // walk over the lists already passes the dead by.
  if (needsCompact_ && (++framesSinceCompact_ >= kCompactEveryFrames ||
                        graveyard_.size() + componentGraveyard_.size() >= kCompactAtDead))
    Compact();
  for (auto* m : mods) m->OnEndOfFrame();
  Storage::FlushIfDirty();
  ProgressAsyncLoads();
  ProcessPendingScene();
}

void World::SendApplicationPause(bool paused) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->activeAndEnabled_ && c->IsAlive()) c->OnApplicationPause(paused);
  }
  if (paused) Storage::Save();
}

void World::SetCovered(bool covered) {
  if (covered == covered_) return;
  covered_ = covered;
  Input::SetCovered(covered);
  Log::Info(covered ? "Another app's view covers the game: game paused" : "The game is uncovered again: game resumed");
  SendApplicationPause(covered);
}

void World::SendApplicationQuit() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->activeAndEnabled_ && c->IsAlive()) c->OnApplicationQuit();
  }
  Storage::Save();
}

}  // namespace eng
