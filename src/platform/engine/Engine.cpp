#include "platform/engine/Engine.h"

#include <algorithm>
#include <deque>
#include <typeinfo>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"

namespace gx {

void Engine::InsertSystem(EngineSystem* system) {
    // Equal priorities keep their order of arrival: a 5 added to 1, 5, 9 lands after the existing
    // 5.
    auto pos = systems_.begin();
    while (pos != systems_.end() && (*pos)->Priority() <= system->Priority()) ++pos;
    systems_.insert(pos, system);
}

// Walks the systems in priority order; one created during the walk (a first tween, say) is added
// when the walk ends, so the walk never sees the list change under it.
template <class F>
void Engine::ForEachSystem(F&& f) {
    // Walks can nest, so only the outermost one, where the count falls back to 0, merges the
    // pending systems.
    ++systemWalks_;
    for (EngineSystem* s : systems_) f(*s);
    if (--systemWalks_ > 0) return;
    for (EngineSystem* s : pendingSystems_) InsertSystem(s);
    pendingSystems_.clear();
}

Engine::Engine(Platform& platform) : platform_(platform), routines_(*this) { current_ = this; }

Engine::~Engine() {
    // Tear down like a final unload: every component gets OnDisable and OnDestroy.
    for (Scene* scene : {activeScene_, &persistentScene_})
        for (GameObject* root : std::vector<GameObject*>(scene->roots)) Destroy(root);
    // Runs the last hooks while the systems still exist; the objects then go before the systems.
    FlushDestroyQueue();
    objects_.clear();
    systems_.clear();
    systemsByType_.clear();
    // A newer engine may have taken the slot, which must then stay as it is.
    if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = owned.get();
    objects_.push_back(std::move(owned));
    if (parent) {
        o->transform().SetParent(parent, false);
    } else {
        // Only an object without a parent goes in a scene's root list; children are reached
        // through their parents.
        AddRoot(o, activeScene_);
        o->RefreshActiveInHierarchy();
    }
    StructureChanged();
    return o;
}

GameObject* Engine::Instantiate(const std::string& prefabPath, Transform* parent) {
    const PrefabFactory* factory = Resources::FindPrefab(prefabPath);
    if (!factory) {
        Log::Error("Instantiate: no prefab named \"", prefabPath, "\"");
        return nullptr;
    }
    // Holds back OnCreate until the factory is done and the parent is set, so the hooks see the
    // finished object.
    ConstructionScope scope(*this);
    GameObject* o = (*factory)(*this);
    if (!o) return nullptr;
    o->SetName(o->name() + "(Clone)");
    if (parent) o->transform().SetParent(parent, false);
    return o;
}

GameObject* Engine::Instantiate(const std::string& prefabPath, Vector3 position, Quaternion rotation) {
    ConstructionScope scope(*this);  // placed before any OnCreate sees it
    // The inner scope only lowers the depth from 2 to 1, so the create passes wait for the outer
    // one.
    GameObject* o = Instantiate(prefabPath);
    if (o) o->transform().SetPositionAndRotation(position, rotation);
    return o;
}

// Flags the whole subtree at once, so the engine's passes skip it while it waits to be freed.
void Engine::MarkDestroy(GameObject& o) {
    o.destroying_ = true;
    for (auto& c : o.components_) {
        c->destroying_ = true;
        routines_.StopAllOf(c->id());
    }
    for (Transform* child : o.transform().children()) MarkDestroy(child->gameObject());
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    MarkDestroy(*object);
    // Only the top object is queued; the flush finds the rest by walking down from it.
    destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    // live_ stays true here, which is how the flush knows that OnDisable is still owed.
    component->destroying_ = true;
    routines_.StopAllOf(component->id());
    componentDestroyQueue_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scenes list roots only, so a request for a child keeps its whole tree.
    GameObject& root = object->transform().root().gameObject();
    if (root.scene_ == &persistentScene_) return;
    RemoveRoot(&root);
    AddRoot(&root, &persistentScene_);
    // Each object carries its own scene_, so the visit includes the inactive ones.
    root.Visit(true, [this](GameObject& o) {
        o.scene_ = &persistentScene_;
        return true;
    });
    StructureChanged();
}

void Engine::AddRoot(GameObject* o, Scene* scene) {
    o->scene_ = scene;
    scene->roots.push_back(o);
}

void Engine::RemoveRoot(GameObject* o) {
    if (o->scene_) std::erase(o->scene_->roots, o);
}

GameObject* Engine::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& o) {
        if (o.CompareTag(tag) && !o.destroying()) found = &o;
        // False ends the walk, so the first match in hierarchy order wins, the active scene before
        // the persistent one.
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    ForEachObject(false, [&](GameObject& o) {
        if (o.CompareTag(tag) && !o.destroying()) out.push_back(&o);
        return true;
    });
    return out;
}

