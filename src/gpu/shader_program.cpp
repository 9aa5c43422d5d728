// ShaderProgram: the shaders are deleted once linked; the program keeps what it needs.
#include "gpu/shader_program.h"

#include "gpu/glsl_prelude.h"

#include <algorithm>

namespace {

// Gives the text up to its first newline, or all of it when there is none, so that a multi-line GL
// log becomes a one-line error.
std::string firstLine(const std::string& text)
{
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// Returns the shader's name. On failure it returns 0, deletes the shader and sets *error to
// "vertex shader: " or "fragment shader: " followed by the log's first line.
GLuint compile(GLenum kind, const char* body, std::string* error)
{
    const GLuint shader = glCreateShader(kind);
    // The three strings are compiled as one source in this order. The version line is therefore
    // first, and only a fragment shader gets the precision part; a vertex shader gets an empty
    // string in that slot.
    const char* parts[3] = {glslVersionLine, kind == GL_FRAGMENT_SHADER ? glslFragmentPrecision : "", body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    // A log longer than 511 characters is cut off here, and only its first line is kept anyway.
    char log[512] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + firstLine(log);
    glDeleteShader(shader);
    return 0;
}

}

bool ShaderProgram::create(const char* vertexBody, const char* fragmentBody, std::string* error)
{
    // Any program already held is released first, so a failed create leaves the object empty
    // rather than holding the old program.
    destroy();
    if (!glHasShaderPipeline()) {
        *error = "this GL has no GLSL 1.20";
        return false;
    }
    // The vertex shader is compiled first, so its error is reported and the fragment shader is
    // never compiled.
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexBody, error);
    if (!vertex)
        return false;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    // Attribute locations take effect only when bound before glLinkProgram, and this gives every
    // program the same locations 0, 1 and 2.
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, positionAttribute, "position");
    glBindAttribLocation(program, texcoordAttribute, "texcoord");
    glBindAttribLocation(program, normalAttribute, "normal");
    glLinkProgram(program);
    // The shaders are still attached, so deleting them only marks them; the GL frees them along
    // with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[512] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        *error = "link: " + firstLine(log);
        destroy();
        return false;
    }
    // glUniform1i sets uniforms of the current program only, so the program is made current around
    // the sampler loop.
    glUseProgram(program);
    const char* const samplers[4] = {"unit0", "unit1", "unit2", "unit3"};
    for (int unit = 0; unit < 4; ++unit) {
        const GLint location = glGetUniformLocation(program, samplers[unit]);
        // A sampler the shaders do not declare or use has location -1 and is skipped.
        if (location >= 0)
            glUniform1i(location, unit);
    }
    glUseProgram(0);
    return true;
}

void ShaderProgram::destroy()
{
    if (program)
        glDeleteProgram(program);
    // Resetting to 0 lets destroy run again, for example from the destructor after an explicit
    // destroy, without deleting twice.
    program = 0;
}

void ShaderProgram::use() const
{
    if (program)
        glUseProgram(program);
}

void ShaderProgram::useNone()
{
    // This is the same check create makes, so useNone can be called on a GL without shaders and
    // does nothing there.
    if (glHasShaderPipeline())
        glUseProgram(0);
}

GLint ShaderProgram::uniform(const char* name) const
{
    return program ? glGetUniformLocation(program, name) : -1;
}

bool createNamedProgram(ShaderProgram& program, const char* name, const char* vertexBody, const char* fragmentBody,
                        std::string* error)
{
    std::string why;
    if (program.create(vertexBody, fragmentBody, &why))
        return true;
    *error = std::string(name) + " program: " + why;
    return false;
}

void setMatrixUniform(GLint location, const Mat4& matrix)
{
    // GL_FALSE means no transpose, so matrix.m must already be in column-major order.
    glUniformMatrix4fv(location, 1, GL_FALSE, matrix.m);
}

void setColourUniform(GLint location, const float colour[4])
{
    if (location < 0)
        return;
    float clamped[4];
    for (int i = 0; i < 4; ++i)
        clamped[i] = std::clamp(colour[i], 0.0f, 1.0f);
    glUniform4fv(location, 1, clamped);
}
