/*
 * Folds the state of a run into one 64-bit number. state_hash feeds the clock, the scene, its
 * rigid bodies and the figures through a single Fnv, whose h carries over from call to call. The
 * order and width of what is fed in are therefore part of the result: moving a line changes the
 * hash.
 */
#include "game/state_hash.h"

#include <cstdio>
#include <cstring>

#include "game/figures.h"
#include "platform/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace {

// FNV-1a over the exact bytes of each value: floats by their bits, so the
// hash tells runs apart that differ in the last place.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void text(const std::string& s) {
        std::uint64_t n = s.size();
        // The length goes in first, so "ab" then "c" feeds other bytes than "a" then "bc".
        bytes(&n, sizeof n);
        bytes(s.data(), s.size());
    }
    // Reads the object's raw bytes, so T must have no padding and hold no pointers.
    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void vec(const engine::Vec3& v) {
        for (int i = 0; i < 3; ++i) value(v[i]);
    }
};

}  // namespace

std::uint64_t state_hash(engine::Engine& eng) {
    Fnv f;
    f.value(eng.clock().game_time);
    f.value(eng.clock().frame);
    f.value(eng.clock().steps);
    engine::Scene* scene = eng.scene();
    f.text(scene ? scene->name() : "");
    if (scene) {
        f.value(static_cast<std::uint64_t>(scene->object_count()));
        for (engine::SceneObject* o : scene->all_objects()) {
            const engine::RigidBody* rb = o->get_component<engine::RigidBody>();
            // Objects without a body enter the hash only through the object count.
            if (!rb) continue;
            f.text(o->name());
            f.vec(o->position());
            const engine::Quat q = o->rotation();
            f.value(q.w), f.value(q.x), f.value(q.y), f.value(q.z);
            f.vec(rb->velocity());
            f.vec(rb->angular_velocity());
        }
    }
    for (const auto& [name, value] : game_figures()) {
        f.text(name);
        f.value(value);
    }
    return f.h;
}

std::string state_hash_text(std::uint64_t hash) {
    // Sixteen digits and the closing null.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}
