// A loaded scene: its objects in creation order, the call lists, the waiting
// routines, pending removals, and the per-scene engine systems (physics,
// particles, HUD fades). Loading another scene replaces the whole Scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/content/compiled.h"
#include "platform/routine.h"
#include "platform/scene_index.h"
#include "platform/scene_object.h"

namespace engine {

class Engine;

// A per-scene engine system. The engine calls these at fixed points of a frame.
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // Physics step, after the components' step calls: simulate and report contacts.
    virtual void physics_step(float dt) { (void)dt; }
    // Each frame, after the timed routines have resumed.
    virtual void frame(float dt) { (void)dt; }
    // Before objects marked for removal are destroyed.
    virtual void before_removals() {}
    // Systems run in ascending order: physics before what reads its results.
    virtual int order() const { return 50; }
};

class Scene {
  public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    Scheduler& scheduler() { return scheduler_; }
    // The light and sky drawn now. A component may change them while the scene
    // runs (weather: see atmosphere::under_rain) and derive them afresh each frame from
    // the authored ones, which stay as the scene file set them.
    const Environment& environment() const { return environment_; }
    void set_environment(const Environment& e) { environment_ = e; }
    const Environment& authored_environment() const { return authored_environment_; }
    // Both at once, when the scene is built.
    void load_environment(const Environment& e) { authored_environment_ = environment_ = e; }

    // A new, empty object under `parent` (or at the top); its creation calls
    // run when it is brought into being with `bring_into_being`.
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    // Runs the creation calls of `root` and its subtree (objects active in the
    // scene; the others get theirs when first switched on).
    void bring_into_being(SceneObject& root);
    void bring_into_being(const std::vector<SceneObject*>& roots);

    // Builds objects from compiled descriptions. For a scene load, `roots` are the top-level
    // objects; references resolve from the top level. Returns the new roots.
    std::vector<SceneObject*> build_scene(const std::vector<ObjectDef>& roots);
    // A copy of a template at a world position and rotation, with no parent;
    // references inside the template point into the copy. Creation calls run
    // before this returns.
    SceneObject* instantiate(const ObjectDef& def, Vec3 position, Quat rotation);

    // Removal takes effect at the next flush point (after the running call);
    // with a delay, at the first frame end at least `delay` game seconds later.
    void remove(SceneObject& object, double delay = 0.0);

    // Lookups over active objects in scene order (not removed ones), read from
    // an index by name and by tag rather than a scan.
    SceneObject* find(std::string_view name) const;
    SceneObject* find_with_tag(std::string_view tag) const;
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    // Every object, active or not, in scene order (removed ones excluded).
    std::vector<SceneObject*> all_objects() const;
    std::size_t object_count() const { return live_objects_; }

    template <class T>
    T& system() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        systems_.emplace(std::type_index(typeid(T)), std::move(sys));
        add_system(&ref);
        return ref;
    }
    template <class T>
    T* find_system() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // The frame loop's parts, called by the engine in the order of a frame.
    void run_starts();
    void run_steps(float dt);
    void run_systems_physics(float dt);
    void run_frames(float dt);
    void run_routines(double now, std::uint64_t frame);
    void run_systems_frame(float dt);
    // Destroys objects whose removal is due. `now` is game time; delayed
    // removals are applied only when `include_delayed`.
    void flush_removals(double now, bool include_delayed);

    // Delivers a contact call to the components of `target` (and, when
    // `also` differs, of `also`: the rigid body's object above a collider).
    enum class ContactKind { TriggerBegin, TriggerStay, TriggerEnd, CollisionBegin };
    void deliver_contact(ContactKind kind, SceneObject& target, SceneObject* also,
                         SceneObject& other);

    // Called by SceneObject and Component when their state changes.
    void object_activity_changed(SceneObject& o, bool active);
    void component_enabled_changed(Component& c);
    void component_added(Component& c);
    void destroy_all();

    // Objects that moved (world transform or layer) since the physics last
    // took the list, among those it watches (SceneObject::watch_moves).
    std::vector<SceneObject*>& moved_objects() { return moved_; }

  private:
    friend class SceneObject;
    struct CallList {
        int which;
        std::vector<Component*> items;
        std::size_t holes = 0;
        void insert(Component* c);
        void erase(Component* c);
        void compact();
        void renumber();
    };
    void add_system(SceneSystem* s);
    void retire(Component& c);
    void queue_start(Component& c);
    void run_creation(SceneObject& o);
    void destroy_object(SceneObject& o);
    void build_tree(const ObjectDef& def, SceneObject* parent, std::vector<SceneObject*>& made);
    // Puts the object in the lookup index or takes it out, as its state says.
    void update_index(SceneObject& o);
    void apply_values(const std::vector<const ObjectDef*>& defs,
                      const std::vector<SceneObject*>& made,
                      const std::vector<SceneObject*>& scope_roots, bool scene_scope);

    Engine* engine_;
    std::string name_;
    Environment environment_;
    Environment authored_environment_;
    Scheduler scheduler_;
    std::uint64_t next_sequence_ = 1;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order, empty where removed
    std::size_t object_holes_ = 0;
    std::size_t live_objects_ = 0;
    CallList frame_list_{0, {}, 0}, step_list_{1, {}, 0};
    std::vector<Component*> start_queue_;
    std::vector<SceneObject*> remove_now_;
    struct DelayedRemoval {
        double when;
        std::uint64_t seq;
        ObjectHandle object;
    };
    std::vector<DelayedRemoval> remove_later_;  // a heap by time
    std::uint64_t removal_seq_ = 0;
    ObjectIndex by_name_, by_tag_;  // live objects only
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> system_order_;
    std::vector<SceneObject*> moved_;
    bool destroying_ = false;
    bool building_ = false;  // working out activity before the creation calls
};

}  // namespace engine
