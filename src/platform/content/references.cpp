// References between the objects of one file: object paths such as
// "Tornado/EXPLODE" resolved to child indices (IndexPath) once the file's tree
// is built, and template copies' references moved to where the copy sits.
#include <algorithm>
#include <sstream>

#include "platform/content/compiler.h"
#include "platform/registry.h"

namespace engine {

// Rebases every resolved reference of a template copy placed at `prefix`.
void ContentCompiler::rebase(ObjectDef& def, const std::vector<std::uint32_t>& prefix) {
    // Steps inside a template count from the template's root, so the copy's own position goes in
    // front: with prefix {2, 1}, steps {0} become {2, 1, 0}. A second call would add the prefix
    // again, so a copy is rebased once per move. Unresolved references have no steps to move and
    // are skipped.
    auto fix = [&](IndexPath& ip) {
        if (!ip.set) return;
        ip.steps.insert(ip.steps.begin(), prefix.begin(), prefix.end());
    };
    for (auto& c : def.components)
        for (auto& v : c.values) {
            // References sit in three kinds of value: a single path, a list of paths and the
            // target of a binding. A new kind that holds an IndexPath needs a branch here and in
            // resolve_tree.
            if (auto* ip = std::get_if<IndexPath>(&v.data))
                fix(*ip);
            else if (auto* l = std::get_if<std::vector<IndexPath>>(&v.data))
                for (auto& x : *l) fix(x);
            else if (auto* b = std::get_if<BindingDef>(&v.data))
                fix(b->target);
        }
    // Children get the same prefix, not a longer one, because their steps count from the copy's
    // root and not from the object that holds the reference.
    for (auto& ch : def.children) rebase(ch, prefix);
}

int ContentCompiler::tree_depth(const ObjectDef& def) {
    int deepest = 0;
    // An object without children has depth 1, so a root with one child and one grandchild gives 3.
    for (const ObjectDef& c : def.children) deepest = std::max(deepest, tree_depth(c));
    return deepest + 1;
}

// Walks the finished tree: rebases template copies' references and
// resolves the file's own.
void ContentCompiler::resolve_tree(ObjectDef& def, std::vector<std::uint32_t>& path,
                                   const std::vector<ObjectDef>* top, ObjectDef* root) {
    for (auto& c : def.components)
        for (auto& v : c.values) {
            if (auto* ip = std::get_if<IndexPath>(&v.data))
                resolve(*ip, top, root);
            else if (auto* l = std::get_if<std::vector<IndexPath>>(&v.data))
                for (auto& x : *l) resolve(x, top, root);
            else if (auto* b = std::get_if<BindingDef>(&v.data))
                resolve(b->target, top, root, b->operation);
        }
    for (std::uint32_t i = 0; i < def.children.size(); ++i) {
        path.push_back(i);
        resolve_tree(def.children[i], path, top, root);
        path.pop_back();
    }
}

void ContentCompiler::resolve(IndexPath& ip, const std::vector<ObjectDef>* top, ObjectDef* root,
                              const std::string& need_operation) {
    // A reference that is already set, such as one resolved within its template, keeps its steps;
    // an empty text means nothing is referred to and stays unset without an error.
    if (ip.set || ip.text.empty()) return;
    std::vector<std::string> segs;
    {
        std::stringstream ss(ip.text);
        std::string s;
        while (std::getline(ss, s, '/')) segs.push_back(s);
    }
    const ObjectDef* at = nullptr;
    std::vector<std::uint32_t> steps;
    std::size_t first = 0;
    // Gives the index of the one child with this name, -1 when there is none, or -2 when two share
    // it. The -2 case has reported its error already, so callers return without adding another.
    auto pick = [&](const std::vector<ObjectDef>& list, const std::string& name) -> int {
        int found = -1;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name) {
                if (found >= 0) {
                    error(ip.pointer, "reference \"" + ip.text +
                                          "\" is ambiguous: two objects named \"" + name +
                                          "\" side by side");
                    return -2;
                }
                found = static_cast<int>(i);
            }
        return found;
    };
    // A scene's first segment is looked up among its top objects, so `top` must be set; otherwise
    // the walk starts at `root`. finish_scene and finish_template each pass just one of the two,
    // so scene_scope has to agree with the one called.
    if (scene_scope) {
        if (segs.empty()) {
            error(ip.pointer, "empty object reference");
            return;
        }
        int i = pick(*top, segs[0]);
        if (i == -2) return;
        if (i < 0) {
            error(ip.pointer, "no object \"" + segs[0] +
                                  "\" at the top of the scene (reference \"" + ip.text + "\")");
            return;
        }
        steps.push_back(static_cast<std::uint32_t>(i));
        at = &(*top)[i];
        first = 1;
    } else {
        at = root;
        // "." means the root itself: no segments are left to walk and the steps stay empty.
        if (ip.text == ".") segs.clear();
    }
    for (std::size_t s = first; s < segs.size(); ++s) {
        int i = pick(at->children, segs[s]);
        if (i == -2) return;
        if (i < 0) {
            error(ip.pointer, "no object \"" + segs[s] + "\" under \"" + at->name +
                                  "\" (reference \"" + ip.text + "\")");
            return;
        }
        steps.push_back(static_cast<std::uint32_t>(i));
        at = &at->children[i];
    }
    if (!ip.need_component.empty()) {
        const ComponentDef* found = nullptr;
        for (auto& c : at->components)
            if (c.type && c.type->name == ip.need_component) found = &c;
        if (!found) {
            error(ip.pointer,
                  "object \"" + ip.text + "\" has no " + ip.need_component + " component");
            return;
        }
        (void)need_operation;
    }
    // Steps and flag are written together after the last check, so a reference that failed stays
    // unset and `set` means the steps lead to an object.
    ip.steps = std::move(steps);
    ip.set = true;
}

void ContentCompiler::finish_scene(SceneDef& scene) {
    std::vector<std::uint32_t> path;
    for (std::uint32_t i = 0; i < scene.objects.size(); ++i) {
        path = {i};
        // The whole scene stands before the first look-up, so a reference may name an object that
        // comes later in the file.
        resolve_tree(scene.objects[i], path, &scene.objects, nullptr);
    }
}

void ContentCompiler::finish_template(ObjectDef& root) {
    std::vector<std::uint32_t> path;
    resolve_tree(root, path, nullptr, &root);
}

}  // namespace engine
