/*
 * Wipes the preferences without a latch, so a value saved meanwhile lasts only until its next
 * frame.
 */
#include "menus/delete_all_prefs.h"

#include "platform/prefs.h"

void DeleteAllPrefs::describe(engine::Fields<DeleteAllPrefs>& f) {
    f.field("Attention", &DeleteAllPrefs::Attention);
}

void DeleteAllPrefs::on_frame(float dt) {
    (void)dt;
    prefs().delete_all();
}

TORNADO_REGISTER_COMPONENT(DeleteAllPrefs);
