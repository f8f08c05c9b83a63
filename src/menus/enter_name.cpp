#include "menus/enter_name.h"

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene_object.h"

void EnterName::describe(engine::Fields<EnterName>& f) {
    f.field("Playername35", &EnterName::Playername35)
        .looks_up("Placeholder")
        .looks_up("PlayerName");
}

void EnterName::on_start() {
    // The results screen runs at normal speed; the levels run faster.
    engine().clock().time_scale = 1;
    username2 = prefs().get_string("Player name");
    if (engine::InputField* field = Playername35.get())
        field->add_end_edit_listener([h = object().handle()](const std::string&) {
            if (engine::SceneObject* o = h.get())
                if (auto* self = o->get_component<EnterName>()) self->ValueChangeCheck();
        });
}

void EnterName::on_frame(float) {
    // Once a new name is typed this would hold every frame; the store is
    // written only when it holds something else, so a name costs one commit.
    if (username2 != username &&
        !(prefs().has_key("NameStay") && prefs().get_string("NameStay") == username2))
        prefs().set_string("NameStay", username2);
    username = prefs().get_string("Player name");
    if (engine::SceneObject* o = find("Placeholder"))
        if (auto* placeholder = o->get_component<engine::Label>()) {
            placeholder->set_text(username);
            if (username == Blank) placeholder->set_text("Enter Name");
        }
}

void EnterName::ValueChangeCheck() {
    engine::SceneObject* o = find("PlayerName");
    auto* label = o ? o->get_component<engine::Label>() : nullptr;
    if (!label) return;
    prefs().set_string("Player name", label->text);
    prefs().set_string("Winner", label->text);
}

TORNADO_REGISTER_COMPONENT(EnterName);
