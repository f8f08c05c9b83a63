// The HUD's own sounds, heard the same wherever the listener is: clips of
// content/sounds/hud.json, played at the HUD's events. The pop-ups' clips duck
// the music for a moment (their recipes say how long).
#pragma once

namespace hud_sounds {

inline constexpr const char* kGoalTick = "hud_goal_tick";        // a goal's tick mark comes on
inline constexpr const char* kTimeWarning = "hud_time_warning";  // 30 s and 10 s left
inline constexpr const char* kTimeUp = "hud_time_up";            // out of time
inline constexpr const char* kStageUp = "hud_stage_up";          // EF3, EF4, EF5
inline constexpr const char* kMissionComplete = "hud_mission_complete";

}  // namespace hud_sounds