// Without a slash the name may match at any depth. With one, "A/B/C" takes a root named A and
// looks up "B/C" below it, going on to further roots named A when the path is not found.
GameObject* Engine::Find(const std::string& pathOrName) {
    auto slash = pathOrName.find('/');
    if (slash == std::string::npos) {
        GameObject* found = nullptr;
        ForEachObject(false, [&](GameObject& o) {
            if (o.name() == pathOrName && !o.destroying()) found = &o;
            return found == nullptr;
        });
        return found;
    }
    std::string rootName = pathOrName.substr(0, slash);
    for (Scene* scene : {activeScene_, &persistentScene_}) {
        for (GameObject* root : scene->roots) {
            if (root->name() != rootName || root->destroying()) continue;
            if (Transform* t = root->transform().Find(pathOrName.substr(slash + 1))) return &t->gameObject();
        }
    }
    return nullptr;
}

// Walks a copy of each root list, so a visitor may change the list itself. A false from the
// visitor ends the walk over both scenes.
void Engine::ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visitor) {
    for (Scene* scene : {activeScene_, &persistentScene_})
        for (GameObject* root : std::vector<GameObject*>(scene->roots))
            if (!root->Visit(includeInactive, visitor)) return;
}

// ---------------------------------------------------------------- lifecycle

bool Engine::Runs(const Component* c) { return c->live_ && !c->destroying_; }

void Engine::OnComponentAttached(Component* c) {
    if (auto known = idleByType_.find(&typeid(*c)); known != idleByType_.end())
        c->idleHooks_ |= known->second;
    StructureChanged();
    if (constructionDepth_ > 0) {
        constructed_.push_back(c);
        return;
    }
    RunCreatePasses({c});
}

void Engine::EndConstruction() {
    // Only the outermost scope releases the batch: going from 2 to 1 returns, from 1 to 0 runs it.
    if (--constructionDepth_ > 0) return;
    std::vector<Component*> fresh;
    // Emptied before the passes run, so a hook that opens a new scope fills a fresh list.
    fresh.swap(constructed_);
    RunCreatePasses(std::move(fresh));
}

// Works in two rounds, OnCreate and then UpdateLive, so that an OnEnable normally finds the rest
// of its batch created. Components on inactive objects are passed over and come back through
// OnActiveChanged when the object is activated.
void Engine::RunCreatePasses(std::vector<Component*> fresh) {
    if (fresh.empty()) return;
    // Components created by these passes run their own passes at once (outside any scope).
    std::unordered_set<const Component*> seen;
    // The id sits beside the pointer so that Resolve can tell whether an earlier hook freed the
    // component before the pointer is used. Duplicates are dropped because a component can be
    // queued on attachment and again on activation.
    std::vector<std::pair<Component*, ObjectId>> list;
    for (Component* c : fresh)
        if (seen.insert(c).second) list.push_back({c, c->id()});
    Snapshot();  // refreshes hierarchy indices
    // Orders 0, -5, 0 with hierarchy indices 3, 7, 1 run as index 7, then 1, then 3.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        int oa = a.first->ExecutionOrder(), ob = b.first->ExecutionOrder();
        return oa != ob ? oa < ob : a.first->hierarchyIndex_ < b.first->hierarchyIndex_;
    });
    for (auto& [c, id] : list) {
        if (!Object::Resolve(id) || c->created_ || c->destroying_ || !c->owner_->activeInHierarchy())
            continue;
        // Set before the call, so a nested pass started from OnCreate does not create the
        // component twice.
        c->created_ = true;
        c->OnCreate();
    }
    for (auto& [c, id] : list)
        if (Object::Resolve(id) && c->created_) UpdateLive(*c);
}

