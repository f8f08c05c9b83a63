// The menu's settings panel: sound volume, fullscreen, render quality, the
// music's volume and the frame cap, each a row of buttons that change it. A
// change is stored at once under "Volume", "Fullscreen", "Quality",
// "MusicVolume" and "FrameCap" (platform/settings.h), and the window applies
// what the store holds; the labels show the stored values.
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
    engine::ObjectHandle MusicText;       // label: "80%"
    engine::ObjectHandle FrameCapText;    // label: "60" or "Unlimited"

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
    void MusicUp();
    void MusicDown();
    void FrameCapUp();  // 30, 60, 120, unlimited
    void FrameCapDown();

  private:
    void show();
    void step_volume(int tenths);
    void step_quality(int by);
    void step_frame_cap(int by);
};
