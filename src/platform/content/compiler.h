// The content compiler: turns one file (a scene or a template) into object
// descriptions, checking every value against the component registry; a file
// with errors yields no description. Private to the content loader; its parts
// live in compiler.cpp (objects, components, overrides, scenes),
// field_values.cpp (one designer field of each kind) and references.cpp
// (object paths resolved once the file's tree is built).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/content/readers.h"

namespace engine {

// Objects nest at most this deep in a scene or template, template copies'
// contents counted; deeper files are turned down, so nothing that walks the
// tree (compiling, building the scene) can run out of stack.
inline constexpr int kMaxObjectDepth = 64;
// Templates placing templates placing templates...: at most this many at once.
inline constexpr std::size_t kMaxTemplateNesting = 16;

struct Content::Impl {
    std::map<std::string, std::unique_ptr<ObjectDef>> templates;
    std::map<std::string, std::vector<std::string>> template_errors;
    std::set<std::string> templates_in_progress;
    std::vector<std::string> template_chain;  // the ones in progress, outermost first
    // Where each of template_chain is named ("FILE:POINTER"), in the file of
    // the one before it (the first: where the load began).
    std::vector<std::string> chain_places;
    std::map<std::string, std::unique_ptr<SceneDef>> scenes;
};

// Compiles one file (a scene or a template).
struct ContentCompiler {
    using json = nlohmann::json;
    using JsonPlace = content_detail::JsonPlace;

    Content& content;
    std::string file;
    ContentErrors& errors;
    bool scene_scope;            // references start at the top level (scene) or the root (template)
    bool too_deep_told = false;  // the depth limit is reported once per file

    // References waiting for the whole file to be built.
    struct Pending {
        IndexPath* target;  // filled in place; valid because the tree is finished by then
        std::string text;
        std::string pointer;
        std::string need_component;
        std::string need_operation;
    };

    void error(const std::string& pointer, const std::string& what) {
        errors.add(file, pointer, what);
    }
    void error(const content_detail::JsonPlace& place, const std::string& what) {
        error(place.pointer(), what);
    }

    // --- objects (compiler.cpp) ----------------------------------------------

    bool compile_object(const json& j, const JsonPlace& p, ObjectDef& out,
                        std::vector<std::uint32_t>& path);
    bool compile_overrides(const json& j, const JsonPlace& p, ObjectDef& root);
    bool compile_component(const json& j, const JsonPlace& p, ComponentDef& out);
    bool compile_fields(const json& j, const JsonPlace& p, ComponentDef& out);

    // --- values (field_values.cpp) -------------------------------------------

    bool path_value(const json& j, const JsonPlace& p, IndexPath& out, const char* what);
    bool template_value(const json& j, const JsonPlace& p, TemplateRef& out);
    bool compile_value(const FieldInfo& f, const json& j, const JsonPlace& p, FieldData& out);

    // --- references (references.cpp) ----------------------------------------

    static void rebase(ObjectDef& def, const std::vector<std::uint32_t>& prefix);
    static int tree_depth(const ObjectDef& def);  // 1 for an object without children
    void resolve_tree(ObjectDef& def, std::vector<std::uint32_t>& path,
                      const std::vector<ObjectDef>* top, ObjectDef* root);
    void resolve(IndexPath& ip, const std::vector<ObjectDef>* top, ObjectDef* root,
                 const std::string& need_operation = "");
    void finish_scene(SceneDef& scene);
    void finish_template(ObjectDef& root);
};

}  // namespace engine
