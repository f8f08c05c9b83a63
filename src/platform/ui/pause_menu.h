// The pause menu: shown while the game is paused, in front of every other
// input layer, and taking all input while it shows (the back key resumes).
// Its first page offers Resume, Settings and Quit to menu ("Quit game" in
// the start scene) and lists the program's keys; its settings page sets the
// volume, fullscreen, render quality and window size and rebinds the
// steering and pause keys, each change written to the store at once. The
// mouse, the keyboard's Up, Down and Return, and a gamepad's focus moves all
// work it. It draws itself over the HUD.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/input_layers.h"
#include "platform/ui/ui.h"

namespace engine {

class Runtime;
struct RenderFrame;

class PauseMenu : public InputLayer {
  public:
    enum class Page { Main, Settings };

    explicit PauseMenu(Runtime& runtime) : runtime_(runtime) {}

    bool shown() const { return shown_; }
    void show();
    void hide() { shown_ = false; }
    Page page() const { return page_; }
    // Waiting for the key to bind to a row.
    bool capturing_key() const { return shown_ && rebinding_ >= 0; }

    // One thing on the menu: a button with its text and where it sits.
    // A button has a name (for tests) and something to do; a row's label
    // has neither.
    struct Item {
        std::string name;
        std::string text;
        ScreenBox box;
        std::function<void()> press;
    };
    // The page's buttons and labels on a screen of `screen` pixels, top to bottom.
    std::vector<Item> items(Vec2 screen);
    // Presses the button named `name` ("Resume", "Volume up", "Rebind Forward");
    // false when the page has none.
    bool press(const std::string& name, Vec2 screen);
    // The keys listed on the first page.
    static std::vector<std::string> key_help(const KeyBindings& keys);

    void handle(InputFrame& in) override;
    void draw(RenderFrame& frame);

  private:
    void rebind(const std::string& name);
    void step_volume(int tenths) const;
    void step_quality(int by) const;
    void step_window_size(int by) const;

    Runtime& runtime_;
    bool shown_ = false;
    Page page_ = Page::Main;
    int selected_ = -1;  // the item the keys and the gamepad move; -1 until they do
    int rebinding_ = -1;
};

}  // namespace engine
