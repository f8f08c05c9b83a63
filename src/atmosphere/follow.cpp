#include "atmosphere/follow.h"

#include "platform/scene_object.h"

void Follow::describe(engine::Fields<Follow>& f) {
    f.field("Target", &Follow::Target).field("Offset", &Follow::Offset);
}

void Follow::on_start() {
    keep_up();
}
// In every step as well as each frame, so what reads its place in a step
// (a strike brought into being there) finds it where the target is.
void Follow::on_step(float) {
    keep_up();
}
void Follow::on_frame(float) {
    keep_up();
}

void Follow::keep_up() {
    if (const engine::SceneObject* t = Target.get()) object().set_position(t->position() + Offset);
}

TORNADO_REGISTER_COMPONENT(Follow);
