// Shader programs: a good pair links and finds its uniforms, a bad one fails with the stage
// named, create on a live program replaces it, bodies compile without a version line of
// their own, and every pass program builds with the uniforms its pass sets.
#include "effects/glow_chain.h"
#include "effects/logo_overlay.h"
#include "effects/scene_pass.h"
#include "effects/sheet_composite.h"
#include "effects/show_resources.h"
#include "effects/text_sequence.h"
#include "gpu/shader_program.h"

#include "gl_test_window.h"

#include <string>

namespace {

class ShaderProgramTest : public GLTest {};

// Neither body has a version line, since create puts the one this GL takes first. The fragment's
// only uniform, `level`, feeds gl_FragColor, so a good link keeps it active and the tests can look
// it up by name.
const char* const goodVertex = "attribute vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n";
const char* const goodFragment = "uniform float level;\nvoid main() { gl_FragColor = vec4(level); }\n";

}

TEST_F(ShaderProgramTest, GoodSourcesLinkAndBadOnesSayWhichStageFailed)
{
    struct Case {
        const char* vertex;
        const char* fragment;
        // Null means the pair must link; otherwise create must fail and its error must start with
        // this text, which names the stage that failed.
        const char* errorStart;   // null: links
    };
    // The bad cases are an undeclared name in the vertex stage, an int given to the vec4
    // gl_FragColor, and a version line that clashes with the one create adds.
    const Case cases[] = {
        {goodVertex, goodFragment, nullptr},
        {"void main() { gl_Position = nothing; }\n", goodFragment, "vertex shader: "},
        {goodVertex, "void main() { gl_FragColor = 1; }\n", "fragment shader: "},
        // A second version line is an error: create puts the one this GL takes first.
        {"#version 110\nvoid main() { gl_Position = vec4(0.0); }\n", goodFragment, "vertex shader: "},
    };
    for (const Case& c : cases) {
        ShaderProgram program;
        std::string error;
        const bool linked = program.create(c.vertex, c.fragment, &error);
        EXPECT_EQ(linked, c.errorStart == nullptr) << error;
        if (c.errorStart) {
            // rfind with position 0 can only match at the start, so it returns 0 exactly when the
            // error begins with the prefix. For example, "fragment shader: ..." against "vertex
            // shader: " gives npos.
            EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
            // A failed create leaves no program behind: the id is 0 and every uniform lookup
            // answers -1.
            EXPECT_EQ(program.id(), 0u);
            EXPECT_EQ(program.uniform("level"), -1);
        } else {
            EXPECT_NE(program.uniform("level"), -1);
        }
        // Both the failing and the linking paths must leave the GL error flag clear.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(ShaderProgramTest, CreateOnALiveProgramReplacesItAndDestroyTwiceIsHarmless)
{
    ShaderProgram program;
    std::string error;
    ASSERT_TRUE(program.create(goodVertex, goodFragment, &error)) << error;
    const GLuint first = program.id();
    ASSERT_TRUE(program.create(goodVertex, goodFragment, &error)) << error;
    EXPECT_NE(program.id(), 0u);
    // GL may give the new program the name it just freed, so the old one can only be checked for
    // deletion when the ids differ.
    if (program.id() != first) {
        EXPECT_FALSE(glIsProgram(first)) << "the old program was kept";
    }
    program.destroy();
    EXPECT_EQ(program.id(), 0u);
    // A second destroy on an empty program must be a no-op that raises no GL error.
    program.destroy();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderProgramTest, PassProgramsBuildWithTheUniformsTheirPassesSet)
{
    std::string error;
    ASSERT_TRUE(createPassPrograms(&error)) << error;
    const struct {
        const char* name;
        // The accessors' references stay usable after releasePassPrograms, which is how the ids
        // are checked for 0 at the end.
        const ShaderProgram& program;
        bool colour, constant, sheet;
    } cases[] = {
        {"scene", sceneProgram(), false, false, false},
        {"glow tap", glowTapProgram(), true, false, false},
        {"bright", brightProgram(), true, true, false},
        {"logo", logoProgram(), true, false, false},
        {"text", textProgram(), true, false, false},
        {"sheet", sheetProgram(), false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(c.program.id(), 0u);
        // Every pass sets `mvp`. Each other uniform must be active exactly when its flag says so,
        // because an unused uniform is dropped at link and looks the same as a missing one.
        EXPECT_NE(c.program.uniform("mvp"), -1);
        EXPECT_EQ(c.program.uniform("colour") != -1, c.colour);
        EXPECT_EQ(c.program.uniform("constant") != -1, c.constant);
        // `fade` and `logoAlpha` both belong to the sheet pass alone.
        EXPECT_EQ(c.program.uniform("fade") != -1, c.sheet);
        EXPECT_EQ(c.program.uniform("logoAlpha") != -1, c.sheet);
    }
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0) << "no program is left current after creation";
    releasePassPrograms();
    for (const auto& c : cases)
        EXPECT_EQ(c.program.id(), 0u) << c.name;
    // Releasing twice must be harmless.
    releasePassPrograms();
}
