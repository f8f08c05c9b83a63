// The files every scene shares: project.json (layers, collisions, physics,
// start scene, links), and the materials, animation states and sounds, each
// from its single file (materials.json) and the files of its folder
// (materials/*.json), read by Content::load_base, and the look-ups into what
// they hold.
#include <algorithm>
#include <map>

#include "platform/audio_recipes.h"
#include "platform/content/content.h"
#include "platform/content/readers.h"
#include "platform/host.h"

namespace engine {

using nlohmann::json;
using namespace content_detail;

// Gives the first of the 32 slots with this name, or -1, so callers must test the sign before they
// index or shift by the result.
int ProjectSettings::layer_named(const std::string& name) const {
    if (name.empty()) return -1;  // an unnamed slot is not a layer to ask for
    for (int i = 0; i < 32; ++i)
        if (layer_names[i] == name) return i;
    return -1;
}

namespace {

// Settings are written straight into `out`, one key at a time. A key that is absent or refused
// leaves the value `out` already holds, and reading goes on, so one run reports the faults of
// several keys together.
void load_project(const json& j, const std::string& file, ProjectSettings& out,
                  ContentErrors& errors) {
    if (!j.is_object()) {
        errors.add(file, "", "project settings are a JSON object");
        return;
    }
    if (j.contains("layers")) {
        const json& l = j["layers"];
        // The limit equals the number of slots layer_named searches, and it keeps the write to
        // layer_names[i] below within them.
        if (!l.is_array() || l.size() > 32) {
            errors.add(file, "/layers", "\"layers\" is a list of up to 32 layer names");
        } else {
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (!l[i].is_string()) {
                    // Names are stored as the loop goes, so a match in a slot below i is a clash.
                    // A match at i or above is a name held from before that the list may still
                    // replace: slot 2 may take a name that slot 5 holds at that moment.
                    errors.add(file, ptr_join("/layers", i), "a layer name is a string");
                } else if (int before = out.layer_named(l[i].get<std::string>());
                           before >= 0 && before < static_cast<int>(i)) {
                    errors.add(file, ptr_join("/layers", i),
                               "layer \"" + l[i].get<std::string>() + "\" is layer " +
                                   std::to_string(before) + " already");
                } else {
                    out.layer_names[i] = l[i].get<std::string>();
                }
            }
        }
    }
    // Read after "layers", because the pairs are looked up among the names stored there; in the
    // other order the file's own layer names would be unknown.
    if (j.contains("ignore_collisions")) {
        const json& ic = j["ignore_collisions"];
        if (!ic.is_array()) {
            errors.add(file, "/ignore_collisions", "a list of [layer, layer] pairs");
        } else {
            for (std::size_t i = 0; i < ic.size(); ++i) {
                std::string p = ptr_join("/ignore_collisions", i);
                if (!ic[i].is_array() || ic[i].size() != 2 || !ic[i][0].is_string() ||
                    !ic[i][1].is_string()) {
                    errors.add(file, p, "a pair of layer names");
                    continue;
                }
                int a = out.layer_named(ic[i][0].get<std::string>());
                int b = out.layer_named(ic[i][1].get<std::string>());
                // This test must come before the masks are touched: -1 would index outside
                // collides_with and make an invalid shift.
                if (a < 0 || b < 0) {
                    errors.add(file, p, "unknown layer name");
                    continue;
                }
                // Each layer has a row of 32 bits, one per other layer. Both rows are changed so
                // the answer is the same whichever layer asks: for layers 3 and 5, row 3 loses bit
                // 5 and row 5 loses bit 3. A pair naming one layer twice stops it colliding with
                // itself.
                out.collides_with[a] &= ~(1u << b);
                out.collides_with[b] &= ~(1u << a);
            }
        }
    }
    if (j.contains("physics_step")) {
        const json& s = j["physics_step"];
        if (!s.is_number() || s.get<double>() < 0.001 || s.get<double>() > 0.1)
            errors.add(file, "/physics_step",
                       "the physics step is a number of seconds from 0.001 to 0.1");
        else
            out.physics_step = s.get<float>();
    }
    if (j.contains("gravity")) {
        // Beyond 100 g nothing stays on the ground, and bodies tunnel through it.
        constexpr double kMaxGravity = 1000;
        // read_vec3 fills a local first, and gravity changes once the three numbers have passed
        // the limit.
        Vec3 g;
        if (!read_vec3(j["gravity"], g, kMaxGravity))
            errors.add(file, "/gravity",
                       "gravity is [x, y, z] in metres per second squared, " +
                           vec3_limit_text(kMaxGravity));
        else
            out.gravity = g;
    }
    if (j.contains("start_scene")) {
        if (!j["start_scene"].is_string())
            errors.add(file, "/start_scene", "a scene name");
        else
            out.start_scene = j["start_scene"].get<std::string>();
    }
    if (j.contains("fonts")) {
        const json& fs = j["fonts"];
        if (!fs.is_array()) {
            errors.add(
                file, "/fonts",
                "\"fonts\" is a list of font files, each a path or {\"path\": ..., \"face\": N}");
        } else {
            // The new list is built apart and replaces out.fonts at the end. A bad entry is
            // reported and left out while the others stay, in the file's order; an empty list
            // leaves just the default fonts.
            std::vector<FontChoice> chosen;
            for (std::size_t i = 0; i < fs.size(); ++i) {
                const std::string p = ptr_join("/fonts", i);
                FontChoice f;
                const json& e = fs[i];
                // Points at the "path" value of an object, or at the entry itself when it is a
                // plain string. An object without "path" therefore ends up testing itself, is not
                // a string, and gets the error below.
                const json* path = e.is_object() && e.contains("path") ? &e["path"] : &e;
                if (!path->is_string() || path->get<std::string>().empty()) {
                    errors.add(
                        file, p,
                        "a font is a file path, or {\"path\": path, \"face\": N} for a collection");
                    continue;
                }
                f.path = path->get<std::string>();
                if (e.is_object()) {
                    // Collects the verdict instead of leaving at once, so the unknown keys and a
                    // bad face of one entry are reported together before the entry is dropped.
                    bool bad = false;
                    for (auto k = e.begin(); k != e.end(); ++k)
                        if (k.key() != "path" && k.key() != "face") {
                            errors.add(file, ptr_join(p, k.key()),
                                       "unknown font key \"" + k.key() + "\"");
                            bad = true;
                        }
                    double face = 0;
                    std::string why;
                    // The integer test comes first because read_number would accept 1.5, which the
                    // cast to int below would cut to 1. The detail in `why` is not used; one fixed
                    // message covers both failures.
                    if (e.contains("face") && (!e["face"].is_number_integer() ||
                                               !read_number(e["face"], 0, 1000, face, why))) {
                        errors.add(file, ptr_join(p, "face"),
                                   "a face is a whole number from 0 to 1000");
                        bad = true;
                    }
                    if (bad) continue;
                    f.face = static_cast<int>(face);
                }
                chosen.push_back(std::move(f));
            }
            // The game's own list stays behind the chosen fonts, so text shows
            // even when every chosen one is missing or damaged.
            for (FontChoice d : default_fonts()) {
                d.optional = true;
                chosen.push_back(std::move(d));
            }
            out.fonts = std::move(chosen);
        }
    }
    if (j.contains("links")) {
        const json& l = j["links"];
        if (!l.is_object()) {
            errors.add(file, "/links", "\"links\" maps setting names to web addresses");
        } else {
            for (auto it = l.begin(); it != l.end(); ++it) {
                // Bad addresses are skipped one by one, so the good ones are still stored. A name
                // already in out.links is overwritten.
                if (!it.value().is_string())
                    errors.add(file, ptr_join("/links", it.key()), "an address is a string");
                else
                    out.links[it.key()] = it.value().get<std::string>();
            }
        }
    }
}

void load_materials(const json& j, const std::string& file, std::vector<MaterialDesc>& out,
                    ContentErrors& errors) {
    if (!j.is_object()) {
        errors.add(file, "", "materials are a JSON object of name to material");
        return;
    }
    // nlohmann::json holds object keys in sorted order, so materials are appended by name and not
    // in the order the file lists them. A file with "wood" before "iron" yields iron, then wood,
    // and material indices follow from that.
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The name goes through ptr_join so that a '/' in it is escaped and the pointer still
        // leads to this material.
        std::string p = ptr_join("", it.key());
        const json& m = it.value();
        MaterialDesc d;
        d.name = it.key();
        if (!m.is_object()) {
            errors.add(file, p, "a material is a JSON object");
            continue;
        }
        for (auto f = m.begin(); f != m.end(); ++f) {
            std::string fp = ptr_join(p, f.key());
            if (f.key() == "color") {
                std::string why;
                // read_color leaves d.color alone when it refuses a value, so the material keeps
                // its default colour.
                if (!read_color(f.value(), d.color, why)) errors.add(file, fp, why);
            } else if (f.key() == "blend") {
                std::string b = f.value().is_string() ? f.value().get<std::string>() : "";
                if (b == "opaque")
                    d.blend = BlendMode::Opaque;
                else if (b == "transparent")
                    d.blend = BlendMode::Transparent;
                else if (b == "additive")
                    d.blend = BlendMode::Additive;
                else
                    errors.add(file, fp, "blend is \"opaque\", \"transparent\" or \"additive\"");
            } else if (f.key() == "lit") {
                if (!f.value().is_boolean())
                    errors.add(file, fp, "\"lit\" is true or false");
                else
                    d.lit = f.value().get<bool>();
            } else if (f.key() == "emissive") {
                double e = 0;
                std::string why;
                // The number is read as a double into a local, and d.emissive is set after the
                // range check, so a refused value leaves the default.
                if (!read_number(f.value(), 0, 1, e, why))
                    errors.add(file, fp, "\"emissive\": " + why);
                else
                    d.emissive = static_cast<float>(e);
            } else {
                errors.add(file, fp, "unknown material key \"" + f.key() + "\"");
            }
        }
        // A material with bad or unknown keys is still added, with defaults in their place. Its
        // name then exists for look-ups, and the errors already recorded make load_base return
        // false.
        out.push_back(std::move(d));
    }
}

