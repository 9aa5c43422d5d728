// GLSL prelude: the lines ShaderProgram puts before every shader body, so that one body serves
// the desktop and the browser. The only GLSL that differs between the two builds lives here.
#pragma once

// GLSL ES 1.00 for WebGL 1, GLSL 1.20 for the desktop's compatibility context. Bodies keep to
// what both versions accept.
#ifdef __EMSCRIPTEN__
constexpr const char* glslVersionLine = "#version 100\n";
#else
constexpr const char* glslVersionLine = "#version 120\n";
#endif

// Before fragment bodies: GLSL ES has no default float precision there, and highp is optional;
// the glow's subtraction wants it where it exists. GLSL 1.20 never sees these lines.
constexpr const char* glslFragmentPrecision = R"(#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
)";
