// The menu's settings panel: sound volume, fullscreen and render quality,
// each a row of buttons that change it. A change is stored at once under
// "Volume", "Fullscreen" and "Quality" (platform/settings.h), and the window
// applies what the store holds; the labels show the stored values.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class SettingsPanel : public engine::Component {
  public:
    static constexpr std::string_view kType = "SettingsPanel";

    engine::ObjectHandle VolumeText;      // label: "80%"
    engine::ObjectHandle FullscreenText;  // label: "On" or "Off"
    engine::ObjectHandle QualityText;     // label: "Low", "Medium" or "High"

    static void describe(engine::Fields<SettingsPanel>& f);

    void on_start() override;
    // The store can change under the panel (F11 toggles fullscreen), so the
    // labels follow it each frame.
    void on_frame(float dt) override;

    void VolumeUp();
    void VolumeDown();
    void FullscreenToggle();
    void QualityUp();
    void QualityDown();

  private:
    void show();
    void step_volume(int tenths);
    void step_quality(int by);
};
