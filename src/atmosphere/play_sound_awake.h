// Gives a scene object its sounds: a thrown thing landing, an object carried
// up into the vortex, an animal's cry when the tornado reaches it, a broken
// thing's crash as it comes into being, and ambient sounds repeated at random
// intervals. Each sound is one clip of the list, drawn anew, played once
// where the object is.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/refs.h"
#include "platform/registry.h"

class PlaySoundAwake : public engine::Component {
  public:
    static constexpr std::string_view kType = "PlaySoundAwake";
    float Seconds1 = 0;  // first delay
    float Seconds2 = 0;  // second delay; also the current interval of the repeating sound
    float Random1 = 0;   // bounds of the random delays
    float Random2 = 0;
    bool PlayAwakeOne = false;      // SoundSet1 before the first frame
    bool PlayAwakeTwo = false;      // SoundSet2 before the first frame
    bool DestructionSound = false;  // SoundSet3 before the first frame
    bool TriggerSet = false;        // SoundSet1 on landing ("Ground")
    bool HitEachOtherTrig = false;  // SoundSet2 on landing ("Ground")
    bool AnimalTrig = false;        // AnimalSounds when the tornado reaches it
    bool GoHigh = false;            // SoundSet3 in the vortex's high zone
    bool RandomizeTime = false;     // draw Seconds1 and Seconds2 before the first frame
    bool playrandomsounds = false;  // the repeating sound
    float Volume = 0;
    float Volume2 = 0;  // the second destruction sound and the animal's cry
    engine::ClipList playsoundclip;
    float Timeer = 0;        // seconds until the next repeating sound
    bool LongStart = false;  // the first repeating sound waits Seconds2
    static void describe(engine::Fields<PlaySoundAwake>& f);

    void on_start() override;
    void on_step(float dt) override;
    void on_trigger_begin(engine::SceneObject& other) override;

  private:
    // Each ends by stopping every routine of this component: the first to end
    // cuts off the others still waiting.
    engine::Routine SoundSet1();
    engine::Routine SoundSet2();
    engine::Routine SoundSet3();
    engine::Routine AnimalSounds();
    void play_at(float volume);

    // Latches, each fires once and is never set again.
    bool onoffsound = true;  // the landing sound of TriggerSet
    bool onoffsound2 =
        true;  // shared by HitEachOtherTrig and AnimalTrig: only the first of them plays
    bool onoffsound3 = true;  // the high-zone sound
};
