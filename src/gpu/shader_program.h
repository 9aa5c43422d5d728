// ShaderProgram: a GLSL 1.10 vertex and fragment shader pair linked into one program, for the
// few passes that draw faster as one program than as several fixed-function passes. Kept to
// GLSL 1.10 so that drivers without newer GLSL, and later a GLSL ES port, can use the sources.
#pragma once

#include <GL/glew.h>

#include <string>

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram() { destroy(); }
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the compiler's or linker's first line in `error` (also
    // when the driver has no GLSL). Needs a current context; create on a live program
    // releases it first.
    bool create(const char* vertexSource, const char* fragmentSource, std::string* error);
    void destroy();
    // Makes the program current; useNone goes back to fixed function.
    void use() const;
    static void useNone();
    // -1 when the program has no active uniform of that name.
    GLint uniform(const char* name) const;
    GLuint id() const { return program; }

private:
    GLuint program = 0;   // 0 while the program holds none
};
