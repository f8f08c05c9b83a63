// The game's content directory: project settings, materials, animation
// states, sound recipes, templates and scenes, loaded from JSON and checked
// against the component registry. Every error names the file and the JSON
// pointer of the offending value.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/content/compiled.h"
#include "platform/render/font_file.h"
#include "platform/render/render_frame.h"

namespace engine {

class ComponentRegistry;
class Host;

struct ProjectSettings {
    std::array<std::string, 32> layer_names;
    std::array<std::uint32_t, 32> collides_with;  // bit j of [i]: layer i collides with layer j
    float physics_step = 0.02f;
    Vec3 gravity{0, -9.81f, 0};
    std::string start_scene = "Menu";
    std::map<std::string, std::string> links;  // web addresses by setting name
    // The HUD fonts to try in order: "fonts" (paths from the content folder,
    // or absolute), then the game's default list.
    std::vector<FontChoice> fonts = default_fonts();
    int layer_named(const std::string& name) const;  // -1 if none
};

// One animated property of an animation state.
struct Tween {
    enum class Property { Position, Scale, Alpha, Rotation } property = Property::Position;
    Vec3 from{0}, to{0};  // position offset, scale, or Euler degrees
    float from_alpha = 1, to_alpha = 1;
    float delay = 0, duration = 0.25f;
    bool relative = true;  // position/rotation are offsets from where the object rests
};

struct AnimationState {
    std::string name;
    std::vector<Tween> tweens;
    float length = 0;   // longest delay + duration
    bool loop = false;  // repeats every `length` seconds; else holds its end
};

// Errors of one load, each "FILE:POINTER: message", or "FILE: message" for
// the file as a whole.
struct ContentErrors {
    std::vector<std::string> lines;
    void add(const std::string& file, const std::string& pointer, const std::string& what) {
        line(file + (pointer.empty() ? "" : ":" + pointer) + ": " + what);
    }
    // Adds a whole line, made printable: names and keys quoted from a file
    // may hold line breaks or bytes that are not text.
    void line(const std::string& text);
    bool empty() const { return lines.empty(); }
};

class Content {
  public:
    // `dir` holds project.json, the materials, animation states and sounds
    // (materials.json and materials/*.json, and so on), scenes/ and templates/.
    // Missing optional files give defaults. Files are read and folders listed
    // through `host` (null: the standard library's); messages name the files
    // under `shown` ("content/scenes/LEVEL1.json"), the folder as the player
    // gave it.
    Content(std::string dir, const ComponentRegistry& registry, const Host* host = nullptr,
            std::string shown = "content");
    // Further folders searched for scenes/ and templates/ after `dir` (test
    // fixtures); the shared files always come from `dir`.
    void add_overlay(std::string dir) { overlays_.push_back(std::move(dir)); }
    ~Content();

    // Loads the shared files; errors are kept in base_errors().
    bool load_base();
    const ContentErrors& base_errors() const { return base_errors_; }

    // A compiled scene, or nullptr with its errors (all of them, not only the
    // first). Compiled scenes and templates are cached.
    const SceneDef* scene(const std::string& name, ContentErrors& errors);
    const ObjectDef* template_def(const std::string& name, ContentErrors& errors);
    bool has_scene(const std::string& name) const;
    // How messages name a template's file ("content/templates/House.json"); "" when there is none.
    std::string template_file(const std::string& name) const;

    // A designer's edits to a scene held in memory (the level editor's), used
    // instead of its scenes/NAME.edits.json when the scene next compiles.
    void set_scene_edits(const std::string& name, nlohmann::json layer);
    // The edits layer of a scene as the loader finds it: the one set in
    // memory, else the file beside the scene; null when there is none.
    nlohmann::json scene_edits(const std::string& name, ContentErrors& errors) const;
    // A scene's own JSON as its file holds it, without its edits; `path` gets
    // the file's path on disk (where its edits layer is written beside it).
    bool scene_json(const std::string& name, nlohmann::json& out, ContentErrors& errors,
                    std::string* path = nullptr) const;
    // How messages name a scene's edits layer ("content/scenes/LEVEL1.edits.json").
    std::string scene_edits_file(const std::string& name) const;

    std::vector<std::string> scene_names() const;     // scenes/*.json, edits layers aside
    std::vector<std::string> template_names() const;  // templates/*.json

    const ProjectSettings& project() const { return project_; }
    const std::vector<MaterialDesc>& materials() const { return materials_; }
    int material_index(const std::string& name) const;  // -1 if unknown
    const AnimationState* animation(const std::string& name) const;
    const std::vector<SoundRecipe>& sounds() const { return sounds_; }
    bool has_clip(const std::string& name) const;
    const std::string& dir() const { return dir_; }
    // The folder as messages name it ("content", or the --content path).
    const std::string& shown_dir() const { return shown_; }
    const Host& host() const { return *host_; }
    // The file of a picture under images/ (NAME.png, here or in an overlay);
    // empty when there is none or the name would leave the folder.
    std::string image_file(const std::string& name) const;
    const ComponentRegistry& registry() const { return *registry_; }

    // Compiles a scene or a template from JSON text directly (tests and
    // tools); nothing is cached.
    std::unique_ptr<SceneDef> compile_scene_text(const std::string& text, const std::string& file,
                                                 ContentErrors& errors);
    std::unique_ptr<ObjectDef> compile_template_text(const std::string& text,
                                                     const std::string& file,
                                                     ContentErrors& errors);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string find_file(const std::string& sub, const std::string& name, std::string& shown,
                          const char* extension = ".json") const;
    std::string dir_;
    std::string shown_;
    const Host* host_;
    std::vector<std::string> overlays_;
    std::map<std::string, nlohmann::json> scene_edits_;
    const ComponentRegistry* registry_;
    ContentErrors base_errors_;
    ProjectSettings project_;
    std::vector<MaterialDesc> materials_;
    std::map<std::string, AnimationState> animations_;
    std::vector<SoundRecipe> sounds_;
    friend struct ContentCompiler;
};

}  // namespace engine
