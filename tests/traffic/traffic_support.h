// Helpers for the traffic, force-effect and defence tests: a fixture scene
// with designer fields changed per test, stepping by physics steps or frames,
// and counting copies by name.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/scene.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

namespace traffic_test {

using nlohmann::json;

inline json fixture_scene(const std::string& name) {
    std::ifstream in(std::string(TORNADO_SOURCE_DIR) + "/tests/content/scenes/" + name + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

// The top-level object `name` of `scene` (searched depth first).
inline json* object_in(json& scene_or_list, const std::string& name) {
    json& list = scene_or_list.is_object() && scene_or_list.contains("objects")
                     ? scene_or_list["objects"]
                     : scene_or_list;
    for (json& o : list) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (json* c = object_in(o["children"], name)) return c;
    }
    return nullptr;
}

// Merges `fields` over the first component of `type` on object `name`.
inline void set_fields(json& scene, const std::string& name, const std::string& type,
                       const json& fields) {
    json* o = object_in(scene, name);
    ASSERT_TRUE(o) << "no object " << name;
    for (json& c : (*o)["components"])
        if (c["type"] == type) {
            for (auto& [k, v] : fields.items()) c[k] = v;
            return;
        }
    FAIL() << name << " has no " << type;
}

class Test : public ::testing::Test {
  protected:
    std::unique_ptr<engine::Engine> eng = testing_support::make_engine();

    void load(const json& scene, const std::string& name = "test_traffic_inline") {
        std::string errors;
        ASSERT_TRUE(testing_support::load_inline_scene(*eng, name, scene.dump(), &errors))
            << errors;
    }
    // The fixture scene `name`, with `fields` merged over the `type` component of `object`.
    void load_with(const std::string& name, const std::string& object, const std::string& type,
                   const json& fields) {
        json scene = fixture_scene(name);
        set_fields(scene, object, type, fields);
        load(scene);
    }
    void load_objects(const std::string& objects) {
        load(json::parse("{\"objects\": [" + objects + "]}"));
    }
    // Runs frames until `n` more physics steps have run.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            const std::uint64_t before = eng->clock().steps;
            while (eng->clock().steps == before) eng->frame();
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng->frame();
    }
    // Runs frames until `seconds` of game time have passed since the load.
    void run_to(double seconds) {
        while (eng->clock().game_time < seconds - 1e-9) eng->frame();
    }
    double now() const { return eng->clock().game_time; }
    engine::SceneObject* obj(const std::string& name) { return eng->scene()->find(name); }
    engine::ObjectHandle handle(const std::string& name) {
        engine::SceneObject* o = obj(name);
        return o ? o->handle() : engine::ObjectHandle();
    }
    template <class T>
    T& comp(const std::string& name) {
        engine::SceneObject* o = obj(name);
        EXPECT_TRUE(o) << "no object " << name;
        T* c = o ? o->template get_component<T>() : nullptr;
        EXPECT_TRUE(c) << name << " has no such component";
        return *c;
    }
    std::size_t count_named(const std::string& name) {
        std::size_t n = 0;
        for (engine::SceneObject* o : eng->scene()->all_objects())
            n += o->name() == name && !o->removing();
        return n;
    }
    std::vector<engine::SceneObject*> all_named(const std::string& name) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : eng->scene()->all_objects())
            if (o->name() == name && !o->removing()) out.push_back(o);
        return out;
    }
};

// The angle in degrees between two rotations.
inline float angle_between(engine::Quat a, engine::Quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

// Heading in degrees of a direction across the ground (0 along +z, 90 along +x).
inline float heading_of(engine::Vec3 v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

}  // namespace traffic_test
