// The texts the pop-ups choose from. "目标完成" is listed twice on purpose:
// it shows half of the time.
#pragma once

#include <string_view>

namespace popup_texts {

inline constexpr std::string_view kEF3[] = {"EF3"};
inline constexpr std::string_view kEF4[] = {"EF4"};
inline constexpr std::string_view kEF5[] = {"EF5"};
inline constexpr std::string_view kMissionComplete[] = {"任务完成", "目标完成", "目标完成",
                                                        "达到目标"};
inline constexpr std::string_view kTimeIsLow[] = {"30 seconds left", "Time warning"};
inline constexpr std::string_view kTimeIsVeryLow[] = {"10 seconds left"};
inline constexpr std::string_view kTimeUp[] = {"Out of time"};

}  // namespace popup_texts
