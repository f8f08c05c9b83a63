// The focused HUD button, for a gamepad: its south button presses the
// focused button, the D-pad or stick moves the focus to the nearest button
// that way (when no steering controls are on screen to take them), and the
// shoulder buttons step through the buttons in reading order. With nothing
// focused yet, the first live button in reading order takes the focus; when
// buttons come on that were not live before (a panel opened), the first of
// them takes it, as a dialog does. A button under a panel drawn over it
// cannot take the focus. Once a gamepad has used it, a frame is drawn round
// the focused button.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/handle.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace engine {

struct RenderFrame;

class HudFocus : public SceneSystem {
  public:
    explicit HudFocus(Scene& scene) : scene_(scene) {}

    // The focused button's object on a screen of `screen` pixels; null when
    // no button is live.
    SceneObject* focused(Vec2 screen);
    void move(FocusMove m, Vec2 screen);
    // Presses the focused button; returns whether its operation ran.
    bool press(Vec2 screen);

    // Whether the highlight is drawn: once a gamepad has moved or pressed.
    bool shown() const { return shown_; }
    void show() { shown_ = true; }
    // Adds the highlight round the focused button to the frame's HUD, on top.
    void add_highlight(RenderFrame& frame);

  private:
    struct Candidate {
        SceneObject* object;
        ScreenBox box;
        Vec2 centre() const { return (box.min + box.max) * 0.5f; }
    };
    // The live buttons on screen and in sight, in reading order (rows top to
    // bottom, then left to right).
    std::vector<Candidate> live(Vec2 screen) const;
    // Keeps the focus on a live button: a newly live one, the one focused, or the first.
    int refresh(const std::vector<Candidate>& buttons);

    Scene& scene_;
    ObjectHandle focus_;
    std::set<std::uint64_t> known_;  // the buttons live at the last look
    bool looked_ = false;
    bool shown_ = false;
};

}  // namespace engine