void Engine::UpdateLive(Component& c) {
    bool should = c.created_ && c.enabled_ && !c.destroying_ && c.owner_->activeInHierarchy();
    if (should && !c.live_) {
        SetLive(c, true);
        c.OnEnable();
    } else if (!should && c.live_) {
        SetLive(c, false);
        c.OnDisable();
    }
}

void Engine::SetLive(Component& c, bool live) {
    if (c.live_ == live) return;
    c.live_ = live;
    if (!c.firstFrameDone_) livePending_ += live ? 1 : -1;
}

void Engine::OnEnabledChanged(Component& c) {
    // Before OnCreate only the flag is stored; the create passes read it later.
    if (c.created_) UpdateLive(c);
}

void Engine::OnActiveChanged(GameObject& root) {
    // Collected before any hook runs, because hooks can add components or objects to the tree
    // being walked.
    std::vector<Component*> subtree;
    root.Visit(true, [&](GameObject& o) {
        for (auto& c : o.components_) subtree.push_back(c.get());
        return true;
    });
    if (root.activeInHierarchy()) {
        if (constructionDepth_ > 0) {
            constructed_.insert(constructed_.end(), subtree.begin(), subtree.end());
            return;
        }
        // Components created earlier skip OnCreate and go straight to UpdateLive, so reactivation
        // brings just OnEnable.
        RunCreatePasses(subtree);
        return;
    }
    for (Component* c : subtree) {
        UpdateLive(*c);
        // Comes after OnDisable, which cannot start new routines because StartRoutine refuses an
        // inactive object.
        routines_.StopAllOf(c->id());
    }
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) return;
    // Indices may come in any order: registering 3 first leaves 0 to 2 without a builder, and
    // GetSceneByBuildIndex returns null for those.
    if (static_cast<int>(sceneList_.size()) <= buildIndex) sceneList_.resize(buildIndex + 1);
    SceneEntry& e = sceneList_[buildIndex];
    e.name = name;
    e.builder = std::move(builder);
    e.scene.name = std::move(name);
    e.scene.buildIndex = buildIndex;
}

std::string Engine::SceneNameByIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneList_.size())) return "";
    return sceneList_[buildIndex].name;
}

int Engine::SceneIndexByName(const std::string& name) const {
    for (size_t i = 0; i < sceneList_.size(); ++i)
        if (sceneList_[i].name == name && sceneList_[i].builder) return static_cast<int>(i);
    return -1;
}

