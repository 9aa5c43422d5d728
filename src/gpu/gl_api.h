// GL API: the one place where the desktop's GL and the browser's WebGL differ. Everything
// else in src/gpu and src/effects uses only what both have: the OpenGL ES 2.0 subset.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#else
#include <GL/glew.h>
#endif

// The first line of every shader: GLSL ES 1.00 for WebGL 1, GLSL 1.20 for the desktop's
// compatibility context. Shader bodies keep to what both versions accept.
#ifdef __EMSCRIPTEN__
constexpr const char* glslVersionLine = "#version 100\n";
#else
constexpr const char* glslVersionLine = "#version 120\n";
#endif

// Whether this GL can run the passes: shaders, framebuffer objects and buffer objects. WebGL
// always can; a desktop GL may lack them (GLEW then leaves the entry points null).
inline bool glHasShaderPipeline()
{
#ifdef __EMSCRIPTEN__
    return true;
#else
    return GLEW_VERSION_2_1 && glCreateShader && glGenFramebuffers && glGenerateMipmap && glGenBuffers;
#endif
}

// Point sprites: WebGL always sizes points from gl_PointSize and gives gl_PointCoord; a
// compatibility context does so only with these two switched on.
inline void enableProgramPointSprites(bool on)
{
#ifndef __EMSCRIPTEN__
    if (on) {
        glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
        glEnable(GL_POINT_SPRITE);
    } else {
        glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
        glDisable(GL_POINT_SPRITE);
    }
#else
    (void)on;
#endif
}

// The depth that glClear writes: WebGL has only the float spelling, a compatibility context
// has had the double one since GL 1.0.
inline void setClearDepth(float depth)
{
#ifdef __EMSCRIPTEN__
    glClearDepthf(depth);
#else
    glClearDepth(depth);
#endif
}
