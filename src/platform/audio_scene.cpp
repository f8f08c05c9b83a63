/*
 * Decides where the player hears from and which music plays, and passes both to the audio backend
 * once per follow() call. The listener is set again on each call that finds a main camera; the
 * music only when the number of scene loads has changed.
 */
#include "platform/audio_scene.h"

#include "platform/engine.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace engine {

ListenerPose listener_for(const Camera& camera) {
    const SceneObject& cam = camera.object();
    ListenerPose pose{cam.position(), cam.rotation()};
    constexpr float kSteep = 0.7071f;  // sin 45 degrees
    const Vec3 look = pose.rotation * kForward;
    // Looking 60 degrees down gives look.y near -0.87, so the parent's position is used.
    if (const SceneObject* focus = cam.parent(); focus && look.y < -kSteep)
        pose.position = focus->position();
    return pose;
}

std::string music_for(const AudioBackend& audio, const std::string& scene) {
    const std::string own = "music " + scene;
    return audio.has_clip(own) ? own : std::string(kMenuMusicClip);
}

void SceneSound::follow(Engine& engine) {
    Scene* scene = engine.scene();
    if (!scene) return;
    if (engine.scene_loads().size() != loads_seen_) {
        loads_seen_ = engine.scene_loads().size();
        engine.audio().set_music(music_for(engine.audio(), scene->name()));
    }
    if (Camera* cam = main_camera(*scene)) {
        const ListenerPose pose = listener_for(*cam);
        engine.audio().set_listener(pose.position, pose.rotation);
    }
}

}  // namespace engine
