// Dresses buildings, cars and fuel tanks as damaged when a weapon effect
// reaches them, without breaking them.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"

class MaterialChange : public engine::Component {
  public:
    static constexpr std::string_view kType = "MaterialChange";
    bool fueltank = false;
    bool car = false;
    bool Building = false;
    engine::MaterialRef mytexture;          // cars and fuel tanks
    engine::MaterialRef mytexturebuilding;  // buildings
    static void describe(engine::Fields<MaterialChange>& f);

    void on_trigger_begin(engine::SceneObject& other) override;
    void on_collision_begin(engine::SceneObject& other) override;

  private:
    void dress(engine::MaterialRef m);
};
