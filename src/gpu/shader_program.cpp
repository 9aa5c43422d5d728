// ShaderProgram: the shaders are deleted once linked; the program keeps what it needs.
#include "gpu/shader_program.h"

namespace {

bool glslEntryPoints()
{
    return glCreateShader && glShaderSource && glCompileShader && glGetShaderiv && glGetShaderInfoLog &&
           glCreateProgram && glAttachShader && glLinkProgram && glGetProgramiv && glGetProgramInfoLog &&
           glDeleteShader && glDeleteProgram && glUseProgram && glGetUniformLocation;
}

std::string firstLine(const std::string& text)
{
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

GLuint compile(GLenum kind, const char* source, std::string* error)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    char log[512] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + firstLine(log);
    glDeleteShader(shader);
    return 0;
}

}

bool ShaderProgram::create(const char* vertexSource, const char* fragmentSource, std::string* error)
{
    destroy();
    if (!glslEntryPoints()) {
        *error = "the driver has no GLSL";
        return false;
    }
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex)
        return false;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return true;
    char log[512] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    *error = "link: " + firstLine(log);
    destroy();
    return false;
}

void ShaderProgram::destroy()
{
    if (program)
        glDeleteProgram(program);
    program = 0;
}

void ShaderProgram::use() const
{
    if (program)
        glUseProgram(program);
}

void ShaderProgram::useNone()
{
    if (glUseProgram)
        glUseProgram(0);
}

GLint ShaderProgram::uniform(const char* name) const
{
    return program ? glGetUniformLocation(program, name) : -1;
}
