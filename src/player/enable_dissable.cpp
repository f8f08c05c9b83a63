#include "player/enable_dissable.h"

#include <string>

#include "platform/scene_object.h"

void EnableDissable::describe(engine::Fields<EnableDissable>& f) {
    f.field("Cam1", &EnableDissable::Cam1)
        .field("Cam2", &EnableDissable::Cam2)
        .field("Cam3", &EnableDissable::Cam3)
        .field("Cav1", &EnableDissable::Cav1)
        .field("Cav2", &EnableDissable::Cav2)
        .field("Cav3", &EnableDissable::Cav3)
        .field("Clouds", &EnableDissable::Clouds)
        .operation("TopView", &EnableDissable::TopView)
        .operation("SideView", &EnableDissable::SideView)
        .operation("CamRotate", &EnableDissable::CamRotate)
        .looks_up(std::string(kClouds), engine::Need::EveryLevel);
}

void EnableDissable::on_start() {
    // The level opens in the top view.
    set_active(Cam1, true);
    set_active(Cav1, true);
    for (const engine::ObjectHandle* o : {&Cam2, &Cav2, &Cam3, &Cav3}) set_active(*o, false);
    engine::SceneObject* clouds = find("TornadoUPPERclouds (2)");
    Clouds = clouds ? clouds->handle() : engine::ObjectHandle{};
    DisableClouds();
}

// The clouds show for the first second, then go whatever view is shown by
// then, so a side view chosen in that second loses them until it is chosen again.
engine::Routine EnableDissable::DisableClouds() {
    co_await engine::wait_seconds(1);
    set_active(Clouds, false);
}

void EnableDissable::show(bool top, bool side, bool rotating, bool clouds) {
    set_active(Cam1, top);
    set_active(Cam2, side);
    set_active(Cav1, top);
    set_active(Cav2, side);
    set_active(Cam3, rotating);
    set_active(Cav3, rotating);
    set_active(Clouds, clouds);
}

void EnableDissable::TopView() {
    show(true, false, false, false);
}
void EnableDissable::SideView() {
    show(false, true, false, true);
}
void EnableDissable::CamRotate() {
    show(false, false, true, true);
}

TORNADO_REGISTER_COMPONENT(EnableDissable);
