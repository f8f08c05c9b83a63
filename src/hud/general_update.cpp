/*
 * Entering the volume writes a message for each set flag on the shared drop-down label and slides
 * the panel down, while delayed routines roll it up again or load the menu. The panel and label
 * are looked up by name at the start, so that lookup must come before the first entry. The flags
 * are tested in a fixed order within one call, and removal of the volume is scheduled before them.
 */
#include "hud/general_update.h"

#include "hud/panel_slide.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

namespace {

// The messages of the ordinary flags, in the order they are tested; the
// far-away and turn-back messages come between level12C and Farm1.
struct Message {
    // A pointer to member lets one loop test the flags of whichever volume was entered, so a new
    // plain message needs just a flag and a table row.
    bool GeneralUpdate::*flag;
    const char* text;
};
constexpr Message kBeforeFarAway[] = {
    {&GeneralUpdate::MainlevelA, "顺河而下"},
    {&GeneralUpdate::MainlevelB, "好吧，对豪华轿车发动空袭"},
    {&GeneralUpdate::level1A, "拆掉这幢房子"},
    {&GeneralUpdate::level1B, "干得漂亮"},
    {&GeneralUpdate::level2A, "好活"},
    {&GeneralUpdate::level2B, "干得好!"},
    {&GeneralUpdate::level3A, "干得好!"},
    {&GeneralUpdate::level3B, "需要一个EF3完全摧毁一个燃料站"},
    {&GeneralUpdate::level12A, "欢迎来到詹姆斯镇"},
    {&GeneralUpdate::level12B, "欢迎来到克拉伦斯"},
    {&GeneralUpdate::level12C, "欢迎来到这个偏僻的地方"},
};
constexpr const char* kFarAway = "你去了远离城镇的地方";
constexpr const char* kTurnBack = "这边没有城镇，掉头";
constexpr Message kFarms[] = {
    {&GeneralUpdate::Farm1, "欢迎来到福克机场"}, {&GeneralUpdate::Farm2, "艾琳乡村农场"},
    {&GeneralUpdate::Farm3, "唐纳德农场"},       {&GeneralUpdate::Farm4, "山林农场"},
    {&GeneralUpdate::Farm5, "绿地乡村农场"},     {&GeneralUpdate::Farm6, "西崖农家店加油站"},
};

}  // namespace

void GeneralUpdate::describe(engine::Fields<GeneralUpdate>& f) {
    f.loads_scene("MenuTA");  // a far-away place's message leaves the level
    f.field("MainlevelA", &GeneralUpdate::MainlevelA)
        .field("MainlevelB", &GeneralUpdate::MainlevelB)
        .field("MainlevelC", &GeneralUpdate::MainlevelC)
        .field("MainlevelD", &GeneralUpdate::MainlevelD)
        .field("level1A", &GeneralUpdate::level1A)
        .field("level1B", &GeneralUpdate::level1B)
        .field("level2A", &GeneralUpdate::level2A)
        .field("level2B", &GeneralUpdate::level2B)
        .field("level3A", &GeneralUpdate::level3A)
        .field("level3B", &GeneralUpdate::level3B)
        .field("level4A", &GeneralUpdate::level4A)
        .field("level4B", &GeneralUpdate::level4B)
        .field("level12A", &GeneralUpdate::level12A)
        .field("level12B", &GeneralUpdate::level12B)
        .field("level12C", &GeneralUpdate::level12C)
        .field("LevelReset", &GeneralUpdate::LevelReset)
        .field("MIDDLEofnoware", &GeneralUpdate::MIDDLEofnoware)
        .field("Farm1", &GeneralUpdate::Farm1)
        .field("Farm2", &GeneralUpdate::Farm2)
        .field("Farm3", &GeneralUpdate::Farm3)
        .field("Farm4", &GeneralUpdate::Farm4)
        .field("Farm5", &GeneralUpdate::Farm5)
        .field("Farm6", &GeneralUpdate::Farm6)
        .field("onoff1", &GeneralUpdate::onoff1)
        .looks_up("GenText")
        .looks_up("GenralDropDown")
        .tests_tag("SkySpecialforces");
}

void GeneralUpdate::on_start() {
    // This overrides whatever value the scene gave the field, so the turn-back warning starts out
    // armed.
    onoff1 = true;
    if (engine::SceneObject* o = find("GenText")) GeneralText = o->handle();
    if (engine::SceneObject* o = find("GenralDropDown")) GeneralPopDown = o->handle();
}

void GeneralUpdate::on_trigger_begin(engine::SceneObject& other) {
    if (!other.has_tag("SkySpecialforces")) return;
    // Scheduled on every entry; the first entry's time comes first.
    remove(object().handle(), 7.0);
    // Flags don't exclude each other. With level1A and Farm1 both set, both messages are written
    // in the same call, so the label ends up with Farm1's, and two roll-ups are started.
    for (const Message& m : kBeforeFarAway) {
        if (!(this->*m.flag)) continue;
        show(m.text);
        Minimize();
    }
    if (LevelReset) {
        show(kFarAway);
        // The menu load doesn't depend on which message stays visible: a farm flag set as well
        // replaces the text below, but the load still follows.
        MinimizeEnd();
    }
    if (MIDDLEofnoware && onoff1) {
        show(kTurnBack);
        Minimize();
        MinimizeReset();
        // Disarming keeps a second entry, made before the volume is removed, from showing the
        // warning again.
        onoff1 = false;
    }
    for (const Message& m : kFarms) {
        if (!(this->*m.flag)) continue;
        show(m.text);
        Minimize();
    }
}

void GeneralUpdate::show(const char* message) {
    // If the panel already rests at the end of this slide, it stays down and just the text
    // changes. A missing panel or label skips its own half and leaves the other working.
    hud::slide(GeneralPopDown, "GenPopDown");
    if (engine::SceneObject* o = GeneralText.get())
        if (auto* label = o->get_component<engine::Label>()) label->set_text(message);
}

engine::Routine GeneralUpdate::Minimize() {
    // This wait must stay shorter than the 7 s removal delay: entered at 0 s, the volume rolls the
    // panel up at 6 s and goes at 7 s.
    co_await engine::wait_seconds(6);
    hud::slide(GeneralPopDown, "GenPopDown2");
}

engine::Routine GeneralUpdate::MinimizeEnd() {
    // The same limit holds here: the load has to come before the volume's removal.
    co_await engine::wait_seconds(6);
    load_scene("MenuTA");
}

engine::Routine GeneralUpdate::MinimizeReset() {
    // The volume is gone 7 s after the entry, so this never comes to pass.
    co_await engine::wait_seconds(40);
    onoff1 = true;
}

TORNADO_REGISTER_COMPONENT(GeneralUpdate);
