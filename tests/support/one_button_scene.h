// A scene with one HUD button at (100, 100)-(200, 160) that shows the
// object "Mark" when pressed: where a press went is a lookup away.
#pragma once

namespace testing_support {

inline constexpr const char* kOneButtonScene = R"({"objects": [
  {"name": "Mark", "active": false},
  {"name": "Cam", "components": [{"type": "Camera", "main": true}]},
  {"name": "Canvas", "components": [{"type": "ScreenRect", "stretch": true}], "children": [
    {"name": "A", "components": [
      {"type": "ScreenRect", "anchor": [0, 0, 0], "pivot": [0, 0, 0], "offset": [100, 100, 0], "size": [100, 60, 0]},
      {"type": "Button", "onClick": {"target": "Canvas/A", "component": "PanelSwitch", "operation": "Press"}},
      {"type": "PanelSwitch", "Show": ["Mark"]}]}]}]})";

}  // namespace testing_support
