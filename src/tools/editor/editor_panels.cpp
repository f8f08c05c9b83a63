// The editor's panels, drawn with Dear ImGui: a toolbar, the hierarchy with
// its search, the template palette, the inspector (transform, every designer
// field, the names a component looks up) and the scene rules' problems.
#include <imgui.h>

#include <cstdio>

#include "platform/engine.h"
#include "tools/editor/editor_mode.h"

namespace tools::editor {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kToolbarHeight = 34;
constexpr float kLeftWidth = 270;
constexpr float kRightWidth = 360;
constexpr float kBottomHeight = 150;
constexpr ImGuiWindowFlags kPanel = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings;

// A text box bound to a std::string, grown as the player types.
bool input_text(const char* label, std::string& text, ImGuiInputTextFlags flags = 0) {
    // ImGui edits a raw character buffer and calls back when the text outgrows it. Resizing the
    // string may move its storage, so data->Buf has to be pointed at the new place before ImGui
    // writes on; the resize also keeps size() in step with what was typed.
    auto grow = [](ImGuiInputTextCallbackData* data) {
        auto* s = static_cast<std::string*>(data->UserData);
        if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
            s->resize(static_cast<std::size_t>(data->BufTextLen));
            data->Buf = s->data();
        }
        return 0;
    };
    // The extra byte is the terminator a std::string keeps beyond its capacity. The string's
    // address goes along as user data, so the callback resizes the caller's own string.
    return ImGui::InputText(label, text.data(), text.capacity() + 1,
                            flags | ImGuiInputTextFlags_CallbackResize, grow, &text);
}

// ImGui applies both calls to the next Begin, so this must come directly before the window it lays
// out. ImGuiCond_Always sets the place anew every frame, which lets the panels follow a resized
// game window.
void place(float x, float y, float w, float h) {
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(w, h), ImGuiCond_Always);
}

}  // namespace

