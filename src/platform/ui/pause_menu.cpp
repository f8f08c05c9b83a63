/*
 * Builds, operates and draws the pause menu. One function turns the current page, the stored
 * settings and the screen size into a flat list of labels and buttons, each button carrying the
 * closure that does its work. Input handling, pressing by name and drawing all call it afresh, so
 * a changed setting shows at the next build, and clicks match what is drawn as long as both are
 * given the same screen size. The selection is an index into that list, so it is dropped when the
 * page changes.
 */
#include "platform/ui/pause_menu.h"

#include <algorithm>
#include <cmath>

#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/render/render_frame.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/settings.h"

namespace engine {

namespace {

const Color kShade{0, 0, 0, 0.55f};
const Color kPanel{0.05f, 0.07f, 0.12f, 0.92f};
const Color kButton{0.10f, 0.13f, 0.20f, 1.0f};
const Color kSelected{0.22f, 0.28f, 0.42f, 1.0f};
const Color kText{1, 1, 1, 0.95f};
const Color kGold{1, 0.85f, 0.3f, 1};

// Where the page's rows go: centred, as tall as the screen allows.
struct Layout {
    float row, gap, left, width, top;
    ScreenBox row_box(int i) const {
        const float y = top + static_cast<float>(i) * (row + gap);
        return {{left, y}, {left + width, y + row}};
    }
};

// Fits the rows, two rows' worth of space for title and margins, and half-height extra lines into
// the screen. The factor 1.25 is a row plus its quarter-row gap. Ten rows on a 540-pixel-high
// screen give a total of 12 and a row of 540 / 16 = 33.75; at 720 the result, 45, is cut to 44.
// The floor of 18 keeps rows usable on small screens, where the page may then run past the bottom.
Layout layout(Vec2 screen, int rows, int extra_lines) {
    Layout l;
    const float total = static_cast<float>(rows + 2) + 0.5f * static_cast<float>(extra_lines);
    l.row = std::clamp(screen.y / (total * 1.25f + 1.0f), 18.0f, 44.0f);
    l.gap = l.row * 0.25f;
    l.width = std::min(560.0f, screen.x - 40.0f);
    l.left = (screen.x - l.width) * 0.5f;
    const float height = total * (l.row + l.gap);
    // The extra row and a half above the first row is where draw() puts the title.
    l.top = std::max(10.0f, (screen.y - height) * 0.5f) + 1.5f * l.row;
    return l;
}

std::string percent(float v) {
    // Rounding keeps a float a hair under a whole percent from showing one too low.
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

}  // namespace

// Starts afresh on each opening: hide() leaves the page, the selection and a pending key capture
// as they were, so they are reset here.
void PauseMenu::show() {
    shown_ = true;
    page_ = Page::Main;
    selected_ = -1;
    rebinding_ = -1;
}

std::vector<std::string> PauseMenu::key_help(const KeyBindings& keys) {
    const std::string steer = keys[BoundKey::Forward] + " " + keys[BoundKey::Left] + " " +
                              keys[BoundKey::Back] + " " + keys[BoundKey::Right];
    return {steer + " or the arrows: steer",
            keys[BoundKey::Pause] + ": pause and resume",
            "F3: frame times",
            "F5: reload the content from disk",
            "F11: fullscreen",
            "Escape: back (leaves a level; here, resumes)"};
}

std::vector<PauseMenu::Item> PauseMenu::items(Vec2 screen) {
    std::vector<Item> out;
    Engine& e = runtime_.engine();
    if (page_ == Page::Main) {
        // Only the number of help lines matters for the layout, and that does not depend on the
        // bindings, so default ones will do.
        const Layout l = layout(screen, 3, static_cast<int>(key_help({}).size()));
        const Scene* scene = e.scene();
        // With no scene loaded the menu acts as in the start scene and offers to quit the game.
        const bool in_start = !scene || scene->name() == e.content().project().start_scene;
        out.push_back({"Resume", "Resume", l.row_box(0), [this] { runtime_.set_paused(false); }});
        out.push_back({"Settings", "Settings", l.row_box(1), [this] {
                           page_ = Page::Settings;
                           selected_ = -1;
                       }});
        if (in_start)
            out.push_back({"Quit game", "Quit game", l.row_box(2), [&e] { e.quit(); }});
        else
            out.push_back({"Quit to menu", "Quit to menu", l.row_box(2), [this, &e] {
                               runtime_.set_paused(false);
                               e.request_scene(e.content().project().start_scene);
                           }});
        return out;
    }

    const DisplaySettings s = read_settings(e.prefs());
    const int rows = 5 + kBoundKeys;
    const Layout l = layout(screen, rows, 0);
    int row = 0;
    // A row: its label on the left, its buttons on the right.
    auto add_row = [&](const std::string& label,
                       std::vector<std::pair<std::string, std::function<void()>>> buttons,
                       std::vector<std::string> texts) {
        const ScreenBox r = l.row_box(row++);
        // The empty closure marks a label: selection, clicks and press() skip items without one.
        out.push_back({"", label, {r.min, {r.min.x + l.width * 0.6f, r.max.y}}, {}});
        const float w = l.width * 0.4f / static_cast<float>(buttons.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const float x = r.min.x + l.width * 0.6f + w * static_cast<float>(i);
            out.push_back({buttons[i].first,
                           texts[i],
                           {{x + 3, r.min.y}, {x + w - 3, r.max.y}},
                           std::move(buttons[i].second)});
        }
    };
    add_row(
        "Volume " + percent(s.volume),
        {{"Volume down", [this] { step_volume(-1); }}, {"Volume up", [this] { step_volume(1); }}},
        {"-", "+"});
    add_row(std::string("Fullscreen ") + (s.fullscreen ? "On" : "Off"),
            {{"Fullscreen", [&e, s] { e.prefs().set_int(kFullscreenKey, s.fullscreen ? 0 : 1); }}},
            {s.fullscreen ? "Off" : "On"});
    add_row(std::string("Quality ") + quality_name(s.quality),
            {{"Quality down", [this] { step_quality(-1); }},
             {"Quality up", [this] { step_quality(1); }}},
            {"-", "+"});
    // With no stored size the row shows the size of the screen it is laid out on.
    const Vec2 size = s.window_width > 0 ? Vec2(static_cast<float>(s.window_width),
                                                static_cast<float>(s.window_height))
                                         : screen;
    add_row("Window " + std::to_string(static_cast<int>(size.x)) + " x " +
                std::to_string(static_cast<int>(size.y)),
            {{"Window smaller", [this] { step_window_size(-1); }},
             {"Window larger", [this] { step_window_size(1); }}},
            {"-", "+"});
    for (int k = 0; k < kBoundKeys; ++k) {
        const std::string title = bound_key_title(static_cast<BoundKey>(k));
        const bool waiting = rebinding_ == k;
        add_row(title + (waiting ? ": press a key" : ": " + s.keys.names[k]),
                {{"Rebind " + title, [this, k] { rebinding_ = k; }}}, {waiting ? "..." : "Change"});
    }
    const ScreenBox done = l.row_box(row);
    out.push_back({"Done", "Done", done, [this] {
                       page_ = Page::Main;
                       selected_ = -1;
                   }});
    return out;
}

bool PauseMenu::press(const std::string& name, Vec2 screen) {
    // The list built here lives until the loop ends, so a closure that changes the page does not
    // pull the list from under itself.
    for (const Item& i : items(screen))
        if (i.press && i.name == name) {
            i.press();
            return true;
        }
    return false;
}

void PauseMenu::step_volume(int tenths) const {
    PrefStore& p = runtime_.engine().prefs();
    // Works in whole tenths so that repeated steps do not build up float error. A stored 0.25
    // rounds to 3 tenths, so a step up gives 0.4 and a step down 0.2.
    const long now = std::lround(read_settings(p).volume * 10);
    p.set_float(kVolumeKey, static_cast<float>(std::clamp(now + tenths, 0L, 10L)) / 10.0f);
}

void PauseMenu::step_quality(int by) const {
    PrefStore& p = runtime_.engine().prefs();
    p.set_int(kQualityKey, std::clamp(static_cast<int>(read_settings(p).quality) + by, 0, 2));
}

void PauseMenu::step_window_size(int by) const {
    // The qualifier is needed: the bare name would find this member instead of the function in the
    // settings code.
    engine::step_window_size(runtime_.engine().prefs(), by);
}

// Call only while a row is waiting, since `rebinding_` becomes the key's index. It is copied
// before being cleared, which ends the wait.
void PauseMenu::rebind(const std::string& name) {
    const BoundKey k = static_cast<BoundKey>(rebinding_);
    rebinding_ = -1;
    rebind_key(runtime_.engine().prefs(), k, name);
}

void PauseMenu::handle(InputFrame& in) {
    if (!shown_) return;
    RawInput& raw = in.raw;
    // Everything below works on this one snapshot, so indices stay valid even after a press
    // switches the page.
    const std::vector<Item> list = items(in.screen);
    std::vector<int> buttons;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i].press) buttons.push_back(i);
    auto press_item = [&](int i) {
        if (i >= 0 && i < static_cast<int>(list.size()) && list[i].press) list[i].press();
    };

