// `tornado sim --watch`: reports each change of a named object's activity,
// position, label text, colour and alpha, or of one component field, with the
// game time it was seen at. For designers debugging a level and for tests that
// check what the HUD shows, headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace engine {
class Engine;
class SceneObject;
class ComponentRegistry;
}  // namespace engine

namespace tools {

struct WatchChange {
    double time = 0;
    std::string object;    // as written after --watch
    std::string property;  // "active", "position", "text", "colour", "alpha" or "Type.field"
    std::string value;
};

class Watcher {
  public:
    // `what` is "NAME" or "NAME:Type.field". Returns false with `error` set
    // when the form is wrong or the type has no such field.
    bool add(const std::string& what, const engine::ComponentRegistry& registry,
             std::string& error);
    bool empty() const { return watches_.empty(); }
    // Compares everything watched with what was last reported (call after each
    // frame); reports each change through `sink`.
    void observe(engine::Engine& e, const std::function<void(const WatchChange&)>& sink);

    // Positions closer than this to the last one reported are not a change.
    static constexpr float kMoveThreshold = 0.01f;

  private:
    struct Watch {
        std::string text;  // as written
        std::string name;  // the object
        std::string type;  // empty: the object's own properties
        std::string field;
        engine::ObjectHandle object;
        std::size_t scene_generation = 0;
        bool reported = false;
        std::vector<std::pair<std::string, std::string>> last;  // property, value
        engine::Vec3 last_position{0};
    };
    void report(Watch& w, double time, const std::string& property, const std::string& value,
                const std::function<void(const WatchChange&)>& sink);
    engine::SceneObject* resolve(engine::Engine& e, Watch& w);
    std::vector<Watch> watches_;
};

}  // namespace tools
