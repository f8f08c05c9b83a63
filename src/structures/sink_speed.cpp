#include "structures/sink_speed.h"

#include "platform/scene_object.h"

void SinkSpeed::describe(engine::Fields<SinkSpeed>& f) {
    f.field("SinkSpeed1", &SinkSpeed::SinkSpeed1);
}

// There is no limit: the wreck sinks faster for as long as it exists.
void SinkSpeed::on_step(float dt) {
    SinkSpeed1 += 0.000001f;
    object().move_own(engine::Vec3(0, -dt * SinkSpeed1, 0));
}

TORNADO_REGISTER_COMPONENT(SinkSpeed);