    // While a row waits for a key, the pointer and the selection are dead. Back cancels the wait
    // without leaving the page, and a reserved key is ignored, so the wait goes on.
    if (rebinding_ >= 0) {
        if (raw.back_pressed)
            rebinding_ = -1;
        else if (!raw.key_pressed.empty() && !key_is_reserved(raw.key_pressed))
            rebind(raw.key_pressed);
    } else if (raw.back_pressed) {
        if (page_ == Page::Settings) {
            page_ = Page::Main;
            selected_ = -1;
        } else {
            runtime_.set_paused(false);
        }
    } else {
        // Up and down (keys or a gamepad) move the selection, Return or the
        // gamepad's button presses it.
        int move = 0;
        // The buttons form a single cycle, so left and right step through it like up and down.
        if (raw.key_pressed == "Up" || raw.focus_move == FocusMove::Up ||
            raw.focus_move == FocusMove::Previous || raw.focus_move == FocusMove::Left)
            move = -1;
        if (raw.key_pressed == "Down" || raw.focus_move == FocusMove::Down ||
            raw.focus_move == FocusMove::Next || raw.focus_move == FocusMove::Right)
            move = 1;
        if (move != 0 && !buttons.empty()) {
            // `selected_` counts labels too, so it is translated to a place among the buttons
            // before stepping. With nothing selected, down starts at -1 and lands on the first
            // button, while up starts at 0 and wraps to the last.
            auto at = std::find(buttons.begin(), buttons.end(), selected_);
            int index =
                at == buttons.end() ? (move > 0 ? -1 : 0) : static_cast<int>(at - buttons.begin());
            index = (index + move + static_cast<int>(buttons.size())) %
                    static_cast<int>(buttons.size());
            selected_ = buttons[index];
        }
        // Runs after the move, so a move and a press in the same frame press the newly selected
        // button.
        if ((raw.enter_pressed || raw.press_focused) && selected_ >= 0) press_item(selected_);
        if (in.pointer_pressed)
            for (int i : buttons)
                if (list[i].box.contains(raw.pointer)) {
                    press_item(i);
                    break;
                }
    }
    // Nothing reaches the HUD or the game while the menu shows.
    if (raw.pointer_held) in.take_pointer();
    // Starting from an empty input and copying back just the quit request and pointer position
    // drops everything else. This also holds on the frame that closes the menu, so the key that
    // resumes is not seen again by the game.
    RawInput kept;
    kept.quit_requested = raw.quit_requested;
    kept.pointer = raw.pointer;
    raw = kept;
    in.pointer_pressed = false;
}

