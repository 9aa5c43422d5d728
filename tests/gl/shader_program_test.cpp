// Shader programs: a good pair links and finds its uniforms, a bad one fails with the stage
// named, and create on a live program replaces it.
#include "gpu/shader_program.h"
#include "gpu/sheet_program.h"

#include "gl_test_window.h"

#include <string>

namespace {

class ShaderProgramTest : public GLTest {};

const char* const goodVertex = "#version 110\nvoid main() { gl_Position = ftransform(); }\n";
const char* const goodFragment = "#version 110\nuniform float level;\nvoid main() { gl_FragColor = vec4(level); }\n";

}

TEST_F(ShaderProgramTest, GoodSourcesLinkAndBadOnesSayWhichStageFailed)
{
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* errorStart;   // null: links
    };
    const Case cases[] = {
        {goodVertex, goodFragment, nullptr},
        {"#version 110\nvoid main() { gl_Position = nothing; }\n", goodFragment, "vertex shader: "},
        {goodVertex, "#version 110\nvoid main() { gl_FragColor = 1; }\n", "fragment shader: "},
    };
    for (const Case& c : cases) {
        ShaderProgram program;
        std::string error;
        const bool linked = program.create(c.vertex, c.fragment, &error);
        EXPECT_EQ(linked, c.errorStart == nullptr) << error;
        if (c.errorStart) {
            EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
            EXPECT_EQ(program.id(), 0u);
            EXPECT_EQ(program.uniform("level"), -1);
        } else {
            EXPECT_NE(program.uniform("level"), -1);
        }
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
    if (program.id() != first) {
        EXPECT_FALSE(glIsProgram(first)) << "the old program was kept";
    }
    program.destroy();
    EXPECT_EQ(program.id(), 0u);
    program.destroy();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderProgramTest, SheetProgramBuildsWithItsUniforms)
{
    ShaderProgram program;
    std::string error;
    ASSERT_TRUE(createSheetProgram(program, &error)) << error;
    for (const char* name : {"scene", "glow", "smallGlow", "logo", "fade", "logoAlpha"})
        EXPECT_NE(program.uniform(name), -1) << name;
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0) << "fixed function is back after creation";
}
