#include "inhabitants/fly_shaddow.h"

#include <cmath>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace {

// The shadow floats this high above the world's zero, whatever the ground.
constexpr float kShadowHeight = 0.9f;

}  // namespace

void FlyShaddow::describe(engine::Fields<FlyShaddow>& f) {
    f.field("FollowT", &FlyShaddow::FollowT)
        .field("Findclosest", &FlyShaddow::Findclosest)
        .field("FollowParent", &FlyShaddow::FollowParent)
        .field("turn", &FlyShaddow::turn)
        .field("dontturn", &FlyShaddow::dontturn)
        .tests_tag("DeleteShaddow");
}

void FlyShaddow::on_frame(float dt) {
    if (Findclosest) {
        timeUpdate -= dt;
        if (timeUpdate < 0) find_closest();
    }
    if (FollowParent) myTarget = FollowT;
    engine::SceneObject* t = myTarget.get();
    if (!t) {
        remove(object().handle());
        return;
    }
    const float yaw = glm::radians(engine::to_euler_degrees(t->rotation()).y);
    const engine::Vec3 d(std::sin(yaw), 0, std::cos(yaw));
    const engine::Vec3 p = t->position();
    const engine::Vec3 under(p.x, kShadowHeight, p.z);
    if (turn) {
        // Forward almost straight up: the shadow lies flat, turned with the heading.
        object().set_pose(under, engine::look_rotation(engine::Vec3(d.x, 90, d.z), engine::kUp));
    }
    if (dontturn) {
        // Forward straight up, the same for every heading.
        object().set_pose(under, engine::angle_axis(-90, engine::kRight));
    }
}

// Of equally near helicopters the first in scene order wins. With none in the
// scene nothing changes and the search runs again next frame.
void FlyShaddow::find_closest() {
    target.clear();
    for (engine::SceneObject* o : scene().find_all_with_tag("Heli")) target.push_back(o->handle());
    if (target.empty()) return;
    const engine::Vec3 here = object().position();
    engine::SceneObject* best = nullptr;
    float best_d2 = 0;
    for (const engine::ObjectHandle& h : target) {
        engine::SceneObject* o = h.get();
        if (!o) continue;
        const engine::Vec3 v = o->position() - here;
        const float d2 = glm::dot(v, v);
        if (!best || d2 < best_d2) {
            best = o;
            best_d2 = d2;
        }
    }
    myTarget = best;
    timeUpdate = 0.4f;
}

void FlyShaddow::on_trigger_begin(engine::SceneObject& other) {
    if (other.has_tag("DeleteShaddow")) remove(object().handle());
}

TORNADO_REGISTER_COMPONENT(FlyShaddow);
