// ShaderProgram: a vertex and fragment shader pair linked into one program. Sources are shader
// bodies without a version line: create puts this GL's version line first (gl_api.h) and a
// precision for fragment shaders under GL_ES, so one body serves the desktop and the browser.
#pragma once

#include "gpu/gl_api.h"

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
