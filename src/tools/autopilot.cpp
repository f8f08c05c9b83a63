#include "tools/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "inhabitants/move_vehicle.h"
#include "mission/countdown.h"
#include "mission/level_goals.h"
#include "mission/timer_to2.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"
#include "structures/walldestroy.h"
#include "tools/scoring.h"

namespace tools {

namespace {

float tally(const mission::TallyCategory& category) {
    return *category.counter;
}

const std::vector<mission::Goal>& goals_of(int level) {
    static const std::vector<mission::Goal> none;
    const mission::LevelGoals* lv = mission::level_goals(level);
    return lv ? lv->goals : none;
}

constexpr float kDegrees = 57.2957795f;

float wrap_degrees(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

float yaw_of(engine::Vec3 forward) {
    return std::atan2(forward.x, forward.z) * kDegrees;
}

float flat_distance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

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
// How far the destruction volume reaches from the tornado's axis, and the
// room kept beyond it round a clock-cut volume.
constexpr float kReach = 6.5f;
constexpr float kHazardRoom = 9.0f;
// Circling: checked every few seconds; a target that came no nearer in that
// time while lying well to the side is left alone for a while.
constexpr double kOrbitCheck = 2.0;
constexpr double kRest = 6.0;
// Metres of way a target is worth for each other scoring breakable near it.
constexpr float kCluster = 10.0f;
constexpr float kNeighbourhood = 25.0f;
constexpr int kClusterMost = 4;

// Distance from `p` to the segment a-b, on the ground.
float segment_distance(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    const float t =
        len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}
// The target is chosen again this often, and at once when it breaks or stops counting.
constexpr std::uint64_t kRepickFrames = 15;

// Held on a turn control the tornado drifts sideways as it turns and runs
// round a circle: about 25 m from rest (the turn's sideways push against its
// drag, over the turn rate), wider while it still has forward speed.
float turn_radius(float ahead_speed) {
    return std::sqrt(ahead_speed * ahead_speed + 56.0f) / 0.30f;
}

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
        level_ = mission::level_number(s->name());
        if (engine::SceneObject* c = s->find(Countdown::kObject))
            if (auto* cd = c->get_component<Countdown>(); cd && cd->CountDOWNtimer)
                report_.level_clock = cd->SetTIMEtogo;
    }
    level_start_ = engine_.clock().game_time;
    trace_ = std::getenv("TORNADO_AUTOPILOT_TRACE") != nullptr;
}

bool Autopilot::goal_open(const std::string& category) const {
    // A level without goals is roamed: everything that scores is worth a visit.
    if (goals_of(level_).empty()) return true;
    for (const mission::Goal& g : goals_of(level_))
        if (g.category->name == category && tally(*g.category) < g.value) return true;
    return false;
}

const std::set<std::string>& Autopilot::categories_of(engine::SceneObject& o) {
    auto it = categories_.find(o.sequence());
    if (it != categories_.end()) return it->second;
    std::set<std::string> cats;
    if (auto* w = o.get_component<Walldestroy>())
        for (const engine::TemplateList* list : {&w->WindowExp, &w->Wall, &w->DestroyPopup})
            for (const std::string& c : list_categories(*list)) cats.insert(c);
    // Traffic and aircraft leave the level on their own: a player cannot
    // count on them, and chasing one down its road loses the clock. One in
    // the tornado's way still breaks.
    if (auto* mv = o.get_component<MoveVehicle>(); mv && (mv->Vehicle || mv->Plane)) cats.clear();
    return categories_.emplace(o.sequence(), std::move(cats)).first->second;
}

int Autopilot::neighbours(engine::SceneObject& o) {
    auto it = neighbours_.find(o.sequence());
    if (it != neighbours_.end()) return it->second;
    // Counted once, among the breakables the level's goals count at the start.
    int n = 0;
    for (engine::SceneObject* other : engine_.scene()->all_objects()) {
        if (other == &o || !other->active_in_scene() || !other->get_component<Walldestroy>())
            continue;
        if (flat_distance(other->position(), o.position()) > kNeighbourhood) continue;
        bool counts = false;
        for (const std::string& c : categories_of(*other)) counts = counts || goal_open(c);
        n += counts;
    }
    return neighbours_.emplace(o.sequence(), n).first->second;
}

void Autopilot::find_hazards() {
    hazards_found_ = true;
    for (engine::SceneObject* o : engine_.scene()->all_objects()) {
        if (!o->get_component<TimerTo2>()) continue;
        Hazard h;
        h.centre = o->position();
        if (auto* box = o->get_component<engine::BoxCollider>()) {
            const engine::Vec3 s = o->lossy_scale();
            h.centre = o->position() + o->rotation() * (box->center * s);
            h.radius = 0.5f * std::hypot(box->size.x * s.x, box->size.z * s.z);
        }
        hazards_.push_back(h);
    }
}

const Hazard* Autopilot::hazard_between(engine::Vec3 from, engine::Vec3 to) const {
    for (const Hazard& h : hazards_)
        if (segment_distance(h.centre, from, to) < h.radius + kReach + kHazardRoom) return &h;
    return nullptr;
}

bool Autopilot::wanted(engine::SceneObject& o) {
    // Most objects are no breakable at all: that is asked first, the
    // autopilot's own books after.
    if (!o.active_in_scene() || o.removing()) return false;
    auto* w = o.get_component<Walldestroy>();
    if (!w || !w->enabled() || reached_.count(o.sequence())) return false;
    if (auto r = rest_until_.find(o.sequence());
        r != rest_until_.end() && r->second > engine_.clock().game_time)
        return false;  // left alone for a while after circling round it
    // A burst house or fuel station stays standing in its damaged look.
    if (w->mytexture)
        if (auto* r = o.get_component<engine::MeshRenderer>();
            r && r->material.index == w->mytexture.index) {
            reached_.insert(o.sequence());
            return false;
        }
    for (const std::string& c : categories_of(o))
        if (goal_open(c)) return true;
    return false;
}

engine::SceneObject* Autopilot::pick_target(const engine::SceneObject& tornado, float radius) {
    engine::Scene& scene = *engine_.scene();
    if (target_ && time_on_[target_] >= kGiveUp) {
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
        // Nothing is worth crossing a clock-cut volume for.
        if (hazard_between(tornado.position(), o->position())) continue;
        // A target among others that count is worth a longer way: one pass
        // takes several.
        const float cluster = kCluster * static_cast<float>(std::min(neighbours(*o), kClusterMost));
        const float cost = way_there(tornado, o->position(), radius) - cluster;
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
    if (best) target_ = best->sequence();
    return best;
}

engine::RawInput Autopilot::next(const engine::InputContext&) {
    engine::RawInput raw;
    engine::Scene* scene = engine_.scene();
    engine::SceneObject* tornado =
        scene && !finished() && scene->name() == report_.level ? scene->find("Tornado") : nullptr;
    engine::Camera* camera = tornado ? engine::main_camera(*scene) : nullptr;
    if (!camera) {
        return raw;
    }
    ++frames_;
    if (!hazards_found_) find_hazards();
    const double now = engine_.clock().game_time;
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
        return raw;
    }
    time_on_[target_] += dt;
    const float distance = flat_distance(target->position(), tornado->position());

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
    // Already on a course that brushes the target with the destruction
    // volume: drive on rather than weave towards its middle.
    const engine::Vec3 course =
        glm::length(flat_velocity) > 4.0f ? glm::normalize(flat_velocity) : tornado->forward();
    const engine::Vec3 to_target = target->position() - tornado->position();
    const float along = course.x * to_target.x + course.z * to_target.z;
    const float across = std::abs(course.x * to_target.z - course.z * to_target.x);
    const bool on_course = along > 0 && across < kReach - 2.0f && std::abs(coast) < 8.0f;
    if (on_course) {
        tag = "FORWARD";
    } else if (inside_turn(*tornado, target->position(), radius) && std::abs(angle) > 20) {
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
            // Near the target it only turns: driving on would widen the
            // circle past it.
            tag = frames_ % 2 || distance < 2.5f * radius ? turn : "FORWARD";
    }
    // Circling the target without closing in (it sits inside the circle the
    // turn runs round): leave it for a while; it comes round again later from
    // further off.
    if (target_ != orbit_target_ || now - orbit_since_ >= kOrbitCheck) {
        if (target_ == orbit_target_ && distance > orbit_distance_ - 3.0f &&
            distance < 2.2f * radius && std::abs(angle) > 60.0f)
            // Everything round here rests, so the tornado leaves and turns back in.
            for (engine::SceneObject* o : scene->all_objects())
                if (o->get_component<Walldestroy>() &&
                    flat_distance(o->position(), tornado->position()) < distance + 20.0f)
                    rest_until_[o->sequence()] = now + kRest;
        orbit_target_ = target_;
        orbit_since_ = now;
        orbit_distance_ = distance;
    }
    // Heading into a clock-cut volume within the next few seconds: brake and
    // turn away from it.
    for (const Hazard& h : hazards_) {
        const engine::Vec3 ahead_at = tornado->position() + flat_velocity * 3.0f;
        if (segment_distance(h.centre, tornado->position(), ahead_at) < h.radius + kReach + 4.0f) {
            const char* away = bearing(*tornado, h.centre) > 0 ? "LEFT" : "RIGHT";
            tag = ahead > 4.0f && frames_ % 2 ? "BACK" : away;
            break;
        }
    }
    // TORNADO_AUTOPILOT_TRACE=1 prints what it is doing once a second.
    if (trace_ && frames_ % 60 == 0) {
        std::string goals;
        for (const mission::Goal& g : goals_of(level_))
            goals += " " + std::string(g.category->name) + " " +
                     std::to_string(static_cast<int>(tally(*g.category))) + "/" +
                     std::to_string(static_cast<int>(g.value));
        std::fprintf(
            stderr,
            "autopilot %7.2f at (%.0f, %.0f) heading %.0f turning %.1f circle %.0f m%s: %s %.1f m "
            "at %.0f "
            "(bearing %.0f), %s, %.1f m/s;%s\n",
            engine_.clock().game_time, tornado->position().x, tornado->position().z, yaw, yaw_rate_,
            radius, inside_turn(*tornado, target->position(), radius) ? " (inside)" : "",
            target->name().c_str(), flat_distance(target->position(), tornado->position()), angle,
            bearing(*tornado, target->position()), tag, glm::length(velocity), goals.c_str());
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
    return raw;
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
    if (!report_.goals_met && !goals_of(level_).empty()) {
        bool all = true;
        for (const mission::Goal& g : goals_of(level_)) all = all && tally(*g.category) >= g.value;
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
    // The frames run as `sim` and the window run them.
    engine::Runtime runtime(engine_);
    runtime.set_input(this);
    for (double t = 0; t + 1e-9 < max_seconds && !finished() && !engine_.quit_requested();
         t += dt) {
        runtime.frame(dt);
        observe();
    }
    return report_;
}

}  // namespace tools
