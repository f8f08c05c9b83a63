// libFuzzer target for the content loader: each input is read as a scene, as
// a template and as one of the shared files (project, materials, animations,
// sounds), through the same code the game and `tornado lint` use. A crash, a
// sanitizer report, an exception that escapes, or an error line that does not
// name its file is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/components.h"
#include "platform/content/content.h"
#include "platform/registry.h"
#include "tools/lint/rules.h"

namespace {

namespace fs = std::filesystem;

// A private copy of the corpus's good base content, so the shared file under
// test can be replaced without touching the source tree.
struct Setup {
    fs::path base;
    fs::path shared;  // a second copy whose one shared file the input replaces
    std::string base_bytes[4];
    std::shared_ptr<const engine::ComponentRegistry> registry = game_components();
    engine::Content content;

    static fs::path copy_of_base(const char* name) {
        fs::path root = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path dir = root / ("tornado_fuzz_" + std::to_string(getpid())) / name;
        fs::remove_all(dir);
        fs::create_directories(dir.parent_path());
        fs::copy(fs::path(TORNADO_SOURCE_DIR) / "tests/content/malformed/base", dir,
                 fs::copy_options::recursive);
        return dir;
    }

    Setup()
        : base(copy_of_base("base")),
          shared(copy_of_base("shared")),
          content(base.string(), *registry) {
        if (!content.load_base()) {
            std::fprintf(stderr, "fuzz: the base content does not load\n");
            std::abort();
        }
        for (int i = 0; i < 4; ++i) {
            std::ifstream in(shared / kShared[i], std::ios::binary);
            base_bytes[i].assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    ~Setup() {
        std::error_code ec;
        fs::remove_all(base.parent_path(), ec);
    }
    static Setup& get() {
        static Setup s;
        return s;
    }
    static constexpr const char* kShared[4] = {"project.json", "materials.json", "animations.json",
                                               "sounds.json"};
};

void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every error names the file it is about, on one line.
void check_lines(const engine::ContentErrors& errors) {
    for (const std::string& l : errors.lines)
        if (l.rfind("content/", 0) != 0 || l.find('\n') != std::string::npos || l.size() > 100000) {
            std::fprintf(stderr, "fuzz: malformed error line: %s\n", l.substr(0, 400).c_str());
            std::abort();
        }
}

// Shared files are small; larger inputs go to the scene and template readers
// only, which keeps the fuzzer fast on level-sized inputs.
constexpr std::size_t kSharedFileLimit = 16384;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = Setup::get();
    const std::string text(reinterpret_cast<const char*>(data), size);

    {
        engine::ContentErrors errors;
        auto scene = s.content.compile_scene_text(text, "content/scenes/fuzz.json", errors);
        check_lines(errors);
        if (scene) {
            // The linter's level rules walk what was compiled.
            scene->name = "LEVEL1";
            std::vector<std::string> problems;
            tools::lint::SceneCheck check(*scene, *s.registry, problems);
            for (tools::lint::SceneRule rule : tools::lint::scene_rules()) rule(check);
        }
    }
    {
        engine::ContentErrors errors;
        auto tpl = s.content.compile_template_text(text, "content/templates/fuzz.json", errors);
        check_lines(errors);
        if (tpl) {
            std::vector<std::string> problems;
            tools::lint::TemplateCheck check("fuzz", "content/templates/fuzz.json", *tpl,
                                             *s.registry, problems);
            for (tools::lint::TemplateRule rule : tools::lint::template_rules()) rule(check);
        }
    }
    if (size <= kSharedFileLimit) {
        // One shared file a run, chosen by the input, read from disk with the
        // rest of the base around it.
        const std::size_t which = size % 4;
        write(s.shared / Setup::kShared[which], text);
        engine::Content shared(s.shared.string(), *s.registry);
        shared.load_base();
        check_lines(shared.base_errors());
        engine::ContentErrors errors;
        shared.scene("ok", errors);
        check_lines(errors);
        write(s.shared / Setup::kShared[which], s.base_bytes[which]);
    }
    return 0;
}
