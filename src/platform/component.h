// The base of every behaviour: a component belongs to one scene object and
// receives the engine's calls while it is switched on and its object is active
// in the scene.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/refs.h"
#include "platform/routine.h"

namespace engine {

class Engine;
class Scene;
class SceneObject;
struct ComponentType;
class Random;
class PrefStore;

// Which engine calls a component type overrides; the scene keeps a call list
// per kind so it never calls empty functions.
enum CallMask : std::uint32_t {
    kCallFrame = 1u << 0,
    kCallStep = 1u << 1,
    kCallTrigger = 1u << 2,
    kCallCollision = 1u << 3,
};

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Engine calls. Overrides must be public.
    virtual void on_create() {}                    // when the object comes into being
    virtual void on_start() {}                     // once, just before its first frame or step
    virtual void on_frame(float dt) { (void)dt; }  // each frame; dt in game time
    virtual void on_step(float dt) { (void)dt; }   // each physics step
    virtual void on_trigger_begin(SceneObject& other) { (void)other; }
    virtual void on_trigger_stay(SceneObject& other) { (void)other; }
    virtual void on_trigger_end(SceneObject& other) { (void)other; }
    virtual void on_collision_begin(SceneObject& other) { (void)other; }
    // Engine components (bodies, colliders, renderers) hear when they start or
    // stop taking part in the scene: switched on/off, object (de)activated, removed.
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Switched on and its object active in the scene.
    bool is_live() const;
    bool started() const { return started_; }

    SceneObject& object() const { return *object_; }
    // The dense number of its type (ComponentType::index); kUnindexedType when none.
    std::uint32_t type_index() const { return type_index_; }
    Scene& scene() const;
    Engine& engine() const;
    const ComponentType& type() const { return *type_; }
    std::string_view type_name() const;

    void stop_all_routines();
    std::size_t running_routines() const;

  protected:
    // Conveniences for the game's classes; every one skips an empty reference.
    SceneObject* find(std::string_view name) const;
    void set_active(const ObjectHandle& h, bool on) const;
    void remove(const ObjectHandle& h, double delay = 0.0) const;
    SceneObject* instantiate(const TemplateRef& t, Vec3 position, Quat rotation) const;
    // A copy of one template of `list`, picked anew each call (Random::pick_index);
    // none for an empty list.
    SceneObject* instantiate_one_of(const TemplateList& list, Vec3 position, Quat rotation) const;
    // Plays `clip` once at the world `position` at `volume` (0..1); an unset
    // clip plays nothing.
    void play_clip(const ClipRef& clip, Vec3 position, float volume) const;
    // One clip of `clips`, picked anew each call; an empty list plays nothing.
    void play_one_of(const ClipList& clips, Vec3 position, float volume) const;
    Random& random() const;
    PrefStore& prefs() const;
    void load_scene(const std::string& name) const;
    void log(const std::string& line) const;
    float step_length() const;
    float frame_length() const;

  private:
    friend class SceneObject;
    friend class Scene;
    friend struct Routine::promise_type;

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::uint32_t type_index_ = 0xffffffffu;
    std::uint32_t index_ = 0;             // position on its object
    std::uint32_t list_pos_[2] = {0, 0};  // positions in the scene's frame and step lists
    bool enabled_ = true;
    bool started_ = false;
    bool start_queued_ = false;
    bool live_ = false;      // last on_enable/on_disable state told
    bool dispatch_ = false;  // live, started and not being removed: takes frame and step calls
    bool destroyed_ = false;
    Routine::promise_type* routines_ = nullptr;  // running routines, a list
};

inline constexpr std::uint32_t kUnindexedType = 0xffffffffu;
inline constexpr std::uint32_t kMaxIndexedTypes = 512;

namespace detail {
// For one looked-up class T, what each component type (by its index) is: 0
// not known yet, 1 a T, 2 not a T. Learned by one dynamic_cast per pair of
// types, read after that; the answer never changes, so threads that learn it
// at once store the same value.
template <class T>
inline std::atomic<std::uint8_t> type_is_a[kMaxIndexedTypes];
}  // namespace detail

// `c` as a T (its own class or one of its bases), or nullptr: a look-up by
// the component's type number instead of a dynamic_cast each time.
template <class T>
T* component_as(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        const std::uint32_t i = c->type_index();
        if (i >= kMaxIndexedTypes) return dynamic_cast<T*>(c);
        std::atomic<std::uint8_t>& known = detail::type_is_a<T>[i];
        const std::uint8_t k = known.load(std::memory_order_relaxed);
        if (k == 1) return static_cast<T*>(c);
        if (k == 2) return nullptr;
        T* t = dynamic_cast<T*>(c);
        known.store(t ? 1 : 2, std::memory_order_relaxed);
        return t;
    } else {
        return dynamic_cast<T*>(c);  // an interface beside Component
    }
}

// Which calls a type overrides, decided at compile time.
template <class T>
constexpr std::uint32_t call_mask_of() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::on_frame), decltype(&Component::on_frame)>)
        m |= kCallFrame;
    if constexpr (!std::is_same_v<decltype(&T::on_step), decltype(&Component::on_step)>)
        m |= kCallStep;
    if constexpr (!std::is_same_v<decltype(&T::on_trigger_begin),
                                  decltype(&Component::on_trigger_begin)> ||
                  !std::is_same_v<decltype(&T::on_trigger_stay),
                                  decltype(&Component::on_trigger_stay)> ||
                  !std::is_same_v<decltype(&T::on_trigger_end),
                                  decltype(&Component::on_trigger_end)>)
        m |= kCallTrigger;
    if constexpr (!std::is_same_v<decltype(&T::on_collision_begin),
                                  decltype(&Component::on_collision_begin)>)
        m |= kCallCollision;
    return m;
}

}  // namespace engine
