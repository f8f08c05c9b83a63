// An object set to make a sound has a clip to play: a PlaySoundAwake with any
// of its sound switches on and an empty clip list stays silent, in a scene or
// in a template (the broken versions, the lightning strikes).
#include <string>

#include "atmosphere/play_sound_awake.h"
#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

const char* const kSwitches[] = {"PlayAwakeOne", "PlayAwakeTwo",     "DestructionSound",
                                 "TriggerSet",   "HitEachOtherTrig", "AnimalTrig",
                                 "GoHigh",       "playrandomsounds"};

// The first switch set on a silent PlaySoundAwake, or null.
const char* silent_switch(const engine::ComponentDef& c) {
    if (!c.type || c.type->name != PlaySoundAwake::kType) return nullptr;
    for (const engine::FieldValue& v : c.values)
        if (v.field && v.field->name == "playsoundclip")
            if (const auto* clips = std::get_if<engine::ClipList>(&v.data);
                clips && !clips->empty())
                return nullptr;
    for (const char* s : kSwitches)
        if (tools::bool_field(c, s)) return s;
    return nullptr;
}

std::string complaint(const char* on) {
    return std::string("PlaySoundAwake has ") + on +
           " on but no clip in playsoundclip: it plays nothing";
}

void check_scene(tools::lint::SceneCheck& s) {
    for (const tools::lint::PlacedComponent& c : s.components())
        if (const char* on = silent_switch(*c.def)) s.report(c.object->where, complaint(on));
}

void walk(tools::lint::TemplateCheck& t, const engine::ObjectDef& o, const std::string& pointer) {
    for (std::size_t i = 0; i < o.components.size(); ++i)
        if (const char* on = silent_switch(o.components[i]))
            t.report(pointer + "/components/" + std::to_string(i), complaint(on));
    for (std::size_t i = 0; i < o.children.size(); ++i)
        walk(t, o.children[i], pointer + "/children/" + std::to_string(i));
}

void check_template(tools::lint::TemplateCheck& t) {
    walk(t, t.root(), "");
}

}  // namespace

TORNADO_LINT_SCENE_RULE("sound clips in scenes", check_scene);
TORNADO_LINT_TEMPLATE_RULE("sound clips in templates", check_template);
