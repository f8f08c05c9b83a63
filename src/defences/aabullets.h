// An anti-aircraft shell: lives 2 s and brings an explosion into being at
// every collision, without being stopped by it.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"

class AAbullets : public engine::Component {
  public:
    static constexpr std::string_view kType = "AAbullets";
    engine::TemplateRef Explosion;  // brought into being at each hit
    static void describe(engine::Fields<AAbullets>& f);

    void on_start() override;
    void on_collision_begin(engine::SceneObject& other) override;
};
