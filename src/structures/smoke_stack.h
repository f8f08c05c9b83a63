// Collapses a smoke stack as it comes into being: sparks and bare bars show,
// two cable pieces drop, the smoke stops; remains in the sea are cleared.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"
#include "platform/render/render_components.h"

class SmokeStack : public engine::Component {
  public:
    static constexpr std::string_view kType = "SmokeStack";
    engine::ComponentRef<engine::ParticleEmitter> emit;  // the smoke
    engine::ObjectHandle rope;                           // cable pieces, held still until they drop
    engine::ObjectHandle rope2;
    engine::ObjectHandle sparks;   // on at once
    engine::ObjectHandle sparks2;  // on when the cables are cleared
    engine::ObjectHandle Reebar;   // bare reinforcing bars, on at once
    static void describe(engine::Fields<SmokeStack>& f);

    void on_start() override;
    void on_trigger_begin(engine::SceneObject& other) override;

  private:
    engine::Routine EnableFall();
    void Detachparticals();
    void drop(const engine::ObjectHandle& piece);

    bool onoff = true;   // guards the clearing in the sea
    bool onoff2 = true;  // guards the collapse
};
