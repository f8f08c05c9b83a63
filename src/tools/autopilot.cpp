#include "tools/autopilot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "mission/countdown.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"
#include "structures/walldestroy.h"
#include "tools/level_goals.h"
#include "tools/scoring.h"

namespace tools {

namespace {

float tally(const std::string& counter) {
    static const std::map<std::string, float*> counters = {
        {"House", &Countdown::House},           {"Barn", &Countdown::Barn},
        {"Shed", &Countdown::Shed},             {"fuelstation", &Countdown::fuelstation},
        {"Windturbine", &Countdown::Windturbine}, {"SolarPanel", &Countdown::SolarPanel},
        {"Bus", &Countdown::Bus},               {"Truck", &Countdown::Truck},
        {"Car", &Countdown::Car},               {"StormChasers", &Countdown::StormChasers},
        {"PowerLine", &Countdown::PowerLine},   {"Tracktor", &Countdown::Tracktor},
        {"AirPlane", &Countdown::AirPlane},     {"Harvester", &Countdown::Harvester},
        {"Sheep", &Countdown::Sheep},           {"Cows", &Countdown::Cows},
    };
    auto it = counters.find(counter);
    return it == counters.end() ? 0.0f : *it->second;
}

constexpr float kDegrees = 57.2957795f;

float wrap_degrees(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

float yaw_of(engine::Vec3 forward) { return std::atan2(forward.x, forward.z) * kDegrees; }

float flat_distance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Degrees to the right of the tornado's heading at which `to` lies.
float bearing(const engine::SceneObject& tornado, engine::Vec3 to) {
    const engine::Vec3 local = glm::inverse(tornado.rotation()) * (to - tornado.position());
    return std::atan2(local.x, local.z) * kDegrees;
}

// How far the tornado turns once the turn control is let go: its turn rate
// falls by 0.08 degrees per second each 0.02 s step, 4 degrees per second squared.
constexpr float kTurnFade = 4.0f;
// A target not reached in this long is given up (it may sit where the tornado cannot turn in).
constexpr double kGiveUp = 25.0;
// The target is chosen again this often, and at once when it breaks or stops counting.
constexpr std::uint64_t kRepickFrames = 15;

// Held on a turn control the tornado drifts sideways as it turns and runs
// round a circle: about 25 m from rest (the turn's sideways push against its
// drag, over the turn rate), wider while it still has forward speed.
float turn_radius(float ahead_speed) { return std::sqrt(ahead_speed * ahead_speed + 56.0f) / 0.30f; }

// Whether `to` lies inside the circle that a held turn towards it runs round,
// where turning cannot reach it.
bool inside_turn(const engine::SceneObject& tornado, engine::Vec3 to, float radius) {
    const float side = bearing(tornado, to) > 0 ? 1.0f : -1.0f;
    const engine::Vec3 centre = tornado.position() + tornado.right() * (side * radius);
    return flat_distance(centre, to) < radius - 7.0f;
}

// The length of the way to `to`: the arc of the turn that faces it and the
// straight run after it, or, inside the turning circle, a loop out and back.
float way_there(const engine::SceneObject& tornado, engine::Vec3 to, float radius) {
    const float d = flat_distance(to, tornado.position());
    if (inside_turn(tornado, to, radius)) return d + 2.0f * 3.14159f * radius;
    return d + radius * std::abs(bearing(tornado, to)) / kDegrees;
}

}  // namespace

Autopilot::Autopilot(engine::Engine& engine) : engine_(engine) {
    if (engine::Scene* s = engine_.scene()) {
        report_.level = s->name();
        level_ = level_number(s->name());
        if (engine::SceneObject* c = s->find("COUNTDOWNcontrol"))
            if (auto* cd = c->get_component<Countdown>(); cd && cd->CountDOWNtimer) report_.level_clock = cd->SetTIMEtogo;
    }
    level_start_ = engine_.clock().game_time;
    trace_ = std::getenv("TORNADO_AUTOPILOT_TRACE") != nullptr;
}

bool Autopilot::goal_open(const std::string& category) const {
    for (const LevelGoal& g : level_goals(level_))
        if (g.counter == category && tally(g.counter) < g.value) return true;
    return false;
}

const std::set<std::string>& Autopilot::categories_of(engine::SceneObject& o) {
    auto it = categories_.find(o.sequence());
    if (it != categories_.end()) return it->second;
    std::set<std::string> cats;
    if (auto* w = o.get_component<Walldestroy>())
        for (const engine::TemplateList* list : {&w->WindowExp, &w->Wall, &w->DestroyPopup})
            for (const std::string& c : list_categories(*list)) cats.insert(c);
    return categories_.emplace(o.sequence(), std::move(cats)).first->second;
}

bool Autopilot::wanted(engine::SceneObject& o) {
    if (!o.active_in_scene() || o.removing() || reached_.count(o.sequence())) return false;
    auto* w = o.get_component<Walldestroy>();
    if (!w || !w->enabled()) return false;
    // A burst house or fuel station stays standing in its damaged look.
    if (w->mytexture)
        if (auto* r = o.get_component<engine::MeshRenderer>(); r && r->material.index == w->mytexture.index) {
            reached_.insert(o.sequence());
            return false;
        }
    for (const std::string& c : categories_of(o))
        if (goal_open(c)) return true;
    return false;
}

engine::SceneObject* Autopilot::pick_target(const engine::SceneObject& tornado, float radius) {
    engine::Scene& scene = *engine_.scene();
    if (target_ && engine_.clock().game_time - target_since_ >= kGiveUp) {
        reached_.insert(target_);
        target_ = 0;
    }
    // Between choices the target stays while it still counts.
    if (engine::SceneObject* t = target_object_.get();
        t && target_ == t->sequence() && frames_ - picked_frame_ < kRepickFrames && wanted(*t))
        return t;
    picked_frame_ = frames_;
    engine::SceneObject* best = nullptr;
    float best_cost = std::numeric_limits<float>::max();
    engine::SceneObject* kept = nullptr;
    float kept_cost = 0;
    for (engine::SceneObject* o : scene.all_objects()) {
        if (!wanted(*o)) continue;
        const float cost = way_there(tornado, o->position(), radius);
        if (o->sequence() == target_) {
            kept = o;
            kept_cost = cost;
        }
        if (cost < best_cost) {
            best_cost = cost;
            best = o;
        }
    }
    // Keep the chosen target unless another is clearly nearer, so the tornado
    // does not swing between two nearly equal ones.
    if (kept && kept_cost < best_cost + 25.0f) return kept;
    target_object_ = best;
    if (best) {
        target_ = best->sequence();
        target_since_ = engine_.clock().game_time;
    }
    return best;
}

void Autopilot::steer() {
    engine::RawInput raw;
    engine::Scene* scene = engine_.scene();
    engine::SceneObject* tornado = scene && !finished() && scene->name() == report_.level ? scene->find("Tornado") : nullptr;
    engine::Camera* camera = tornado ? engine::main_camera(*scene) : nullptr;
    if (!camera) {
        engine_.set_raw_input(raw);
        return;
    }
    ++frames_;
    const float yaw = yaw_of(tornado->forward());
    const float dt = engine_.clock().frame_dt;
    if (has_yaw_ && dt > 0) yaw_rate_ = wrap_degrees(yaw - last_yaw_) / dt;
    last_yaw_ = yaw;
    has_yaw_ = true;

    engine::Vec3 velocity(0);
    if (auto* body = tornado->get_component<engine::RigidBody>()) velocity = body->velocity();
    const float ahead = glm::dot(velocity, tornado->forward());
    const float radius = turn_radius(ahead);
    engine::SceneObject* target = pick_target(*tornado, radius);
    if (!target) {
        engine_.set_raw_input(raw);
        return;
    }

    float angle = bearing(*tornado, target->position());
    // Under way the tornado runs along its velocity, which lags its heading
    // and carries the sideways drift of the last turn: steer the course.
    const engine::Vec3 flat_velocity(velocity.x, 0, velocity.z);
    if (glm::length(flat_velocity) > 4.0f) {
        const engine::Vec3 to = target->position() - tornado->position();
        const float drift = wrap_degrees(yaw_of(flat_velocity) - yaw);
        angle = wrap_degrees(std::atan2(to.x, to.z) * kDegrees - yaw - drift);
    }
    // Aim where the heading will settle once the turn is let go.
    const float coast = yaw_rate_ * std::abs(yaw_rate_) / (2 * kTurnFade);
    const float error = wrap_degrees(angle - coast);
    const char* tag = "FORWARD";
    if (inside_turn(*tornado, target->position(), radius) && std::abs(angle) > 20) {
        // Turning cannot reach it: drive on until it lies outside the circle.
        tag = "FORWARD";
    } else if (std::abs(error) > 6) {
        const char* turn = error > 0 ? "RIGHT" : "LEFT";
        if (std::abs(angle) > 45)
            // A sharp turn brakes on every other frame, which tightens the circle.
            tag = ahead > 6.0f && frames_ % 2 ? "BACK" : turn;
        else
            // Nearly on course: turn and drive on alternate frames, as a thumb
            // sliding between the controls does.
            tag = frames_ % 2 ? turn : "FORWARD";
    }
    // TORNADO_AUTOPILOT_TRACE=1 prints what it is doing once a second.
    if (trace_ && frames_ % 60 == 0) {
        std::string goals;
        for (const LevelGoal& g : level_goals(level_))
            goals += " " + g.counter + " " + std::to_string(static_cast<int>(tally(g.counter))) + "/" +
                     std::to_string(static_cast<int>(g.value));
        std::fprintf(stderr, "autopilot %7.2f at (%.0f, %.0f) heading %.0f turning %.1f: %s %.1f m at %.0f, %s, %.1f m/s;%s\n",
                     engine_.clock().game_time, tornado->position().x, tornado->position().z, yaw, yaw_rate_,
                     target->name().c_str(), flat_distance(target->position(), tornado->position()), angle, tag,
                     glm::length(velocity), goals.c_str());
    }

    // Hold the pointer where the control shows on screen, as a thumb would.
    engine::Vec2 screen(1280, 720);
    if (auto* ui = scene->find_system<engine::UiSystem>()) screen = ui->screen;
    for (engine::SceneObject* c : scene->find_all_with_tag(tag)) {
        engine::Vec2 at;
        if (camera->world_to_screen(c->position(), screen, at)) {
            raw.pointer_held = true;
            raw.pointer = at;
            break;
        }
    }
    engine_.set_raw_input(raw);
}

void Autopilot::observe() {
    engine::Scene* scene = engine_.scene();
    if (!scene || finished()) return;
    report_.levelunlock = engine_.prefs().get_int("Levelunlock");
    if (scene->name() != report_.level) {
        report_.next_scene = scene->name();
        return;
    }
    report_.game_time = engine_.clock().game_time - level_start_;
    if (!report_.goals_met && !level_goals(level_).empty()) {
        bool all = true;
        for (const LevelGoal& g : level_goals(level_)) all = all && tally(g.counter) >= g.value;
        if (all) {
            report_.goals_met = true;
            report_.goals_time = report_.game_time;
        }
    }
    report_.peak_objects = std::max(report_.peak_objects, scene->object_count());
    if (frames_ % 15 == 0) {
        std::size_t bodies = 0;
        for (engine::SceneObject* o : scene->all_objects())
            if (o->active_in_scene() && o->get_component<engine::RigidBody>()) ++bodies;
        report_.peak_bodies = std::max(report_.peak_bodies, bodies);
    }
}

AutopilotReport Autopilot::run(double max_seconds) {
    const double dt = engine_.config().fixed_frame_seconds;
    for (double t = 0; t + 1e-9 < max_seconds && !finished() && !engine_.quit_requested(); t += dt) {
        steer();
        engine_.frame(dt);
        observe();
    }
    return report_;
}

}  // namespace tools