void load_animations(const json& j, const std::string& file,
                     std::map<std::string, AnimationState>& out, ContentErrors& errors) {
    if (!j.is_object()) {
        errors.add(file, "", "animation states are a JSON object of name to state");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string p = ptr_join("", it.key());
        AnimationState st;
        st.name = it.key();
        const json& s = it.value();
        // The order of the tests matters: indexing a const json object with an absent key is
        // undefined, so contains() has to come before s["tweens"]. The same holds for "property"
        // below.
        if (!s.is_object() || !s.contains("tweens") || !s["tweens"].is_array()) {
            errors.add(file, p, "a state is {\"tweens\": [...]}, with \"loop\": true to repeat");
            continue;
        }
        // Unknown keys are reported, but the state is still read and kept.
        for (auto k = s.begin(); k != s.end(); ++k)
            if (k.key() != "tweens" && k.key() != "loop")
                errors.add(file, ptr_join(p, k.key()), "unknown state key \"" + k.key() + "\"");
        if (s.contains("loop")) {
            if (!s["loop"].is_boolean())
                errors.add(file, ptr_join(p, "loop"), "\"loop\" is true or false");
            else
                st.loop = s["loop"].get<bool>();
        }
        const json& ts = s["tweens"];
        // A tween that lacks a usable property is skipped with an error and the rest of the list
        // is read on, so i stays the position in the file and not the index in st.tweens.
        for (std::size_t i = 0; i < ts.size(); ++i) {
            std::string tp = ptr_join(ptr_join(p, "tweens"), i);
            const json& t = ts[i];
            Tween tw;
            if (!t.is_object() || !t.contains("property") || !t["property"].is_string()) {
                errors.add(file, tp, "a tween is an object with a \"property\"");
                continue;
            }
            std::string prop = t["property"].get<std::string>();
            if (prop == "position")
                tw.property = Tween::Property::Position;
            else if (prop == "scale")
                tw.property = Tween::Property::Scale;
            else if (prop == "alpha")
                tw.property = Tween::Property::Alpha;
            else if (prop == "rotation")
                tw.property = Tween::Property::Rotation;
            else {
                errors.add(file, ptr_join(tp, "property"),
                           "property is position, scale, alpha or rotation");
                continue;
            }
            // Alpha tweens move a single number from 0 to 1 and the other properties a vector, so
            // this decides which pair of fields "from" and "to" fill. The property has to be known
            // before they are read.
            bool alpha = tw.property == Tween::Property::Alpha;
            for (const char* k : {"from", "to"}) {
                if (!t.contains(k)) continue;
                const bool from = std::string(k) == "from";
                double a = 0;
                std::string why;
                // `why` is filled on the alpha branch alone; read_vec3 gives no reason, so its
                // message is put together from vec3_limit_text. Either way a refused value leaves
                // the tween's default.
                bool ok = alpha ? read_number(t[k], 0, 1, a, why)
                                : read_vec3(t[k], from ? tw.from : tw.to);
                if (alpha && ok) (from ? tw.from_alpha : tw.to_alpha) = static_cast<float>(a);
                if (!ok)
                    errors.add(
                        file, ptr_join(tp, k),
                        alpha ? "an alpha: " + why : "expected [x, y, z], " + vec3_limit_text());
            }
            // A tween runs within an hour; longer ones are typing mistakes.
            constexpr double kMaxTweenSeconds = 3600;
            for (const char* k : {"delay", "duration"}) {
                // Both times are optional, and one that is absent or out of range leaves the
                // tween's default. The `continue` below skips just this key, not the tween.
                if (!t.contains(k)) continue;
                double secs = 0;
                std::string why;
                if (!read_number(t[k], 0, kMaxTweenSeconds, secs, why)) {
                    errors.add(file, ptr_join(tp, k), "seconds: " + why);
                    continue;
                }
                (std::string(k) == "delay" ? tw.delay : tw.duration) = static_cast<float>(secs);
            }
            if (t.contains("relative")) {
                if (!t["relative"].is_boolean())
                    errors.add(file, ptr_join(tp, "relative"), "true or false");
                else
                    tw.relative = t["relative"].get<bool>();
            }
            // The state lasts until its latest tween ends, delay included: tweens ending at 0 +
            // 0.5 and 0.2 + 1.0 seconds give a length of 1.2. It must follow the reading of delay
            // and duration, and tweens skipped above do not count.
            st.length = std::max(st.length, tw.delay + tw.duration);
            st.tweens.push_back(tw);
        }
        // Stored even when some of its tweens or keys were refused, with what could be read.
        out[st.name] = std::move(st);
    }
}

