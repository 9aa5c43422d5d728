// GL API: the one place where the desktop's GL calls and the browser's WebGL calls differ
// (the shaders' version line differs too: glsl_prelude.h). What both builds compile in src/gpu
// and src/effects uses only what both have, the OpenGL ES 2.0 subset; the desktop's own files,
// which the web build leaves out (web/Makefile), may go beyond it, as frame_readback.cpp does
// with pixel-pack buffers and BGRA reads.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#else
#include <GL/glew.h>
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