// Runs inside an open ImGui frame. Widgets draw and return their edits in the same pass, so the
// order matters: a selection made in the hierarchy reaches the inspector below it at once, and the
// problems come last, after the edits of this pass.
void EditorMode::panels(Vec2 screen) {
    if (!session_) return;
    EditSession& s = *session_;
    const float w = screen.x, h = screen.y;
    // Height shared by the side panels. A screen 720 high leaves 720 - 34 - 150 = 536, split on
    // the left into 321.6 for the objects and 214.4 for the palette. Below a height of 304 the
    // floor of 120 holds, and the side panels then overlap the bottom one.
    const float middle = std::max(h - kToolbarHeight - kBottomHeight, 120.0f);

    // Toolbar.
    place(0, 0, w, kToolbarHeight);
    ImGui::Begin("##toolbar", nullptr, kPanel | ImGuiWindowFlags_NoTitleBar);
    ImGui::Text("%s%s", s.scene_name().c_str(), s.dirty() ? " *" : "");
    ImGui::SameLine();
    if (ImGui::Button("Save (Ctrl+S)")) {
        // An empty string means the save worked; otherwise the returned text is the reason and
        // goes to the status as it is.
        const std::string error = s.save();
        status_ =
            error.empty() ? "saved " + engine_.content().scene_edits_file(s.scene_name()) : error;
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!s.can_undo());
    // The undo runs only on a click, and the message is reported only if it did something. The
    // empty first argument tells report() that there is no error.
    if (ImGui::Button("Undo (Ctrl+Z)") && s.undo()) report("", "undone");
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!s.can_redo());
    if (ImGui::Button("Redo (Ctrl+Y)") && s.redo()) report("", "redone");
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::TextDisabled("F2 plays on   Q/E turn   Del removes   Ctrl+D copies   F frames");
    ImGui::SameLine();
    // An armed template takes the status text's place, so messages stay hidden until placing_ is
    // cleared.
    if (!placing_.empty())
        ImGui::TextColored(ImVec4(1, 0.85f, 0.2f, 1), "click the ground to place \"%s\" (Esc)",
                           placing_.c_str());
    else
        ImGui::TextUnformatted(status_.c_str());
    ImGui::End();

    // Hierarchy (top) and palette (below it), left.
    place(0, kToolbarHeight, kLeftWidth, middle * 0.6f);
    ImGui::Begin("Objects", nullptr, kPanel);
    input_text("search##objects", object_filter_);
    ImGui::BeginChild("##objectlist");
    for (const ListedObject& o : s.objects(object_filter_)) {
        // ImGui reads an indent of 0 as its default spacing, so the extra 1 keeps root objects at
        // the edge: depth 0 gives 1, depth 2 gives 25. Unindent needs the same amount or the rows
        // drift.
        ImGui::Indent(static_cast<float>(o.depth) * 12.0f + 1.0f);
        // Shows only the last part of the path, "a/b" as "b". Without a slash rfind gives npos,
        // and npos + 1 wraps to 0, which keeps the whole name.
        const std::string name = o.path.substr(o.path.rfind('/') + 1);
        // The text after ## is not drawn but counts for the ID, so objects with the same name
        // under different parents stay separate rows.
        if (ImGui::Selectable((name + "##" + o.path).c_str(), o.path == s.selected()))
            s.select(o.path);
        ImGui::Unindent(static_cast<float>(o.depth) * 12.0f + 1.0f);
    }
    ImGui::EndChild();
    ImGui::End();

    place(0, kToolbarHeight + middle * 0.6f, kLeftWidth, middle * 0.4f);
    ImGui::Begin("Palette", nullptr, kPanel);
    input_text("search##palette", palette_filter_);
    ImGui::BeginChild("##palettelist");
    // The palette is queried only when the filter text changes. palette_for_ starts as a control
    // character, so the first pass fills the list before anything is typed.
    if (palette_for_ != palette_filter_) {
        palette_ = s.palette(palette_filter_);
        palette_for_ = palette_filter_;
    }
    for (const PaletteEntry& t : palette_) {
        if (ImGui::Selectable(t.name.c_str(), t.name == placing_)) placing_ = t.name;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", t.summary.c_str());
    }
    ImGui::EndChild();
    ImGui::End();

    // Inspector, right.
    place(w - kRightWidth, kToolbarHeight, kRightWidth, middle);
    ImGui::Begin("Inspector", nullptr, kPanel);
    const std::string sel = s.selected();
    // The typed texts and refusals are keyed by component and field, without the object. They have
    // to go when the selection changes, or one object's text would appear on the next.
    if (sel != inspected_) {
        field_text_.clear();
        field_errors_.clear();
        inspected_ = sel;
    }
    if (sel.empty()) {
        ImGui::TextDisabled("Click an object, or pick one in the list.");
    } else {
        ImGui::TextWrapped("%s", sel.c_str());
        // These are copies read from the session each frame; only Enter makes the inputs return
        // true, so a typed value becomes one edit and not one per key.
        Vec3 p = s.position(sel), r = s.rotation(sel);
        // Only x is shown, and a single number goes back: an object scaled (2, 1, 1) reads 2.
        float sc = s.scale(sel).x;
        if (ImGui::InputFloat3("position", &p.x, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
            report(s.move(sel, p), "moved \"" + sel + "\"");
        if (ImGui::InputFloat3("rotation", &r.x, "%.1f", ImGuiInputTextFlags_EnterReturnsTrue))
            report(s.rotate(sel, r), "turned \"" + sel + "\"");
        if (ImGui::InputFloat("scale", &sc, 0, 0, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue))
            report(s.set_scale(sel, sc), "scaled \"" + sel + "\"");
        ImGui::Separator();
        for (const std::string& type : s.components(sel)) {
            if (!ImGui::CollapsingHeader((type + "##" + sel).c_str(),
                                         ImGuiTreeNodeFlags_DefaultOpen))
                continue;
            for (const EditSession::FieldRow& row : s.fields(sel, type)) {
                const std::string key = type + "." + row.name;
                // The text is seeded once and then kept between frames, so half-typed input
                // survives. An unset field starts from its default, a string appears without JSON
                // quotes, and other values as JSON, so the number 12 becomes "12".
                auto it = field_text_.find(key);
                if (it == field_text_.end())
                    it = field_text_
                             .emplace(key, row.value.is_null()     ? row.default_text
                                           : row.value.is_string() ? row.value.get<std::string>()
                                                                   : row.value.dump())
                             .first;
                // Two components can have a field of the same name; the key with the component's
                // type keeps their ImGui IDs apart.
                ImGui::PushID(key.c_str());
                ImGui::SetNextItemWidth(150);
                const bool unset = row.value.is_null();
                if (unset) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
                // The returned string is not needed here: field_error() below reads the refusal
                // back in the same frame.
                if (input_text(row.name.c_str(), it->second, ImGuiInputTextFlags_EnterReturnsTrue))
                    edit_field(sel, type, row.name, it->second);
                if (unset) ImGui::PopStyleColor();
                ImGui::SameLine();
                ImGui::TextDisabled("%s", row.kind.c_str());
                if (row.dangling) {
                    ImGui::SameLine();
                    ImGui::TextColored(ImVec4(1, 0.4f, 0.3f, 1), "not in the scene");
                }
                const std::string error = field_error(type, row.name);
                if (!error.empty())
                    ImGui::TextColored(ImVec4(1, 0.35f, 0.3f, 1), "%s", error.c_str());
                ImGui::PopID();
            }
            const auto lookups = s.lookups(type);
            if (!lookups.empty()) {
                ImGui::TextDisabled("looks up:");
                for (const auto& l : lookups) {
                    ImGui::SameLine();
                    if (l.found)
                        ImGui::Text("\"%s\"", l.name.c_str());
                    else
                        ImGui::TextColored(ImVec4(1, 0.4f, 0.3f, 1), "\"%s\" (missing)",
                                           l.name.c_str());
                }
            }
        }
    }
    ImGui::End();

    // Problems, bottom.
    place(0, h - kBottomHeight, w, kBottomHeight);
    // Coming after the other panels, this check already sees the revision left by their edits.
    if (lint_revision_ != s.revision()) {
        problems_ = s.lint();
        lint_revision_ = s.revision();
    }
    const auto& problems = problems_;
    char title[64];
    // ImGui takes the ID from ### onwards only, so a changing count alters the title without
    // making a new window. Even a 20-digit count fits the 64 characters.
    std::snprintf(title, sizeof title, "Problems (%zu)###problems", problems.size());
    ImGui::Begin(title, nullptr, kPanel);
    if (problems.empty()) ImGui::TextDisabled("The scene rules find nothing.");
    for (std::size_t i = 0; i < problems.size(); ++i) {
        // Two problems may read the same, so the index serves as the ID.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(problems[i].text.c_str(), false) && !problems[i].path.empty())
            s.select(problems[i].path);
        ImGui::PopID();
    }
    ImGui::End();
}

}  // namespace tools::editor