Scene* Engine::GetSceneByBuildIndex(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneList_.size())) return nullptr;
    return sceneList_[buildIndex].builder ? &sceneList_[buildIndex].scene : nullptr;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    int index = SceneIndexByName(name);
    if (index < 0) {
        Log::Error("LoadSceneAsync: no scene named \"", name, "\" in the build list");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    if (!GetSceneByBuildIndex(buildIndex)) {
        Log::Error("LoadSceneAsync: no scene at build index ", buildIndex);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->progress = 0.1f;
    // The frame number delays the load: asked for during frame 10, it is carried out in frame 11.
    pendingLoads_.push_back({buildIndex, time.frameCount, op});
    return op;
}

bool Engine::LoadScene(const std::string& name) {
    int index = SceneIndexByName(name);
    if (index < 0) {
        Log::Error("LoadScene: no scene named \"", name, "\" in the build list");
        return false;
    }
    // Unloads and builds before returning, where LoadSceneAsync leaves the work to a later frame.
    DoLoad(index);
    return true;
}

void Engine::ProcessPendingLoad() {
    if (pendingLoads_.empty()) return;
    std::vector<PendingLoad> due;
    // Due loads move to their own list first, because DoLoad runs builders and hooks that can
    // append to pendingLoads_.
    std::erase_if(pendingLoads_, [&](const PendingLoad& p) {
        if (p.requestFrame >= time.frameCount) return false;  // requested this frame: next frame
        due.push_back(p);
        return true;
    });
    for (auto& p : due) {
        // Several due loads run one after another, each unloading the one before, so the last
        // stays active.
        DoLoad(p.buildIndex);
        p.op->progress = 1;
        p.op->isDone = true;
    }
}

// The order matters. Systems hear of the unloading while the old objects still exist, then the old
// trees get their last hooks and are freed, and only then does activeScene_ change, so that roots
// made by the builder land in the new scene. The persistent scene's roots are not queued.
void Engine::DoLoad(int buildIndex) {
    SceneEntry& entry = sceneList_[buildIndex];
    Scene& old = *activeScene_;
    ForEachSystem([](EngineSystem& s) { s.OnSceneUnloading(); });
    for (GameObject* root : std::vector<GameObject*>(old.roots)) Destroy(root);
    FlushDestroyQueue();
    old.isLoaded = false;
    // Reloading the active scene makes old and next the same object, so its list must be empty
    // before the builder runs.
    old.roots.clear();

    Scene& next = entry.scene;
    next.isLoaded = false;
    activeScene_ = &next;
    {
        // Hooks wait until the builder has placed everything, so an OnCreate can find objects that
        // were built after its own.
        ConstructionScope scope(*this);
        entry.builder(*this);
    }
    // The scope has closed by now, so OnCreate and OnEnable ran with isLoaded still false.
    next.isLoaded = true;
    StructureChanged();
    Log::Info("scene \"", next.name, "\" loaded");
    OnActiveSceneChanged.Raise(old, next);
}

// ---------------------------------------------------------------- frame

const std::vector<Component*>& Engine::Snapshot() {
    if (snapshotVersion_ == structureVersion_) return snapshot_;
    std::vector<std::pair<int, Component*>> ordered;
    ordered.reserve(snapshot_.size() + 16);
    int index = 0;
    for (Scene* scene : {activeScene_, &persistentScene_}) {
        for (GameObject* root : scene->roots) {
            root->Visit(true, [&](GameObject& o) {
                for (auto& c : o.components_) {
                    // Numbers run through both scenes in tree order, inactive objects included,
                    // and settle ties in RunCreatePasses.
                    c->hierarchyIndex_ = index++;
                    ordered.push_back({c->ExecutionOrder(), c.get()});
                }
                return true;
            });
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    snapshot_.clear();
    for (auto& [order, c] : ordered) snapshot_.push_back(c);
    snapshotVersion_ = structureVersion_;
    return snapshot_;
}

// Every object of a type shares its hooks: what one showed idle is idle for all of them, including
// the ones that have not run yet (disabled or inactive).
void Engine::LearnIdleHooks(Component& c, uint8_t bit) {
    uint8_t& known = idleByType_[&typeid(c)];
    if (known & bit) return;
    known |= bit;
    idleLearned_ = true;
}

const std::vector<Component*>& Engine::PassComponents(PassList& list) {
    if (idleLearned_) {
        idleLearned_ = false;
        for (Component* c : Snapshot())
            if (auto known = idleByType_.find(&typeid(*c)); known != idleByType_.end())
                c->idleHooks_ |= known->second;
        for (PassList* p : {&physicsPass_, &framePass_, &afterFramePass_}) p->stale = true;
    }
    if (list.version == structureVersion_ && !list.stale) return list.components;
    const std::vector<Component*>& all = Snapshot();
    list.components.clear();
    for (Component* c : all)
        if (!(c->idleHooks_ & list.idleBit)) list.components.push_back(c);
    list.version = structureVersion_;
    list.stale = false;
    return list.components;
}

// Calls `f` on every running component of `list` that existed when the pass began. Components
// created during the pass start on a later one; removal is deferred to the end of the frame, so the
// pointers stay valid.
template <class F>
void Engine::ForEachLive(PassList& list, F&& f) {
    if (passBuffers_.size() <= passDepth_) passBuffers_.emplace_back();
    std::vector<Component*>& pass = passBuffers_[passDepth_++];
    pass = PassComponents(list);  // keeps its capacity: no allocation in a steady frame
    for (Component* c : pass) {
        if (!Runs(c) || !c->firstFrameDone_) continue;
        f(*c);
        if (c->idleHooks_ & list.idleBit) {
            list.stale = true;
            LearnIdleHooks(*c, list.idleBit);
        }
    }
    --passDepth_;
}

// Only components still waiting for their first frame are visited; the list is rebuilt from the
// snapshot when the hierarchy changes, so the order is the snapshot's.
void Engine::RunFirstFrames() {
    if (livePending_ <= 0) return;  // none of them runs yet
    if (firstFrameVersion_ != structureVersion_) {
        firstFramePending_.clear();
        for (Component* c : Snapshot())
            if (!c->firstFrameDone_) firstFramePending_.push_back(c);
        firstFrameVersion_ = structureVersion_;
    }
    if (passBuffers_.size() <= passDepth_) passBuffers_.emplace_back();
    std::vector<Component*>& pass = passBuffers_[passDepth_++];
    pass = firstFramePending_;
    for (Component* c : pass) {
        if (!Runs(c) || c->firstFrameDone_) continue;
        c->firstFrameDone_ = true;
        --livePending_;
        c->OnFirstFrame();
    }
    --passDepth_;
    // A changed hierarchy may have freed some of them: then the list is rebuilt instead.
    if (firstFrameVersion_ == structureVersion_)
        std::erase_if(firstFramePending_, [](const Component* c) { return c->firstFrameDone_; });
}

void Engine::PhysicsSteps(float scaledDelta) {
    physicsAccumulator_ += scaledDelta;
    const double step = time.fixedDeltaTime;
    int steps = 0;
    while (physicsAccumulator_ + 1e-9 >= step && steps < time.maxPhysicsStepsPerFrame) {
        float frameDelta = time.deltaTime;
        time.inPhysicsStep = true;
        time.deltaTime = time.fixedDeltaTime;
        time.fixedTime += step;
        ForEachLive(physicsPass_, [](Component& c) { c.OnPhysicsStep(); });
        ForEachSystem([this](EngineSystem& s) { s.PhysicsStep(time.fixedDeltaTime); });
        ForEachSystem([](EngineSystem& s) { s.DispatchPhysicsEvents(); });
        routines_.ResumePhysicsWaits();
        time.inPhysicsStep = false;
        time.deltaTime = frameDelta;
        physicsAccumulator_ -= step;
        ++steps;
    }
    // Past the step cap the simulation falls behind rather than spiralling.
    if (physicsAccumulator_ > step) physicsAccumulator_ = 0;
}

void Engine::Advance(double realSeconds) {
    current_ = this;
    float dt = static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(time.maximumDeltaTime)));
    ++time.frameCount;
    time.unscaledDeltaTime = dt;
    time.unscaledTime += dt;
    time.deltaTime = dt * time.timeScale;
    time.time += time.deltaTime;

    PhysicsSteps(time.deltaTime);
    ProcessPendingLoad();  // the new scene's components get their first frame below

    RunFirstFrames();
    ForEachLive(framePass_, [](Component& c) { c.OnFrame(); });
    routines_.ResumeFrameWaits();
    ForEachSystem([](EngineSystem& s) { s.Update(); });  // tweens, value watches, audio clocks
    ForEachLive(afterFramePass_, [](Component& c) { c.OnAfterFrame(); });
    ForEachSystem([](EngineSystem& s) { s.Render(); });
    routines_.ResumeEndOfFrameWaits();
    FlushDestroyQueue();  // last, so everything above saw a consistent world
}

void Engine::RunFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) Advance(frameSeconds);
}

