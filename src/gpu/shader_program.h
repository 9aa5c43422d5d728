// ShaderProgram: a vertex and fragment shader pair linked into one program, and setting the
// uniforms the passes share. Sources are shader bodies without a version line: create puts the
// prelude of glsl_prelude.h first, so one body serves the desktop and the browser.
#pragma once

#include "gpu/gl_api.h"
#include "gpu/matrix.h"

#include <string>

// Attribute locations bound before linking, the same in every program.
constexpr GLuint positionAttribute = 0;   // "position"
constexpr GLuint texcoordAttribute = 1;   // "texcoord"
constexpr GLuint normalAttribute = 2;     // "normal"

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram() { destroy(); }
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the compiler's or linker's first line in `error` (also
    // when the GL has no shaders). Needs a current context; create on a live program releases
    // it first. Samplers named unit0 to unit3 read texture units 0 to 3.
    bool create(const char* vertexBody, const char* fragmentBody, std::string* error);
    void destroy();
    void use() const;
    static void useNone();
    // -1 when the program has no active uniform of that name.
    GLint uniform(const char* name) const;
    GLuint id() const { return program; }

private:
    GLuint program = 0;   // 0 while the program holds none
};

// create, with the program named in the error: "<name> program: <why>".
bool createNamedProgram(ShaderProgram& program, const char* name, const char* vertexBody, const char* fragmentBody,
                        std::string* error);

// Set a uniform of the current program. A colour is clamped to [0, 1] first, as the GL clamps
// a vertex colour; a colour location of -1 (a program without one) sets nothing.
void setMatrixUniform(GLint location, const Mat4& matrix);
void setColourUniform(GLint location, const float colour[4]);
