#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace gx {

class Platform;

// The engine: owns every scene object, runs the frame, loads scenes. One per process in the game;
// tests make a fresh one each.
class Engine {
public:
    explicit Engine(Platform& platform);
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine* Current() { return current_; }
    Platform& platform() const { return platform_; }

    Time time;

    // ---- objects
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Builds a registered prefab, named after it plus "(Clone)", under `parent` or at the scene root.
    GameObject* Instantiate(const std::string& prefabPath, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& prefabPath, Vector3 position, Quaternion rotation);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    GameObject* FindWithTag(const std::string& tag);
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    // Finds an active object by name, or by a path from a root ("Canvas/Menu/Play").
    GameObject* Find(const std::string& pathOrName);
    // Every object root first, depth first, in hierarchy order.
    void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visitor);
    // Changes whenever some object's layer changes, so that readers need not poll every object.
    uint64_t layerVersion() const { return layerVersion_; }
    // Changes whenever objects or components come or go or move in the hierarchy, so that a list
    // found by walking the scene can be kept until then.
    uint64_t structureVersion() const { return structureVersion_; }

    // Everything created inside a scope gets its OnCreate pass, then its OnEnable pass, when the
    // outermost scope closes.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Engine& e) : engine_(e) { ++engine_.constructionDepth_; }
        ~ConstructionScope() { engine_.EndConstruction(); }
        ConstructionScope(const ConstructionScope&) = delete;

    private:
        Engine& engine_;
    };

    // ---- scenes
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    int SceneCountInBuildSettings() const { return static_cast<int>(sceneList_.size()); }
    std::string SceneNameByIndex(int buildIndex) const;
    int SceneIndexByName(const std::string& name) const;
    Scene& activeScene() { return *activeScene_; }
    Scene* GetSceneByBuildIndex(int buildIndex);
    // Replaces the active scene on a later frame (the pending-load step); the operation reports it.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Replaces the active scene now (boot and tests).
    bool LoadScene(const std::string& name);
    Event<Scene&, Scene&> OnActiveSceneChanged;  // old, new

    // ---- frame
    void Advance(double realSeconds);
    void RunFrames(int frames, double frameSeconds = 1.0 / 60.0);
    void RunSeconds(double seconds, double frameSeconds = 1.0 / 60.0);
    void Quit();  // OnQuit to every live component, then the platform's quit flag

    RoutineScheduler& routines() { return routines_; }

    // Per-engine frame services, created on first use.
    template <class T>
    T& System();
    template <class T>
    T* FindSystem();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
        Scene scene;
    };
    struct PendingLoad {
        int buildIndex;
        int64_t requestFrame;
        std::shared_ptr<AsyncOperation> op;
    };

    // lifecycle plumbing
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject& root);
    void OnEnabledChanged(Component& c);
    void EndConstruction();
    void RunCreatePasses(std::vector<Component*> fresh);
    void UpdateLive(Component& c);
    void SetLive(Component& c, bool live);
    void StructureChanged() { ++structureVersion_; }
    void LayerChanged() { ++layerVersion_; }
    void AddRoot(GameObject* o, Scene* scene);
    void RemoveRoot(GameObject* o);
    void MarkDestroy(GameObject& o);

    // frame plumbing
    // The components one pass visits, in snapshot order, leaving out those whose hook is known idle.
    struct PassList {
        explicit PassList(uint8_t bit = 0) : idleBit(bit) {}
        uint8_t idleBit;
        std::vector<Component*> components;
        uint64_t version = 0;  // the structure version it was built at
        bool stale = true;     // a component turned out idle since
    };
    const std::vector<Component*>& Snapshot();
    const std::vector<Component*>& PassComponents(PassList& list);
    void LearnIdleHooks(Component& c, uint8_t bit);
    template <class F>
    void ForEachLive(PassList& list, F&& f);
    void RunFirstFrames();
    void PhysicsSteps(float scaledDelta);
    void ProcessPendingLoad();
    void DoLoad(int buildIndex);
    void FlushDestroyQueue();
    void FreeObject(GameObject* o);
    static bool Runs(const Component* c);

    static inline Engine* current_ = nullptr;
    Platform& platform_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<SceneEntry> sceneList_;
    Scene emptyScene_{"", -1, true, {}};
    Scene persistentScene_{"DontDestroyOnLoad", -1, true, {}};
    Scene* activeScene_ = &emptyScene_;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    int constructionDepth_ = 0;
    std::vector<Component*> constructed_;
    uint64_t structureVersion_ = 1;
    uint64_t layerVersion_ = 1;
    uint64_t snapshotVersion_ = 0;
    std::vector<Component*> snapshot_;
    std::deque<std::vector<Component*>> passBuffers_;  // one per nesting level, reused every frame
    PassList physicsPass_{Component::kIdlePhysicsStep};
    PassList framePass_{Component::kIdleFrame};
    PassList afterFramePass_{Component::kIdleAfterFrame};
    PassList quitPass_;
    std::vector<Component*> firstFramePending_;  // components yet to get OnFirstFrame
    uint64_t firstFrameVersion_ = 0;
    int livePending_ = 0;  // live components yet to get OnFirstFrame
    std::unordered_map<const std::type_info*, uint8_t> idleByType_;  // hooks each type leaves idle
    bool idleLearned_ = false;  // a type's idle hook became known since the lists were built
    size_t passDepth_ = 0;
    double physicsAccumulator_ = 0;
    RoutineScheduler routines_;
    std::map<std::type_index, std::unique_ptr<EngineSystem>> systemsByType_;
    std::vector<EngineSystem*> systems_;  // by priority
    std::vector<EngineSystem*> pendingSystems_;
    int systemWalks_ = 0;
    void InsertSystem(EngineSystem* system);
    template <class F>
    void ForEachSystem(F&& f);
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](GameObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachObject(includeInactive, [&](GameObject& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T& Engine::System() {
    if (T* s = FindSystem<T>()) return *s;
    auto owned = std::make_unique<T>(*this);
    T* raw = owned.get();
    systemsByType_[std::type_index(typeid(T))] = std::move(owned);
    // A system made while the frame walks the systems joins them after the walk.
    if (systemWalks_ > 0)
        pendingSystems_.push_back(raw);
    else
        InsertSystem(raw);
    return *raw;
}

template <class T>
T* Engine::FindSystem() {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second.get());
}

// Lets platform services (physics, networking) deliver engine callbacks to components.
class EngineAccess {
public:
    static void SendCollision(GameObject& target, const Collision& c, int phase);  // 0 enter, 1 stay, 2 exit
    static void SendTrigger(GameObject& target, Collider& other, int phase);
    // Whether a running component of `target` may do something with that contact event.
    static bool HearsContact(const GameObject& target, bool trigger, int phase);
};

}  // namespace gx