void Engine::RunSeconds(double seconds, double frameSeconds) {
    // Rounds to the nearest whole frame: 1 second at 0.015 gives 66.67, and adding 0.5 before the
    // cut makes 67.
    int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    RunFrames(frames, frameSeconds);
}

void Engine::Quit() {
    ForEachLive(quitPass_, [](Component& c) { c.OnQuit(); });
    platform_.RequestQuit();
}

void Engine::FlushDestroyQueue() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->live_) {
                SetLive(*c, false);
                c->OnDisable();
            }
            if (c->created_ && !c->destroyedCalled_) {
                c->destroyedCalled_ = true;
                c->OnDestroy();
            }
            GameObject& owner = *c->owner_;
            if (owner.destroying_) continue;  // freed with its object below
            std::erase_if(owner.components_,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            StructureChanged();
        }

        std::vector<GameObject*> roots;
        roots.swap(destroyQueue_);
        std::vector<GameObject*> doomed;
        for (GameObject* root : roots)
            root->Visit(true, [&](GameObject& o) {
                doomed.push_back(&o);
                return true;
            });
        for (GameObject* o : doomed)
            for (auto& c : o->components_)
                if (c->live_) {
                    SetLive(*c, false);
                    c->OnDisable();
                }
        for (GameObject* o : doomed)
            for (auto& c : o->components_)
                if (c->created_ && !c->destroyedCalled_) {
                    c->destroyedCalled_ = true;
                    c->OnDestroy();
                }
        std::unordered_set<GameObject*> freed(doomed.begin(), doomed.end());
        for (GameObject* root : roots) root->transform().Detach();
        std::erase_if(objects_,
                      [&](const std::unique_ptr<GameObject>& p) { return freed.count(p.get()) > 0; });
        if (!doomed.empty()) StructureChanged();
    }
}

