// The renderer's shaders compile as GLSL ES 3.00, the form the Android build
// draws with: each body, with the GLES version and precision lines, goes
// through glslangValidator (Debian's glslang-tools) for its stage.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gl/gl_shaders.h"
#include "support/run_tornado.h"

namespace {

namespace fs = std::filesystem;

// Each shader body becomes one parameterised case. The body goes through shader_source in its GLES
// form, is written to a temporary file, and the external validator's exit status decides the
// result. A separate plain test holds the desktop form to a single version line followed by the
// unchanged body.
class GlslEs : public testing::TestWithParam<engine::gl::ShaderBody> {};

TEST_P(GlslEs, CompilesForItsStage) {
    const engine::gl::ShaderBody& s = GetParam();
    // The process id keeps test processes that run side by side out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("tornado_glsl_es_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // glslangValidator picks the stage from the extension.
    fs::path file = dir / (std::string(s.name) + (s.fragment ? ".frag" : ".vert"));
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // validator reads it.
    std::ofstream(file) << engine::gl::shader_source(s.body, true);
    auto r = testing_support::run_command(std::string(GLSLANG_VALIDATOR) + " " + file.string() +
                                          " 2>&1");
    fs::remove(file);
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << file.filename() << ":\n"
                                                                   << r.out;
}

INSTANTIATE_TEST_SUITE_P(Shaders, GlslEs, testing::ValuesIn(engine::gl::all_shader_bodies()),
                         [](const testing::TestParamInfo<engine::gl::ShaderBody>& i) {
                             return std::string(i.param.name) +
                                    (i.param.fragment ? "_fragment" : "_vertex");
                         });

TEST(GlslDesktop, KeepsTheVersionLineOfOpenGl33) {
    for (const auto& s : engine::gl::all_shader_bodies())
        EXPECT_EQ(engine::gl::shader_source(s.body, false),
                  std::string("#version 330 core\n") + s.body)
            << s.name;
}

}  // namespace
