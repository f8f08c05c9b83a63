// Removes a thing that sinks onto the sea's solid body, the object named "Ocean".
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class DestroyGameOBJ : public engine::Component {
  public:
    static constexpr std::string_view kType = "DestroyGameOBJ";
    static void describe(engine::Fields<DestroyGameOBJ>& f);

    void on_collision_begin(engine::SceneObject& other) override;
};
