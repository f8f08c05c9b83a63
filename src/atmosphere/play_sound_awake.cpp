/*
 * Plays clips from one list at the object's position: on start, on entering tagged triggers, and
 * at random intervals. Start and trigger sounds are routines that wait on Seconds1 and Seconds2,
 * while the repeating sound is counted down in on_step, so stopping the routines does not stop it.
 * Both kinds share Seconds2, which the repeating sound redraws.
 */
#include "atmosphere/play_sound_awake.h"

#include "platform/random.h"
#include "platform/scene_object.h"

void PlaySoundAwake::describe(engine::Fields<PlaySoundAwake>& f) {
    f.field("Seconds1", &PlaySoundAwake::Seconds1)
        .field("Seconds2", &PlaySoundAwake::Seconds2)
        .field("Random1", &PlaySoundAwake::Random1)
        .field("Random2", &PlaySoundAwake::Random2)
        .field("PlayAwakeOne", &PlaySoundAwake::PlayAwakeOne)
        .field("PlayAwakeTwo", &PlaySoundAwake::PlayAwakeTwo)
        .field("DestructionSound", &PlaySoundAwake::DestructionSound)
        .field("TriggerSet", &PlaySoundAwake::TriggerSet)
        .field("HitEachOtherTrig", &PlaySoundAwake::HitEachOtherTrig)
        .field("AnimalTrig", &PlaySoundAwake::AnimalTrig)
        .field("GoHigh", &PlaySoundAwake::GoHigh)
        .field("RandomizeTime", &PlaySoundAwake::RandomizeTime)
        .field("playrandomsounds", &PlaySoundAwake::playrandomsounds)
        .field("Volume", &PlaySoundAwake::Volume)
        .field("Volume2", &PlaySoundAwake::Volume2)
        .field("playsoundclip", &PlaySoundAwake::playsoundclip)
        .field("Timeer", &PlaySoundAwake::Timeer)
        .field("LongStart", &PlaySoundAwake::LongStart)
        .tests_tag("Ground")
        .tests_tag("SkySpecialforces")
        .tests_tag("high");
}

void PlaySoundAwake::on_start() {
    // Drawn first, so that the sounds started below wait the new delays.
    if (RandomizeTime) {
        // The first delay is drawn from 0, not from Random1.
        Seconds1 = random().range_float(0, Random2);
        Seconds2 = random().range_float(Random1, Random2);
    }
    if (PlayAwakeOne) SoundSet1();
    if (PlayAwakeTwo) SoundSet2();
    if (DestructionSound) SoundSet3();
    // Otherwise Timeer keeps its field value; at 0 the first repeating sound comes in the first
    // step.
    if (LongStart) Timeer = Seconds2;
}

void PlaySoundAwake::on_step(float dt) {
    if (!playrandomsounds) return;
    Timeer -= dt;
    // At most one sound a step. The overshoot is dropped: a Timeer of 0.01 after a step of 0.02
    // plays and then waits the full new delay.
    if (Timeer <= 0) {
        play_at(Volume);
        Seconds2 = random().range_float(Random1, Random2);
        Timeer = Seconds2;
    }
}

void PlaySoundAwake::on_trigger_begin(engine::SceneObject& other) {
    if (TriggerSet && onoffsound && other.has_tag("Ground")) {
        SoundSet1();
        onoffsound = false;
    }
    // Not an alternative to the branch above: with both switches on, one landing starts both
    // routines.
    if (HitEachOtherTrig && onoffsound2 && other.has_tag("Ground")) {
        SoundSet2();
        onoffsound2 = false;
    }
    if (AnimalTrig && onoffsound2 && other.has_tag("SkySpecialforces")) {
        AnimalSounds();
        onoffsound2 = false;
    }
    if (GoHigh && onoffsound3 && other.has_tag("high")) {
        SoundSet3();
        onoffsound3 = false;
    }
}

// Each wait reads its delay when it begins, so a Seconds2 redrawn by the
// repeating sound in the meantime applies to the later wait.
engine::Routine PlaySoundAwake::SoundSet1() {
    co_await engine::wait_seconds(Seconds1);
    play_at(Volume);
    // Stops this routine as well, so it has to stay the last statement.
    stop_all_routines();
}

// With Seconds1 at 1 and Seconds2 at 3, the sounds come 1 s and 4 s after the call.
engine::Routine PlaySoundAwake::SoundSet2() {
    co_await engine::wait_seconds(Seconds1);
    play_at(Volume);
    co_await engine::wait_seconds(Seconds2);
    play_at(Volume);
    stop_all_routines();
}

engine::Routine PlaySoundAwake::SoundSet3() {
    play_at(Volume);
    co_await engine::wait_seconds(Seconds2);
    play_at(Volume2);
    stop_all_routines();
}

// Waits Seconds2 twice, so 1.5 puts the cry 3 s after the trigger.
engine::Routine PlaySoundAwake::AnimalSounds() {
    co_await engine::wait_seconds(Seconds2);
    co_await engine::wait_seconds(Seconds2);
    play_at(Volume2);
    stop_all_routines();
}

void PlaySoundAwake::play_at(float volume) {
    // An empty clip list plays nothing.
    play_one_of(playsoundclip, object().position(), volume);
}

TORNADO_REGISTER_COMPONENT(PlaySoundAwake);
