// The autopilot plays a level the way a player would: four times a second,
// and at once when its target breaks, it picks the nearest intact breakable
// that still counts towards an unmet goal, leaving traffic and aircraft alone
// (they leave the level on their own); each frame it holds the pointer over
// the on-screen control that turns the tornado towards it or drives it on. It
// keeps out of clock-cut volumes, and in a level without goals it roams from
// breakable to breakable until the clock runs out. Used by
// `tornado sim LEVELn --autopilot` and by tests that check each level can be
// won within its clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/handle.h"
#include "platform/input_source.h"

namespace tools {

struct AutopilotReport {
    std::string level;       // the scene the run started in
    bool goals_met = false;  // every goal of the level reached while in it
    double goals_time = -1;  // game seconds from the level's start until then
    double level_clock = 0;  // the countdown's start value; 0 for a counting-up level
    std::string next_scene;  // the first scene loaded after the level ("" while still in it)
    std::int32_t levelunlock = 0;
    double game_time = 0;          // game seconds spent in the level
    std::size_t peak_objects = 0;  // live scene objects, highest seen
    std::size_t peak_bodies = 0;   // rigid bodies, highest seen
};

// A clock-cut volume seen from above: a circle the tornado keeps out of.
struct Hazard {
    engine::Vec3 centre{0, 0, 0};
    float radius = 0;
};

// An input source: what it gives is where a thumb would hold the pointer.
class Autopilot : public engine::InputSource {
  public:
    // Plays `engine`, whose scene is the level to play.
    explicit Autopilot(engine::Engine& engine);

    // The pointer for the coming frame.
    engine::RawInput next(const engine::InputContext& at) override;
    // Gives the engine the input for the coming frame; call before each
    // Engine::frame() when nothing else drives the frames.
    void steer() { engine_.set_raw_input(next({})); }
    // Follows the tally, the scene and the figures; call after each frame.
    void observe();
    // The level has been left (mission complete, time up, finish line).
    bool finished() const { return !report_.next_scene.empty(); }
    const AutopilotReport& report() const { return report_; }

    // Runs the level to its end or for at most `max_seconds` of frames.
    AutopilotReport run(double max_seconds);

  private:
    bool goal_open(const std::string& category) const;
    const std::set<std::string>& categories_of(engine::SceneObject& o);
    // Whether `o` is an intact breakable that still counts towards an open goal.
    bool wanted(engine::SceneObject& o);
    engine::SceneObject* pick_target(const engine::SceneObject& tornado, float radius);
    // How many other breakables that count stand near `o` (counted once).
    int neighbours(engine::SceneObject& o);
    // Clock-cut volumes (TimerTo2) as circles on the ground, found once.
    void find_hazards();
    // The circle round a hazard that the way from `from` to `to` crosses, if any.
    const Hazard* hazard_between(engine::Vec3 from, engine::Vec3 to) const;

    engine::Engine& engine_;
    int level_ = 0;
    double level_start_ = 0;
    std::uint64_t frames_ = 0;
    // Per object of the level, by creation sequence.
    std::map<std::uint64_t, std::set<std::string>> categories_;
    std::set<std::uint64_t> reached_;
    std::uint64_t target_ = 0;
    std::map<std::uint64_t, double> time_on_;  // seconds spent heading for each target
    std::map<std::uint64_t, int> neighbours_;
    std::vector<Hazard> hazards_;
    bool hazards_found_ = false;
    // Circling a target at a distance it never closes: the target rests a while.
    std::uint64_t orbit_target_ = 0;
    double orbit_since_ = 0;
    float orbit_distance_ = 0;
    std::map<std::uint64_t, double> rest_until_;
    engine::ObjectHandle target_object_;
    std::uint64_t picked_frame_ = 0;  // frame of the last choice
    float last_yaw_ = 0;
    bool has_yaw_ = false;
    float yaw_rate_ = 0;  // degrees per second, positive to the right
    bool trace_ = false;
    AutopilotReport report_;
};

}  // namespace tools
