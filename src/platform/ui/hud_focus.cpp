/*
 * Decides which HUD button has the gamepad focus, and moves, presses and outlines it. Queries and
 * actions alike rebuild the list of reachable buttons from the scene and then settle the focus
 * against it, so the focus follows buttons that appear, vanish or get covered. The set of buttons
 * seen at the last look is what makes a button count as new, and it is replaced on each look, even
 * one made just to draw the outline.
 */
#include "platform/ui/hud_focus.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_frame.h"

namespace engine {

namespace {

// An object counts as inside itself, so a button's own image is treated like those of its
// children.
bool inside(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

std::vector<HudFocus::Candidate> HudFocus::live(Vec2 screen) const {
    struct Shown {
        std::size_t at;
        SceneObject* object;
        ScreenBox box;
    };
    std::vector<Shown> buttons, images;
    const std::vector<SceneObject*> all = scene_.all_objects();
    for (std::size_t i = 0; i < all.size(); ++i) {
        SceneObject* o = all[i];
        if (!o->active_in_scene() || o->removing()) continue;
        auto* r = o->get_component<ScreenRect>();
        if (!r || !r->is_live()) continue;
        const ScreenBox box = r->box(screen);
        // Images are gathered before the button tests because a panel that is no button can still
        // cover one. Fully transparent images hide nothing.
        if (auto* img = o->get_component<Image>();
            img && img->is_live() && img->shown_alpha(img->color.a) > 0)
            images.push_back({i, o, box});
        auto* b = o->get_component<Button>();
        if (!b || !b->is_live() || !b->onClick) continue;
        if (box.max.x <= 0 || box.max.y <= 0 || box.min.x >= screen.x || box.min.y >= screen.y)
            continue;
        buttons.push_back({i, o, box});
    }
    std::vector<Candidate> out;
    for (const Shown& b : buttons) {
        // A button under a panel drawn over it is out of sight, and out of reach.
        const Vec2 c = (b.box.min + b.box.max) * 0.5f;
        bool covered = false;
        // A later place in the scene's list is taken as drawn on top. Only the button's centre is
        // tested, so a panel over one edge leaves it reachable, and images within the button
        // itself never cover it.
        for (const Shown& img : images)
            covered =
                covered || (img.at > b.at && !inside(img.object, b.object) && img.box.contains(c));
        if (!covered) out.push_back({b.object, b.box});
    }
    // Rows a little apart count as one row.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        // Fixed bands 24 pixels high give a consistent ordering, which a plain "within 24 pixels"
        // test would not, as it is not transitive. Centres at y 30 and 40 share band 1 and sort by
        // x.
        const float ra = std::floor(a.centre().y / 24.0f), rb = std::floor(b.centre().y / 24.0f);
        if (ra != rb) return ra < rb;
        return a.centre().x < b.centre().x;
    });
    return out;
}

int HudFocus::refresh(const std::vector<Candidate>& buttons) {
    std::set<std::uint64_t> now;
    int newly = -1, current = -1;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::uint64_t id = buttons[i].object->sequence();
        now.insert(id);
        if (newly < 0 && looked_ && !known_.count(id)) newly = static_cast<int>(i);
        if (buttons[i].object == focus_.get()) current = static_cast<int>(i);
    }
    known_ = std::move(now);
    looked_ = true;
    // A new button beats the current focus, which beats the first in the list. With no buttons the
    // focus is cleared and -1 returned.
    int pick = newly >= 0 ? newly : current >= 0 ? current : buttons.empty() ? -1 : 0;
    focus_ =
        pick >= 0 ? ObjectHandle(buttons[static_cast<std::size_t>(pick)].object) : ObjectHandle();
    return pick;
}

SceneObject* HudFocus::focused(Vec2 screen) {
    std::vector<Candidate> buttons = live(screen);
    int i = refresh(buttons);
    return i >= 0 ? buttons[static_cast<std::size_t>(i)].object : nullptr;
}

void HudFocus::move(FocusMove m, Vec2 screen) {
    shown_ = true;
    std::vector<Candidate> buttons = live(screen);
    int at = refresh(buttons);
    if (at < 0 || m == FocusMove::None) return;
    const int n = static_cast<int>(buttons.size());
    if (m == FocusMove::Next || m == FocusMove::Previous) {
        // Adding n - 1 steps back without going negative: from 0 of 3, (0 + 2) % 3 is 2, the last
        // button.
        at = (at + (m == FocusMove::Next ? 1 : n - 1)) % n;
        focus_ = buttons[static_cast<std::size_t>(at)].object;
        return;
    }
    // The nearest button that way, those in line with the focused one first.
    const Vec2 from = buttons[static_cast<std::size_t>(at)].centre();
    // Screen y grows downwards, so up is negative.
    const Vec2 dir = m == FocusMove::Up     ? Vec2(0, -1)
                     : m == FocusMove::Down ? Vec2(0, 1)
                     : m == FocusMove::Left ? Vec2(-1, 0)
                                            : Vec2(1, 0);
    int best = -1;
    float best_score = 0;
    for (int i = 0; i < n; ++i) {
        if (i == at) continue;
        const Vec2 d = buttons[static_cast<std::size_t>(i)].centre() - from;
        const float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead < 1.0f) continue;
        const float aside = std::abs(d.x * dir.y - d.y * dir.x);
        // Sideways distance costs double. Moving down, a button 100 straight below scores 100,
        // while one 50 below and 40 across scores 130 and loses, though it is nearer. Buttons less
        // than a pixel ahead were skipped above.
        const float score = ahead + 2.0f * aside;
        if (best < 0 || score < best_score) {
            best = i;
            best_score = score;
        }
    }
    if (best >= 0) focus_ = buttons[static_cast<std::size_t>(best)].object;
}

bool HudFocus::press(Vec2 screen) {
    shown_ = true;
    SceneObject* o = focused(screen);
    auto* b = o ? o->get_component<Button>() : nullptr;
    return b && b->press();
}

void HudFocus::add_highlight(RenderFrame& frame) {
    if (!shown_) return;
    const Vec2 screen(static_cast<float>(frame.width), static_cast<float>(frame.height));
    SceneObject* o = focused(screen);
    if (!o) return;
    // The component needs no null check, since live() admits only objects that have a ScreenRect.
    const ScreenBox b = o->get_component<ScreenRect>()->box(screen);
    int sort = 0;
    for (const HudQuad& q : frame.hud_quads) sort = std::max(sort, q.sort + 1);
    for (const HudText& t : frame.hud_texts) sort = std::max(sort, t.sort + 1);
    const Color ring{1.0f, 0.84f, 0.25f, 1.0f};
    const float w = 4.0f, g = 3.0f;  // line width, gap outside the button
    // For a button from (100, 100) to (200, 140) the ring's outer edge runs from (93, 93) to (207,
    // 147). The side bars below fit between the top and bottom ones, so corners are not drawn
    // twice.
    const Vec2 lo = b.min - Vec2(g + w), hi = b.max + Vec2(g + w);
    const auto bar = [&](Vec2 min, Vec2 max) {
        HudQuad q;
        q.min = min, q.max = max, q.color = ring, q.sort = sort;
        frame.hud_quads.push_back(q);
    };
    bar(lo, {hi.x, lo.y + w});
    bar({lo.x, hi.y - w}, hi);
    bar({lo.x, lo.y + w}, {lo.x + w, hi.y - w});
    bar({hi.x - w, lo.y + w}, {hi.x, hi.y - w});
}

}  // namespace engine