// A file to read, as the path to open together with the name that errors show, so that both are
// built in one place.
struct SharedFile {
    std::string path;
    std::string shown;  // as messages name it
};

// KIND.json, then KIND/*.json in sorted name order, the ones there are. The
// order is fixed, so materials keep their indices from run to run.
std::vector<SharedFile> shared_files(const Host& host, const std::string& dir,
                                     const std::string& shown, const std::string& kind) {
    // The single file goes first, which matters to load_base: its definitions win over those in
    // the folder, and its materials get the lowest indices.
    std::vector<SharedFile> out;
    // Whatever stands at these names is read, so a folder or a pipe in the
    // place of a file is reported instead of passed over.
    if (host.path_kind(dir + "/" + kind + ".json") != PathKind::Nothing)
        out.push_back({dir + "/" + kind + ".json", shown + "/" + kind + ".json"});
    // The filter goes by name alone: "metal.json" is taken, ".metal.json" and "metal.json.bak" are
    // not.
    for (const std::string& name : host.list_folder(dir + "/" + kind))
        // Editors' hidden working copies are no content.
        if (name.size() > 5 && name[0] != '.' && name.ends_with(".json"))
            out.push_back({dir + "/" + kind + "/" + name, shown + "/" + kind + "/" + name});
    return out;
}

