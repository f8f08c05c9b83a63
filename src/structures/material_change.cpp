#include "structures/material_change.h"

#include "platform/render/render_components.h"
#include "platform/scene_object.h"

void MaterialChange::describe(engine::Fields<MaterialChange>& f) {
    f.field("fueltank", &MaterialChange::fueltank)
        .field("car", &MaterialChange::car)
        .field("Building", &MaterialChange::Building)
        .field("mytexture", &MaterialChange::mytexture)
        .field("mytexturebuilding", &MaterialChange::mytexturebuilding)
        .tests_tag("Nukedamage")
        .tests_tag("AAplane");
}

// No latch: a repeated contact sets the same material again. The car step
// comes last, so a building that is also a car ends with the car's look.
void MaterialChange::on_trigger_begin(engine::SceneObject& other) {
    if (!other.has_tag("Nukedamage")) return;
    if (Building) dress(mytexturebuilding);
    if (car) dress(mytexture);
}

void MaterialChange::on_collision_begin(engine::SceneObject& other) {
    if (!other.has_tag("AAplane")) return;
    if (car) dress(mytexture);
    if (fueltank) dress(mytexture);
}

void MaterialChange::dress(engine::MaterialRef m) {
    if (!m) return;
    if (auto* r = object().get_component<engine::MeshRenderer>()) r->set_material(m);
}

TORNADO_REGISTER_COMPONENT(MaterialChange);
