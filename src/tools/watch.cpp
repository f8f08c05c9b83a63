/*
 * Turns watch requests into a stream of changes. Requests are parsed and checked once by add;
 * after that, observe finds each watched object, turns its current values into text, and passes
 * them to report, which calls the sink when the text differs from what it last stored. The
 * comparison is on displayed text, so a change too small to alter two decimals goes unreported.
 * Each watch keeps its own object handle and last values between frames.
 */
#include "tools/watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace tools {

namespace {

std::string fixed(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v == 0.0f ? 0.0f : v);  // no "-0.00"
    return buf;
}

std::string show_vec(engine::Vec3 v) {
    return fixed(v.x) + ", " + fixed(v.y) + ", " + fixed(v.z);
}

std::string show_colour(engine::Color c) {
    return fixed(c.r) + ", " + fixed(c.g) + ", " + fixed(c.b) + ", " + fixed(c.a);
}

}  // namespace

bool Watcher::add(const std::string& what, const engine::ComponentRegistry& registry,
                  std::string& error) {
    Watch w;
    w.text = what;
    // Split at the first colon, then at the first dot after it: "Tornado:RigidBody.colour" gives
    // name Tornado, type RigidBody and field colour. Without a colon, substr takes the whole text
    // as the name, and type and field stay empty.
    const std::size_t colon = what.find(':');
    w.name = what.substr(0, colon);
    if (w.name.empty()) {
        error = "--watch \"" + what + "\": no object name";
        return false;
    }
    if (colon != std::string::npos) {
        const std::string rest = what.substr(colon + 1);
        const std::size_t dot = rest.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
            error = "--watch \"" + what + "\": expected NAME:Type.field";
            return false;
        }
        w.type = rest.substr(0, dot);
        w.field = rest.substr(dot + 1);
        // Type and field are checked here because observe uses the result of field() without a
        // null test.
        const engine::ComponentType* type = registry.find(w.type);
        if (!type) {
            error = "--watch \"" + what + "\": no component type \"" + w.type + "\"";
            return false;
        }
        if (!type->field(w.field)) {
            error = "--watch \"" + what + "\": " + w.type + " has no field \"" + w.field + "\"";
            return false;
        }
    }
    watches_.push_back(std::move(w));
    return true;
}

// The first object of that name in scene order, switched on or not; kept
// until it is removed or another scene loads.
engine::SceneObject* Watcher::resolve(engine::Engine& e, Watch& w) {
    engine::Scene* scene = e.scene();
    if (!scene) return nullptr;
    // A changed number of scene loads means the handle belongs to an earlier scene, even if the
    // new scene has an object of the same name.
    if (w.scene_generation != e.scene_loads().size()) {
        w.object.reset();
        w.scene_generation = e.scene_loads().size();
    }
    if (engine::SceneObject* o = w.object.get()) return o;
    for (engine::SceneObject* o : scene->all_objects())
        if (o->name() == w.name) {
            w.object = o;
            return o;
        }
    return nullptr;
}

// `last` holds one entry per property. A property with no entry yet counts as changed, so its
// first value is always sent.
void Watcher::report(Watch& w, double time, const std::string& property, const std::string& value,
                     const std::function<void(const WatchChange&)>& sink) {
    for (auto& [p, v] : w.last) {
        if (p != property) continue;
        if (v == value) return;
        v = value;
        sink({time, w.text, property, value});
        return;
    }
    w.last.emplace_back(property, value);
    sink({time, w.text, property, value});
}

void Watcher::observe(engine::Engine& e, const std::function<void(const WatchChange&)>& sink) {
    const double now = e.clock().now();
    for (Watch& w : watches_) {
        engine::SceneObject* o = resolve(e, w);
        if (!o) {
            // Gone (or not there yet): said once; its other values start afresh.
            if (w.reported) {
                // Clearing first leaves "active: absent" as the sole entry, so when the object
                // returns, its values are all reported again. An object that has never been found
                // has `reported` false and says nothing.
                w.last.clear();
                report(w, now, "active", "absent", sink);
                w.reported = false;
            }
            continue;
        }
        w.reported = true;
        if (!w.type.empty()) {
            for (const auto& c : o->components()) {
                // The first component of the type is shown; an object without one reports nothing.
                if (c->type_name() != w.type) continue;
                report(w, now, w.type + "." + w.field, c->type().field(w.field)->show(*c), sink);
                break;
            }
            continue;
        }
        report(w, now, "active", o->active_in_scene() ? "true" : "false", sink);
        const engine::Vec3 p = o->position();
        // last_position means something only while `last` holds a "position" entry, so that entry
        // is the test for a first sight.
        const bool first = std::none_of(w.last.begin(), w.last.end(),
                                        [](const auto& pv) { return pv.first == "position"; });
        // Measured from the last accepted position, not the last frame, so slow drift adds up: at
        // 0.004 a frame, the third frame reaches 0.012 and passes 0.01. report may still drop it:
        // 0.006 to 0.012 on each axis is a move of about 0.0104, yet both show as 0.01.
        if (first || glm::length(p - w.last_position) > kMoveThreshold) {
            w.last_position = p;
            report(w, now, "position", show_vec(p), sink);
        }
        // One of the three is shown, in this order: an object with both a Label and an Image
        // reports the Label's colour.
        if (auto* label = o->get_component<engine::Label>()) {
            report(w, now, "text", label->text, sink);
            report(w, now, "colour", show_colour(label->color), sink);
            report(w, now, "alpha", fixed(label->alpha()), sink);
        } else if (auto* image = o->get_component<engine::Image>()) {
            report(w, now, "colour", show_colour(image->color), sink);
            report(w, now, "alpha", fixed(image->alpha()), sink);
        } else if (auto* mesh = o->get_component<engine::MeshRenderer>()) {
            report(w, now, "colour", show_colour(mesh->color()), sink);
        }
    }
}

}  // namespace tools
