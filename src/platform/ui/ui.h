// The HUD's data side: screen rectangles, labels, images, buttons, a text
// field and animation controllers. The window build draws them; headless runs
// keep the same state, so tests read what the player would see.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace engine {

struct ScreenBox {
    Vec2 min{0, 0}, max{0, 0};
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// A rectangle on screen, anchored in its parent's rectangle (or the screen).
// Pixels, with y growing downwards.
// The HUD and the menus are laid out in pixels of a screen 720 pixels high
// and drawn at the window's height: every offset, size and text size is
// multiplied by this (1 on a 720-pixel screen, 2 at 1440), so they keep their
// proportions on any window.
float ui_scale(Vec2 screen);

class ScreenRect : public Component {
  public:
    static constexpr std::string_view kType = "ScreenRect";
    Vec3 anchor{0.5f, 0.5f, 0};  // where in the parent the rectangle hangs, 0..1
    Vec3 pivot{0.5f, 0.5f, 0};   // which point of the rectangle sits on the anchor
    Vec3 offset{0, 0, 0};        // pixels from the anchor (of a 720-pixel-high screen)
    Vec3 size{100, 30, 0};       // width, height in pixels (of a 720-pixel-high screen)
    bool stretch = false;        // fill the parent (anchor, pivot and size ignored)
    std::int32_t order = 0;      // drawing order among siblings' subtrees
    static void describe(Fields<ScreenRect>& f);

    void set_size(float w, float h) { size = Vec3(w, h, 0); }
    // The rectangle on a screen of the given size, animation offsets included.
    ScreenBox box(Vec2 screen) const;
};

// Shared by labels and images: the renderer alpha and its timed cross-fade.
class UiElement : public Component {
  public:
    float alpha() const { return alpha_; }
    void set_alpha(float a);
    // Fades the alpha to `target` over `seconds` of game time (or real time).
    void cross_fade_alpha(float target, float seconds, bool ignore_time_scale = false);
    bool fading() const { return fade_time_ > 0; }
    void update_fade(float game_dt, float real_dt);
    // Alpha as drawn: own alpha times colour alpha times the animators above.
    float shown_alpha(float colour_alpha) const;
    void on_enable() override;
    void on_disable() override;

  private:
    float alpha_ = 1.0f;
    float fade_from_ = 1, fade_to_ = 1, fade_time_ = 0, fade_elapsed_ = 0;
    bool fade_real_ = false;
};

class Label : public UiElement {
  public:
    static constexpr std::string_view kType = "Label";
    std::string text;
    Color color{1, 1, 1, 1};
    float font_size = 24.0f;
    std::string align = "left";  // left, center, right
    Color shadow{0, 0, 0,
                 0};  // a soft shadow under the text, readable over any ground; alpha 0: none
    static void describe(Fields<Label>& f);

    void set_text(std::string t) { text = std::move(t); }
    void set_color(Color c) { color = c; }
};

// A plain rectangle of colour, or a picture (content/images/NAME.png)
// tinted by the colour. With `desaturate` a dim tint greys the picture out
// instead of only darkening it (locked level tiles).
class Image : public UiElement {
  public:
    static constexpr std::string_view kType = "Image";
    Color color{1, 1, 1, 1};
    std::string texture;  // a picture's name under content/images/, without ".png"
    bool desaturate = false;
    static void describe(Fields<Image>& f);
    void on_create() override;
    void set_color(Color c) { color = c; }
    // The picture's file; empty for a plain rectangle or a picture not found (warned once).
    const std::string& texture_file() const { return texture_file_; }

  private:
    std::string texture_file_;
};

// A button calls its bound operation when pressed, while it is switched on.
class Button : public Component {
  public:
    static constexpr std::string_view kType = "Button";
    Binding onClick;
    static void describe(Fields<Button>& f);
    // Returns whether the operation ran.
    bool press();
};

// A text field the player types into; listeners hear when an edit ends.
class InputField : public Component {
  public:
    static constexpr std::string_view kType = "InputField";
    std::string text;
    std::int32_t character_limit = 16;
    ObjectHandle text_label;         // label showing the typed text
    ObjectHandle placeholder_label;  // label shown when empty
    static void describe(Fields<InputField>& f);

    bool focused() const { return focused_; }
    void focus() { focused_ = true; }
    // Appends UTF-8 text, keeping at most character_limit characters.
    void type(const std::string& utf8);
    void backspace();
    // Enter or focus loss.
    void end_edit();
    void add_end_edit_listener(std::function<void(const std::string&)> f) {
        listeners_.push_back(std::move(f));
    }

  private:
    void show();
    bool focused_ = false;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

// Plays named animation states (content/animations.json and animations/) on
// its object: each state is a few tweens of position offset, scale, rotation
// and alpha. A looping state repeats its tweens; a one-shot ends and holds its
// last values. Tweens of one property play one after another: each holds
// from its delay on, until the next one's delay.
class Animator : public Component {
  public:
    static constexpr std::string_view kType = "Animator";
    // Played when the animator first comes on, before anyone asks for a state:
    // a limb's swing, a boat's bob.
    std::string state;
    static void describe(Fields<Animator>& f);

    // Plays `state`, unless it is the state playing now: that one runs on, so
    // a walker may ask for its walk every step. A one-shot that has ended
    // plays again.
    void play(const std::string& state);
    // Plays `state` from its start, whatever is playing.
    void restart(const std::string& state);
    const std::string& current_state() const { return state_; }
    // The states asked for, in order, the ones that ran on included: at least
    // the last kHistoryKept (a walker asks every step, for as long as it lives).
    const std::vector<std::string>& history() const { return history_; }
    static constexpr std::size_t kHistoryKept = 256;
    bool playing() const { return playing_; }  // always, once a looping state plays
    float alpha() const { return alpha_; }
    Vec3 offset() const { return offset_; }  // pixels for HUD objects, units in the world
    Vec3 scale() const { return scale_; }
    void update(float dt);
    void on_enable() override;
    void on_disable() override;

  private:
    void remember(const std::string& state);
    std::string state_;
    std::vector<std::string> history_;
    const struct AnimationState* anim_ = nullptr;
    float time_ = 0;
    bool playing_ = false;
    bool has_rest_ = false;
    Vec3 rest_position_{0}, rest_scale_{1};
    Quat rest_rotation_{1, 0, 0, 0};
    float alpha_ = 1;
    Vec3 offset_{0}, scale_{1};
};

// Runs cross-fades and animation tweens each frame.
class UiSystem : public SceneSystem {
  public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}
    void frame(float dt) override;
    void add(UiElement* e);
    void remove(UiElement* e);
    void add(Animator* a);
    void remove(Animator* a);
    // Screen size used for hit tests and layout (the window sets it).
    Vec2 screen{1280, 720};
    // Presses the topmost live button under `point`; returns whether one ran.
    bool click(Vec2 point);
    // Whether the field a click focused is live and still being edited.
    bool editing_text() const;

  private:
    Scene& scene_;
    ObjectHandle editing_;  // the field the last click focused
    std::vector<UiElement*> elements_;
    std::vector<Animator*> animators_;
};

void register_ui_components(ComponentRegistry& r);

}  // namespace engine