// Which file defined each name; a second definition is an error naming both,
// and the first one stays.
class Definitions {
  public:
    // Keeps a reference to `errors`, which must outlive this object. Each kind of content gets its
    // own instance in load_base, so a material and a sound may share a name.
    Definitions(const char* what, ContentErrors& errors) : what_(what), errors_(errors) {}
    // True for the first file to claim a name, which tells the caller to keep its item; on false
    // the item must be dropped, as the error is already recorded.
    bool claim(const std::string& name, const std::string& file) {
        // emplace does not replace an existing entry, so it->second is still the first file when
        // the message is built. If a.json and b.json both define "wood", the error is placed in
        // b.json and names a.json.
        auto [it, fresh] = files_.emplace(name, file);
        if (!fresh)
            errors_.add(
                file, ptr_join("", name),
                std::string(what_) + " \"" + name + "\" is defined in " + it->second + " already");
        return fresh;
    }

  private:
    const char* what_;
    ContentErrors& errors_;
    std::map<std::string, std::string> files_;
};

}  // namespace

bool Content::load_base() {
    // Errors and the three collections start empty on each call, so pointers from animation() and
    // indices from material_index() taken before it must not be used after it.
    base_errors_ = {};
    materials_.clear();
    animations_.clear();
    sounds_.clear();
    // One json value serves the reads below. Its content is used just after a read has succeeded,
    // so what an earlier file left in it is not taken for the next one.
    json j;
    const std::string project_file = shown_ + "/project.json";
    // The project file is optional: when it is missing there is no error and project_ stays as it
    // is.
    if (read_json_file(*host_, dir_ + "/project.json", project_file, j, base_errors_, true))
        load_project(j, project_file, project_, base_errors_);
    for (FontChoice& f : project_.fonts)
        if (!f.path.empty() && f.path[0] != '/') f.path = dir_ + "/" + f.path;

    Definitions materials("material", base_errors_);
    for (const SharedFile& f : shared_files(*host_, dir_, shown_, "materials")) {
        std::vector<MaterialDesc> found;
        // The file was found by shared_files, so it is not optional: if it cannot be read now,
        // that is an error. `found` then stays empty and the loop below adds nothing.
        if (read_json_file(*host_, f.path, f.shown, j, base_errors_, false))
            load_materials(j, f.shown, found, base_errors_);
        for (MaterialDesc& m : found)
            if (materials.claim(m.name, f.shown)) materials_.push_back(std::move(m));
    }
    Definitions states("animation state", base_errors_);
    for (const SharedFile& f : shared_files(*host_, dir_, shown_, "animations")) {
        std::map<std::string, AnimationState> found;
        if (read_json_file(*host_, f.path, f.shown, j, base_errors_, false))
            load_animations(j, f.shown, found, base_errors_);
        // claim() lets a name through once, so emplace does not meet an entry that is already
        // there and no state is lost in silence.
        for (auto& [name, st] : found)
            if (states.claim(name, f.shown)) animations_.emplace(name, std::move(st));
    }
    Definitions sounds("sound", base_errors_);
    for (const SharedFile& f : shared_files(*host_, dir_, shown_, "sounds")) {
        std::string text, err;
        std::vector<SoundRecipe> found;
        // Sound files are handed on as text instead of json, because load_sound_recipes does its
        // own reading. A file that cannot be read has been reported by read_file, and the next one
        // is tried.
        if (!read_file(*host_, f.path, f.shown, text, base_errors_, false)) continue;
        // An error does not end the work on this file: recipes that did reach `found` are still
        // claimed and kept.
        if (!load_sound_recipes(text, f.shown, found, err)) base_errors_.line(err);
        for (SoundRecipe& r : found)
            if (sounds.claim(r.name, f.shown)) sounds_.push_back(std::move(r));
    }
    // False means at least one error was recorded, not that nothing was loaded; what could be read
    // is in place either way.
    return base_errors_.empty();
}

int Content::material_index(const std::string& name) const {
    // The index is the position in materials_, so it holds until the next load_base. Names there
    // are unique thanks to claim(), and the first match is the sole one.
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives a pointer into animations_, still owned by Content, or null for an unknown name, which the
// caller has to test.
const AnimationState* Content::animation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

// Looks through the recipes load_base kept, so a name whose definition was refused counts as
// absent.
bool Content::has_clip(const std::string& name) const {
    for (auto& s : sounds_)
        if (s.name == name) return true;
    return false;
}

}  // namespace engine
