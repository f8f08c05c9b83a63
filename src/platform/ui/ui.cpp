/*
 * Lays out, animates and drives the HUD. Rectangles resolve from their parents on demand and take
 * in the offset and scale of an Animator on the same object. Labels, images and animators register
 * with the scene's UiSystem when enabled and leave it when disabled; its frame step advances their
 * fades and tweens. Clicks also enter through UiSystem, which ends a text edit, presses a button
 * or focuses a field, using the same rectangles and its own screen size.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace engine {

void ScreenRect::describe(Fields<ScreenRect>& f) {
    f.field("anchor", &ScreenRect::anchor)
        .field("pivot", &ScreenRect::pivot)
        .field("offset", &ScreenRect::offset)
        .field("size", &ScreenRect::size)
        .field("stretch", &ScreenRect::stretch)
        .field("order", &ScreenRect::order);
}

float ui_scale(Vec2 screen) {
    // The limits take over below 360 and above 2880 pixels of height, where the layout no longer
    // follows the window.
    return std::clamp(screen.y / 720.0f, 0.5f, 4.0f);
}

// Resolved afresh on each call by recursing up the parents. The chain stops at the first parent
// without a ScreenRect, and the whole screen stands in for it.
ScreenBox ScreenRect::box(Vec2 screen) const {
    ScreenBox parent{{0, 0}, screen};
    if (SceneObject* p = object().parent())
        if (auto* pr = p->get_component<ScreenRect>()) parent = pr->box(screen);
    Vec2 anim_offset{0, 0};
    Vec2 anim_scale{1, 1};
    const float s = ui_scale(screen);
    if (auto* a = object().get_component<Animator>()) {
        anim_offset = Vec2(a->offset()) * s;
        anim_scale = Vec2(a->scale());
    }
    // A stretched rectangle also ignores its own offset and the animated scale; only the animated
    // offset moves it.
    if (stretch) {
        ScreenBox b = parent;
        b.min += anim_offset;
        b.max += anim_offset;
        return b;
    }
    Vec2 psize = parent.max - parent.min;
    Vec2 at =
        parent.min + Vec2(anchor.x * psize.x, anchor.y * psize.y) + Vec2(offset) * s + anim_offset;
    Vec2 sz = Vec2(size.x * anim_scale.x, size.y * anim_scale.y) * s;
    // With the defaults on a 1280 by 720 screen, at is (640, 360) and the size 100 by 30, so the
    // box runs from (590, 345) to (690, 375). Because the pivot is taken from the scaled size, an
    // animated scale grows or shrinks the box around its pivot point.
    Vec2 min = at - Vec2(pivot.x * sz.x, pivot.y * sz.y);
    return {min, min + sz};
}

void UiElement::set_alpha(float a) {
    alpha_ = a;
    // Zero marks that no fade is running, so a fade under way cannot overwrite the alpha just set.
    fade_time_ = 0;
}

void UiElement::cross_fade_alpha(float target, float seconds, bool ignore_time_scale) {
    if (seconds <= 0) {
        alpha_ = target;
        fade_time_ = 0;
        return;
    }
    // Starting from the current alpha lets a new fade replace a running one without a jump.
    fade_from_ = alpha_;
    fade_to_ = target;
    fade_time_ = seconds;
    fade_elapsed_ = 0;
    fade_real_ = ignore_time_scale;
}

void UiElement::update_fade(float game_dt, float real_dt) {
    if (fade_time_ <= 0) return;
    fade_elapsed_ += fade_real_ ? real_dt : game_dt;
    // Capped so that a long frame cannot overshoot the target. A fade from 1 to 0 over 2 seconds
    // stands at 0.75 after half a second.
    float t = std::min(fade_elapsed_ / fade_time_, 1.0f);
    alpha_ = fade_from_ + (fade_to_ - fade_from_) * t;
    if (t >= 1.0f) fade_time_ = 0;
}

// Walks from this object up to the root, so an animator on a panel fades everything drawn below it
// as well.
float UiElement::shown_alpha(float colour_alpha) const {
    float a = alpha_ * colour_alpha;
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* an = o->get_component<Animator>()) a *= an->alpha();
    return a;
}

void UiElement::on_enable() {
    // The system keeps plain pointers, so on_disable() must take this one out again before the
    // element goes away.
    scene().system<UiSystem>().add(this);
}
void UiElement::on_disable() {
    scene().system<UiSystem>().remove(this);
}

void Label::describe(Fields<Label>& f) {
    f.field("text", &Label::text)
        .field("color", &Label::color)
        .field("font_size", &Label::font_size)
        .field("align", &Label::align)
        .field("shadow", &Label::shadow);
}

void Image::describe(Fields<Image>& f) {
    f.field("color", &Image::color)
        .field("texture", &Image::texture)
        .field("desaturate", &Image::desaturate);
}

void Image::on_create() {
    if (texture.empty()) return;
    // The file is looked up once here; assigning another name to texture later leaves
    // texture_file_ as it was.
    texture_file_ = engine().content().image_file(texture);
    if (texture_file_.empty())
        engine().warn("Image on \"" + object().name() + "\": no picture content/images/" + texture +
                      ".png; drawing its colour");
}

void Button::describe(Fields<Button>& f) {
    f.field("onClick", &Button::onClick);
}

// The target and its component are looked up at each press, so a target that has gone makes the
// press return false. The click sound plays only after an operation was called.
bool Button::press() {
    if (!is_live() || !onClick) return false;
    SceneObject* target = onClick.target.get();
    if (!target) return false;
    Component* c = target->get_component(*onClick.type);
    if (!c) return false;
    onClick.call->call(*c);
    engine().audio().play_hud(kClickClip, 1.0f);
    return true;
}

void InputField::describe(Fields<InputField>& f) {
    f.field("text", &InputField::text)
        .field("character_limit", &InputField::character_limit)
        .field("text_label", &InputField::text_label)
        .field("placeholder_label", &InputField::placeholder_label);
}

namespace {
std::size_t utf8_length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

// Takes the input one character at a time, reading its byte length from the lead byte, so that
// neither the limit nor a cut-off end splits a character. With a limit of 16 and 15 characters
// held, typing "ab" adds only the "a".
void InputField::type(const std::string& utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t len = 1;
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        if (i + len > utf8.size()) break;  // a broken tail is dropped
        // A limit of zero or less means no limit.
        if (character_limit > 0 && utf8_length(text) >= static_cast<std::size_t>(character_limit))
            break;
        // Control characters such as tab and newline are skipped without ending the loop.
        if (c >= 0x20 || c >= 0x80) text.append(utf8, i, len);
        i += len;
    }
    show();
}

void InputField::backspace() {
    if (text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so the whole last character goes and
    // the text stays valid UTF-8.
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
    show();
}

void InputField::end_edit() {
    // Focus is dropped before the listeners run, so they already see the field as no longer
    // edited.
    focused_ = false;
    show();
    for (auto& l : listeners_) l(text);
}

// Must follow every change of text made here, since the label holds its own copy. Either label may
// be absent.
void InputField::show() {
    if (SceneObject* o = text_label.get())
        if (auto* l = o->get_component<Label>()) l->set_text(text);
    if (SceneObject* o = placeholder_label.get()) o->set_active(text.empty());
}

void Animator::describe(Fields<Animator>& f) {
    f.field("state", &Animator::state).animation_state();
}

void Animator::play(const std::string& state) {
    // A one-shot that has ended has cleared playing_, so asking for it again falls through to
    // restart().
    if (playing_ && state == state_) {
        remember(state);
        return;
    }
    restart(state);
}

void Animator::restart(const std::string& state) {
    state_ = state;
    remember(state);
    anim_ = engine().content().animation(state);
    time_ = 0;
    // Without an animation nothing plays, though current_state() still reports the name asked for.
    playing_ = anim_ != nullptr;
    // The rest pose is taken once, before the first tween moves the object. Later states are laid
    // over that same pose, so offsets do not pile up from one state to the next.
    if (!has_rest_) {
        rest_position_ = object().local_position();
        rest_scale_ = object().local_scale();
        rest_rotation_ = object().local_rotation();
        has_rest_ = true;
    }
    // Applies the values at time zero now, so the object does not show its old pose until the next
    // frame.
    update(0);
}

void Animator::update(float dt) {
    if (!playing_ || !anim_) return;
    time_ += dt;
    const bool loops = anim_->loop && anim_->length > 0;
    // A looping state carries the time past its end into the next round.
    if (loops && time_ >= anim_->length) time_ = std::fmod(time_, anim_->length);
    bool hud = object().get_component<ScreenRect>() != nullptr;
    Vec3 pos_offset{0}, rot_offset{0};
    Vec3 scale{1};
    bool moved = false, scaled = false, turned = false, faded = false;
    // The last tween not skipped wins, so tweens of one property must be listed in order of delay.
    // With position tweens delayed 0 and 1, the second is skipped at time 0.5 and overwrites the
    // first from time 1.
    for (const Tween& t : anim_->tweens) {
        // A later tween of a property takes over once its delay has come; the
        // first one of each property holds its start until then.
        const bool& done = t.property == Tween::Property::Position   ? moved
                           : t.property == Tween::Property::Scale    ? scaled
                           : t.property == Tween::Property::Rotation ? turned
                                                                     : faded;
        if (done && time_ < t.delay) continue;
        // A tween without duration jumps to its end at its delay, which also avoids dividing by
        // zero.
        float u = t.duration > 0 ? std::clamp((time_ - t.delay) / t.duration, 0.0f, 1.0f)
                                 : (time_ >= t.delay ? 1.0f : 0.0f);
        // At a quarter of the way, u = 0.25 gives e = 0.156.
        float e = u * u * (3 - 2 * u);  // ease in and out
        switch (t.property) {
            case Tween::Property::Position:
                pos_offset = t.from + (t.to - t.from) * e;
                moved = true;
                break;
            case Tween::Property::Scale:
                scale = t.from + (t.to - t.from) * e;
                scaled = true;
                break;
            case Tween::Property::Rotation:
                rot_offset = t.from + (t.to - t.from) * e;
                turned = true;
                break;
            case Tween::Property::Alpha:
                alpha_ = t.from_alpha + (t.to_alpha - t.from_alpha) * e;
                faded = true;
                break;
        }
    }
    // A HUD object's transform is left alone: the values are stored for ScreenRect::box() to read.
    // World objects are moved directly, relative to the rest pose.
    if (hud) {
        if (moved) offset_ = pos_offset;
        if (scaled) scale_ = scale;
    } else {
        // One pose change where both move: each marks the whole tree below.
        if (moved && turned)
            object().set_local_pose(rest_position_ + pos_offset,
                                    rest_rotation_ * euler_degrees(rot_offset));
        else if (moved)
            object().set_local_position(rest_position_ + pos_offset);
        else if (turned)
            object().set_local_rotation(rest_rotation_ * euler_degrees(rot_offset));
        if (scaled) object().set_local_scale(rest_scale_ * scale);
    }
    // Checked after the values are applied, so a one-shot has taken its final values before it
    // stops.
    if (!loops && time_ >= anim_->length) playing_ = false;
}

void Animator::remember(const std::string& state) {
    // Trimmed in halves, so asking stays cheap and the record bounded.
    if (history_.size() >= 2 * kHistoryKept)
        history_.erase(history_.begin(),
                       history_.begin() + static_cast<std::ptrdiff_t>(kHistoryKept));
    history_.push_back(state);
}

void Animator::on_enable() {
    scene().system<UiSystem>().add(this);
    // An empty state_ means nothing has been asked for yet, so switching the object off and on
    // does not replay the starting state.
    if (!state.empty() && state_.empty()) play(state);
}
void Animator::on_disable() {
    scene().system<UiSystem>().remove(this);
}

void UiSystem::frame(float dt) {
    float real = static_cast<float>(scene_.engine().clock().real_dt);
    // Fades receive both clocks and pick one by their own flag; tweens advance by dt alone.
    for (std::size_t i = 0; i < elements_.size(); ++i) elements_[i]->update_fade(dt, real);
    for (std::size_t i = 0; i < animators_.size(); ++i) animators_[i]->update(dt);
}

void UiSystem::add(UiElement* e) {
    // A second entry would advance the same element twice in a frame.
    if (std::find(elements_.begin(), elements_.end(), e) == elements_.end()) elements_.push_back(e);
}
void UiSystem::remove(UiElement* e) {
    elements_.erase(std::remove(elements_.begin(), elements_.end(), e), elements_.end());
}
void UiSystem::add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
        animators_.push_back(a);
}
void UiSystem::remove(Animator* a) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}

bool UiSystem::editing_text() const {
    SceneObject* o = editing_.get();
    auto* f = o ? o->get_component<InputField>() : nullptr;
    // editing_ is not cleared when an edit ends, so the field's own focus flag decides.
    return f && f->focused() && f->is_live();
}

// Works in two passes, so an edit's listeners have run before a button acts on the same click.
// Also returns true when the click focuses a field.
bool UiSystem::click(Vec2 point) {
    auto objs = scene_.all_objects();
    // A click anywhere but on the field being edited ends that edit.
    for (SceneObject* o : objs) {
        auto* f = o->get_component<InputField>();
        auto* r = o->get_component<ScreenRect>();
        if (f && f->focused() && !(r && r->box(screen).contains(point))) f->end_edit();
    }
    // Later objects draw on top, so they get the click first.
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        SceneObject* o = *it;
        if (!o->active_in_scene()) continue;
        auto* b = o->get_component<Button>();
        auto* r = o->get_component<ScreenRect>();
        // The topmost live button under the point settles the click: if its press does nothing,
        // the result is false and objects beneath are not tried. On an object with both, the
        // button goes before the field.
        if (b && r && b->is_live() && r->box(screen).contains(point)) return b->press();
        if (auto* f = o->get_component<InputField>();
            f && r && f->is_live() && r->box(screen).contains(point)) {
            f->focus();
            editing_ = ObjectHandle(o);
            return true;
        }
    }
    return false;
}

void register_ui_components(ComponentRegistry& r) {
    r.add<ScreenRect>();
    r.add<Label>();
    r.add<Image>();
    r.add<Button>();
    r.add<InputField>();
    r.add<Animator>();
}

}  // namespace engine
