// Reloading the content while a scene runs (F5 in the window): everything is
// read and compiled into a fresh content cache first, and only a clean one
// replaces the old, so a half-edited file never ends the game.
#include <memory>

#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace engine {

std::vector<std::string> Engine::reload_content() {
    const std::string name = scene_ ? scene_->name() : "";
    auto fresh = std::make_unique<Content>(config_.content_dir, *config_.components,
                                           config_.host.get(), config_.content_shown);
    for (const std::string& o : config_.overlay_dirs) fresh->add_overlay(o);
    std::vector<std::string> errors;
    if (!fresh->load_base()) errors = fresh->base_errors().lines;
    const SceneDef* def = nullptr;
    if (errors.empty() && !name.empty()) {
        ContentErrors e;
        def = fresh->scene(name, e);
        if (!def) {
            errors = e.lines;
            if (errors.empty()) errors.push_back("scene \"" + name + "\" is gone from the content");
        }
    }
    if (!errors.empty()) {
        warn("content not reloaded; \"" + name + "\" goes on as it was:");
        for (const std::string& l : errors) warn(l);
        return errors;
    }
    // The running scene holds what the old content compiled: it ends first.
    scene_.reset();
    content_ = std::move(fresh);
    clock_.step_length = content_->project().physics_step;
    for (auto& s : content_->sounds()) audio_->add_clip(s);
    has_pending_load_ = false;
    if (def) load_scene_def(*def);
    log("content reloaded" + (name.empty() ? std::string() : "; \"" + name + "\" started anew"));
    return {};
}

}  // namespace engine