void PauseMenu::draw(RenderFrame& frame) {
    if (!shown_) return;
    const Vec2 screen(static_cast<float>(frame.width), static_cast<float>(frame.height));
    // The menu's base layer is one above the highest HUD quad or text. The shade sits on the base,
    // the panel 1 above, buttons 2 and text 3, so with a HUD top of 7 the text is at 11.
    int sort = 0;
    for (const HudQuad& q : frame.hud_quads) sort = std::max(sort, q.sort + 1);
    for (const HudText& t : frame.hud_texts) sort = std::max(sort, t.sort + 1);
    auto quad = [&](Vec2 min, Vec2 max, Color c, int above) {
        HudQuad q;
        q.min = min, q.max = max, q.color = c, q.sort = sort + above;
        frame.hud_quads.push_back(q);
    };
    auto text = [&](const std::string& s, ScreenBox b, float size, Color c, TextAlign align) {
        HudText t;
        t.text = s, t.min = b.min, t.max = b.max, t.size = size, t.color = c, t.align = align;
        t.sort = sort + 3;
        t.shadow = {0, 0, 0, 0.6f};
        frame.hud_texts.push_back(t);
    };
    const std::vector<Item> list = items(screen);
    quad({0, 0}, screen, kShade, 0);
    // Safe to take the front, as both pages put at least one item in the list.
    ScreenBox all = list.front().box;
    for (const Item& i : list) {
        all.min = glm::min(all.min, i.box.min);
        all.max = glm::max(all.max, i.box.max);
    }
    const float row = list.front().box.max.y - list.front().box.min.y;
    const std::vector<std::string> help =
        page_ == Page::Main ? key_help(read_settings(runtime_.engine().prefs()).keys)
                            : std::vector<std::string>{};
    const float help_line = row * 0.5f;
    const Vec2 pad(row * 0.5f, row * 0.4f);
    // The panel wraps the items' bounds, plus 1.4 rows on top for the title and room below for the
    // help. With 44-pixel rows, six help lines take 132 pixels and the space before them 13.2.
    ScreenBox panel{all.min - Vec2(pad.x, pad.y + 1.4f * row),
                    all.max + Vec2(pad.x, pad.y + help_line * static_cast<float>(help.size()) +
                                              (help.empty() ? 0.0f : row * 0.3f))};
    quad(panel.min, panel.max, kPanel, 1);
    text(page_ == Page::Main ? "Paused" : "Settings",
         {{all.min.x, all.min.y - 1.3f * row}, {all.max.x, all.min.y - 0.2f * row}}, row * 0.8f,
         kGold, TextAlign::Center);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const Item& it = list[i];
        if (!it.press) {
            text(it.text, {{it.box.min.x + 4, it.box.min.y + row * 0.15f}, it.box.max}, row * 0.6f,
                 kText, TextAlign::Left);
            continue;
        }
        // The index runs over the full list, labels included, just as `selected_` does.
        quad(it.box.min, it.box.max, i == selected_ ? kSelected : kButton, 2);
        text(it.text, {{it.box.min.x, it.box.min.y + row * 0.15f}, it.box.max}, row * 0.6f, kText,
             TextAlign::Center);
    }
    // Starts below the 0.3-row space that the panel's height allowed for.
    float y = all.max.y + row * 0.3f;
    for (const std::string& line : help) {
        text(line, {{all.min.x, y}, {all.max.x, y + help_line}}, help_line * 0.85f,
             {0.85f, 0.88f, 0.95f, 0.9f}, TextAlign::Left);
        y += help_line;
    }
}

}  // namespace engine
