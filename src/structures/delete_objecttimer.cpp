/*
 * Asks once, at start, for its own object's removal, passing timerdel as the delay in seconds.
 */
#include "structures/delete_objecttimer.h"

#include "platform/scene_object.h"

void DeleteObjecttimer::describe(engine::Fields<DeleteObjecttimer>& f) {
    f.field("timerdel", &DeleteObjecttimer::timerdel);
}

void DeleteObjecttimer::on_start() {
    remove(object().handle(), timerdel);
}

TORNADO_REGISTER_COMPONENT(DeleteObjecttimer);
