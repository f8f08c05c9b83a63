/*
 * When its object starts, this puts the stored key names into the help text and writes it on the
 * label, if there is one.
 */
#include "hud/key_help.h"

#include "platform/scene_object.h"
#include "platform/ui/ui.h"

TORNADO_REGISTER_COMPONENT(KeyHelp);

void KeyHelp::describe(engine::Fields<KeyHelp>& f) {
    f.field("Text", &KeyHelp::Text);
}

std::string KeyHelp::fill(const std::string& text, const engine::KeyBindings& keys) {
    // The marks must stand in the same order as the names in KeyBindings, since one index serves
    // both.
    static const char* const marks[engine::kBoundKeys] = {"{forward}", "{back}", "{left}",
                                                          "{right}", "{pause}"};
    std::string out = text;
    for (int k = 0; k < engine::kBoundKeys; ++k) {
        const std::string mark = marks[k];
        // The search resumes after the inserted name: "{left}" found at 4 and replaced by "A"
        // continues from 5, so a name is never matched against its own mark.
        for (std::size_t at = out.find(mark); at != std::string::npos;
             at = out.find(mark, at + keys.names[k].size()))
            out.replace(at, mark.size(), keys.names[k]);
    }
    return out;
}

void KeyHelp::on_start() {
    if (auto* label = object().get_component<engine::Label>())
        label->set_text(fill(Text, engine::read_settings(prefs()).keys));
}
