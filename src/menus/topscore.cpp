#include "menus/topscore.h"

#include "mission/mission_text.h"
#include "platform/prefs.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

void TOPSCORE::describe(engine::Fields<TOPSCORE>&) {}

void TOPSCORE::on_start() {
    engine::PrefStore& store = prefs();
    // The run is shown and compared with one second added.
    score = store.get_float("Fastesttime") + 1;
    std::string text;
    // The first finished run ever is told by the record's key being there,
    // not by its value.
    if (!store.has_key("HighScore1")) {
        store.set_float("HighScore1", score);
        highScore = score;
        store.set_string("Winner1", store.get_string("Winner"));
        text = "Fastest Time: " + store.get_string("Winner1") + space + mission::clock_text(score) +
               "\n";
    } else {
        highScore = store.get_float("HighScore1");
        // A tie keeps the old record.
        if (highScore > score) {
            store.set_float("HighScore1", score);
            highScore = score;
            store.set_string("Winner1", store.get_string("Winner"));
        }
        text = "Fastest Time: " + store.get_string("Winner1") + space +
               mission::clock_text(highScore) + "\nYour Time: " + store.get_string("Player name") +
               space + mission::clock_text(score);
    }
    if (auto* label = object().get_component<engine::Label>()) label->set_text(text);
}

TORNADO_REGISTER_COMPONENT(TOPSCORE);
