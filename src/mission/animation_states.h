// The animation states the mission plays by name on its HUD: the score
// counter's bump and flash, and the pop-up texts' way in and out. The content
// defines them (animations.json); `tornado lint` checks that it does.
#pragma once

namespace mission {

inline constexpr const char* kScoreBump = "SCORE";
inline constexpr const char* kScoreFlash = "SCORE2";
inline constexpr const char* kPopUpIn = "BigText";
inline constexpr const char* kPopUpOut = "BigTextin";

inline constexpr const char* kPlayedStates[] = {kScoreBump, kScoreFlash, kPopUpIn, kPopUpOut};

}  // namespace mission
