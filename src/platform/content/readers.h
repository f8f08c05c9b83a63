// Reading content files: whole files, JSON with syntax errors placed by line
// and column, the small values all content files share (vectors, colours), and
// the JSON pointers that say where in a file a value sits.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/content/content.h"

namespace engine::content_detail {

// Where a value sits in its file: a chain of keys and indices up to the
// file's root, each link held by the function walking that level. It becomes a
// JSON pointer ("/objects/3/children/0") only when an error names it, so a deep
// tree costs nothing per level. A place refers to its parent: make one from a
// place that outlives it (a chain of temporaries does not compile).
class JsonPlace {
  public:
    JsonPlace() = default;  // the file's root, ""
    JsonPlace(const JsonPlace& parent, std::string_view key)
        : parent_(&parent), key_(key), depth_(parent.depth_ + 1) {}
    JsonPlace(const JsonPlace& parent, std::size_t index)
        : parent_(&parent), index_(index), is_index_(true), depth_(parent.depth_ + 1) {}
    JsonPlace operator/(std::string_view key) const& { return JsonPlace(*this, key); }
    JsonPlace operator/(std::size_t index) const& { return JsonPlace(*this, index); }
    JsonPlace operator/(std::string_view key) const&& = delete;
    JsonPlace operator/(std::size_t index) const&& = delete;

    std::string pointer() const;
    int depth() const { return depth_; }

  private:
    const JsonPlace* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    bool is_index_ = false;
    int depth_ = 0;
};

// `base` + "/" + key, with '~' and '/' escaped as JSON pointers want.
std::string ptr_join(const std::string& base, const std::string& key);
std::string ptr_join(const std::string& base, std::size_t index);

// A content file is at most this big; anything larger is no designer's work.
inline constexpr std::size_t kMaxContentFileBytes = 64u << 20;

// Reads a regular file; what stands in the way is an error naming `shown`,
// except that nothing at all at an optional file's path is no error.
bool read_file(const Host& host, const std::string& path, const std::string& shown,
               std::string& out, ContentErrors& errors, bool optional);
// Parses JSON, turning any parse error into "FILE:LINE:COLUMN: what".
bool parse_json(const std::string& text, const std::string& file, nlohmann::json& out,
                ContentErrors& errors);
// Reads and parses `path`; `shown` names it in messages. A missing optional
// file is no error; a folder or a pipe at its place is.
bool read_json_file(const Host& host, const std::string& path, const std::string& shown,
                    nlohmann::json& out, ContentErrors& errors, bool optional);

// Every number in content is finite and at most this large in size, unless
// the value asks for a narrower range.
inline constexpr double kMaxDesignerNumber = 1e6;

// A number shown in a message as the file wrote it, or at its shortest.
std::string number_text(double v);
// A JSON number within [lo, hi]; false with `why` ("expected a number from
// 0 to 1, got 3e+38") otherwise.
bool read_number(const nlohmann::json& j, double lo, double hi, double& out, std::string& why);
// [x, y, z] of numbers, each within ±limit.
bool read_vec3(const nlohmann::json& j, Vec3& out, double limit = kMaxDesignerNumber);
// "each number from -1000000 to 1000000", for the messages of read_vec3.
std::string vec3_limit_text(double limit = kMaxDesignerNumber);
// A colour: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
bool read_color(const nlohmann::json& j, Color& out, std::string& why);

inline const char* type_name_of(const nlohmann::json& j) {
    return j.type_name();
}

}  // namespace engine::content_detail