// ---------------------------------------------------------------- access for services

namespace {
// The target's components as they were when the event came, in a buffer reused across events.
std::vector<Component*>& TargetComponents(GameObject& target, int depth) {
    // A deque grows at its end without moving its elements, so lists held by outer dispatches stay
    // valid when a deeper level is added.
    static std::deque<std::vector<Component*>> buffers;
    if (static_cast<int>(buffers.size()) <= depth) buffers.resize(depth + 1);
    std::vector<Component*>& list = buffers[depth];
    list.clear();
    for (auto& comp : target.components()) list.push_back(comp.get());
    return list;
}
int gDispatchDepth = 0;
}  // namespace

void EngineAccess::SendCollision(GameObject& target, const Collision& c, int phase) {
    // Takes its own depth, because a hook may add components to the target or set off another
    // dispatch.
    std::vector<Component*>& list = TargetComponents(target, gDispatchDepth++);
    for (Component* comp : list) {
        // The list is fixed when the event arrives, so an entry may have been disabled or marked
        // by an earlier hook.
        if (!comp->live_ || comp->destroying_) continue;
        if (phase == 0)
            comp->OnCollision(c);
        else if (phase == 1)
            comp->OnCollisionStay(c);
        else
            comp->OnCollisionExit(c);
    }
    --gDispatchDepth;
}

bool EngineAccess::HearsContact(const GameObject& target, bool trigger, int phase) {
    uint8_t bit = Component::IdleContactBit(trigger, phase);
    for (const auto& comp : target.components())
        if (comp->live_ && !comp->destroying_ && !(comp->idleContacts_ & bit)) return true;
    return false;
}

void EngineAccess::SendTrigger(GameObject& target, Collider& other, int phase) {
    // Shares the depth counter with SendCollision, so a collision sent from a trigger hook uses
    // another buffer.
    std::vector<Component*>& list = TargetComponents(target, gDispatchDepth++);
    for (Component* comp : list) {
        if (!comp->live_ || comp->destroying_) continue;
        if (phase == 0)
            comp->OnTrigger(other);
        else if (phase == 1)
            comp->OnTriggerStay(other);
        else
            comp->OnTriggerExit(other);
    }
    // Given back only after the loop, when the list is no longer read.
    --gDispatchDepth;
}

}  // namespace gx
