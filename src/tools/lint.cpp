#include "tools/lint.h"
#include <algorithm>

#include "platform/content/content.h"
#include "platform/registry.h"

namespace tools {

std::vector<std::string> lint_content(const std::string& content_dir) {
    engine::Content content(content_dir, engine::ComponentRegistry::game());
    content.load_base();
    std::vector<std::string> out = content.base_errors().lines;
    for (const std::string& t : content.template_names()) {
        engine::ContentErrors e;
        content.template_spec(t, e);
        for (auto& l : e.lines) out.push_back(l);
    }
    for (const std::string& s : content.scene_names()) {
        engine::ContentErrors e;
        content.scene(s, e);
        for (auto& l : e.lines) out.push_back(l);
    }
    // Templates are compiled once but may be reported by several users.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace tools
