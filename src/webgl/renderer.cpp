// WebGL renderer: shaders in GLSL ES 1.00 with the arithmetic of the texture environments they
// replace (GL_MODULATE, GL_COMBINE with GL_SUBTRACT, GL_ALPHA textures), and buffers.
#include "webgl/renderer.h"

#include "geometry/show_mesh.h"
#include "gpu/font_layout.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// The single set of GL objects shared by the renderer and every pass; a handle of 0 means not
// created.
WebResources webResources;

namespace {

// When false, every pass that checks passesDrawn returns before making any GL call.
bool drawingOn = true;

// GLSL ES fragment shaders have no default float precision, so this prefix goes in front of every
// fragment shader: highp where the GPU offers it in fragments, otherwise mediump.
const char* const fragmentPrecision = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)";

// Attribute names match the locations buildProgram binds (position 0, texcoord 1) and the layout
// bindStreamArrays describes.
const char* const texturedVertexShader = R"(
attribute vec3 position;
attribute vec2 texcoord;
uniform mat4 mvp;
varying vec2 uv;
void main() {
    uv = texcoord;
    gl_Position = mvp * vec4(position, 1.0);
}
)";

// Object-linear generation with the default planes: s = x, t = y in object space.
const char* const sceneVertexShader = R"(
attribute vec3 position;
uniform mat4 mvp;
varying vec2 uv;
void main() {
    uv = position.xy;
    gl_Position = mvp * vec4(position, 1.0);
}
)";

// Both textures are sampled at the same object-space uv, then multiplied together and by the
// colour.
const char* const sceneFragmentShader = R"(
uniform sampler2D unit0;
uniform sampler2D unit1;
uniform vec4 colour;
varying vec2 uv;
void main() {
    gl_FragColor = colour * texture2D(unit0, uv) * texture2D(unit1, uv);
}
)";

const char* const modulateFragmentShader = R"(
uniform sampler2D unit0;
uniform vec4 colour;
varying vec2 uv;
void main() {
    gl_FragColor = texture2D(unit0, uv) * colour;
}
)";

// The sheet's three additive layers in one draw: with GL_ONE, GL_ONE blending onto black the
// framebuffer holds the clamped sum either way.
const char* const layersFragmentShader = R"(
uniform sampler2D unit0;
uniform sampler2D unit1;
uniform sampler2D unit2;
uniform vec4 colour;
varying vec2 uv;
void main() {
    gl_FragColor = (texture2D(unit0, uv) + texture2D(unit1, uv) + texture2D(unit2, uv)) * colour;
}
)";

// The combiner's RGB is texel − constant clamped at 0; its alpha stays texel × primary alpha.
const char* const brightFragmentShader = R"(
uniform sampler2D unit0;
uniform vec4 colour;
uniform vec4 constant;
varying vec2 uv;
void main() {
    vec4 texel = texture2D(unit0, uv);
    gl_FragColor = vec4(max(texel.rgb - constant.rgb, 0.0), texel.a * colour.a);
}
)";

// An alpha texture reads (0, 0, 0, a): modulating keeps the colour and scales its alpha.
const char* const textFragmentShader = R"(
uniform sampler2D unit0;
uniform vec4 colour;
varying vec2 uv;
void main() {
    gl_FragColor = vec4(colour.rgb, colour.a * texture2D(unit0, uv).a);
}
)";

// The prefix and the body are passed as two strings that GL joins in order. On failure the log,
// cut to 511 characters, goes to stderr and the result is 0.
GLuint compileShader(GLenum kind, const char* prefix, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    const char* parts[2] = {prefix, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[512] = {0};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "pellum: shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Vertex shaders get an empty prefix because they default to highp. glDeleteShader ignores a 0
// left by a failed compile.
bool buildProgram(ShaderProgram& program, const char* vertexSource, const char* fragmentSource)
{
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, "", vertexSource);
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentPrecision, fragmentSource);
    if (!vertex || !fragment) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, vertex);
    glAttachShader(program.id, fragment);
    // Attribute locations take effect only when the program is linked, so they are bound before
    // glLinkProgram.
    glBindAttribLocation(program.id, 0, "position");
    glBindAttribLocation(program.id, 1, "texcoord");
    glLinkProgram(program.id);
    // The shaders stay alive while attached, so deleting them here only marks them to go with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    // program.id stays set on failure, so release, which fail calls, still deletes it.
    if (!linked) {
        std::fprintf(stderr, "pellum: shader program does not link\n");
        return false;
    }
    // A uniform a program lacks gives location -1, and glUniform calls with -1 are ignored; that
    // lets one ShaderProgram shape serve every shader.
    program.mvp = glGetUniformLocation(program.id, "mvp");
    program.colour = glGetUniformLocation(program.id, "colour");
    program.constant = glGetUniformLocation(program.id, "constant");
    // glUniform1i sets values on the current program, so the program must be in use first.
    glUseProgram(program.id);
    // Sampler unitN reads texture unit N; a program without it ignores the call.
    glUniform1i(glGetUniformLocation(program.id, "unit0"), 0);
    glUniform1i(glGetUniformLocation(program.id, "unit1"), 1);
    glUniform1i(glGetUniformLocation(program.id, "unit2"), 2);
    return true;
}

// Resetting to the default ShaderProgram also zeroes its uniform locations.
void releaseProgram(ShaderProgram& program)
{
    if (program.id)
        glDeleteProgram(program.id);
    program = ShaderProgram{};
}

// A mipmapped texture that reads transparent black until its image arrives.
GLuint placeholderTexture()
{
    // One 1×1 level is a whole mipmap chain, so the texture is complete under
    // GL_LINEAR_MIPMAP_LINEAR. It is left bound; create unbinds it afterwards.
    GLuint texture = 0;
    const unsigned char clear[4] = {0, 0, 0, 0};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

GLuint fontAtlasTexture()
{
    // GL_ALPHA stores one byte per texel. With no mipmaps the min filter must be a plain one for
    // the texture to be complete.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Alignment 1 reads rows whose width is not a multiple of 4 without padding; the default 4 is
    // restored afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, fontAtlasWidth, fontAtlasHeight, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, fontAtlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return texture;
}

// Indices are 16-bit, so meshes over 65536 vertices are refused: 65536 vertices need indices 0 to
// 65535. Only positions are uploaded, because the scene shader takes uv from position.
bool uploadTorus(WebResources& r)
{
    const std::unique_ptr<Mesh> mesh = buildShowMesh();
    if (!mesh || mesh->vertexCount > 65536)
        return false;
    std::vector<float> positions;
    positions.reserve(mesh->vertexCount * 3);
    for (uint32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        positions.insert(positions.end(), {p.x, p.y, p.z});
    }
    std::vector<uint16_t> indices;
    indices.reserve(mesh->faceCount * 3);
    for (uint32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        // A face that points past the vertex array fails the upload before any buffer is created,
        // so nothing is left half made.
        if (f.a >= mesh->vertexCount || f.b >= mesh->vertexCount || f.c >= mesh->vertexCount)
            return false;
        indices.insert(indices.end(), {static_cast<uint16_t>(f.a), static_cast<uint16_t>(f.b),
                                       static_cast<uint16_t>(f.c)});
    }
    glGenBuffers(1, &r.torusVertices);
    glBindBuffer(GL_ARRAY_BUFFER, r.torusVertices);
    glBufferData(GL_ARRAY_BUFFER, positions.size() * sizeof(float), positions.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &r.torusIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.torusIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(),
                 GL_STATIC_DRAW);
    r.torusIndexCount = static_cast<int>(indices.size());
    return true;
}

// GL_QUADS corners 0 1 2 3 become the triangles 0 1 2 and 0 2 3.
void uploadQuadIndices(WebResources& r)
{
    std::vector<uint16_t> indices;
    for (int q = 0; q < WebRenderer::maxQuads; ++q) {
        const uint16_t b = static_cast<uint16_t>(4 * q);
        indices.insert(indices.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                       static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)});
    }
    glGenBuffers(1, &r.quadIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(),
                 GL_STATIC_DRAW);
}

// Each quad of a strip, corners v0 v1 v3 v2 (pairs c and c + 1), is split along v0-v3 into
// (v2 v0 v3) and (v0 v1 v3), as Mesa splits GL_QUAD_STRIP with the last provoking vertex.
// The sheet's quads are not planar, so the diagonal shows in the picture.
void uploadSheetIndices(WebResources& r)
{
    using WebRenderer::sheetColumns;
    std::vector<uint16_t> indices;
    for (int strip = 0; strip < WebRenderer::sheetStrips; ++strip) {
        const int base = strip * 2 * sheetColumns;
        for (int c = 0; c + 1 < sheetColumns; ++c) {
            const uint16_t v0 = static_cast<uint16_t>(base + 2 * c);
            const uint16_t v1 = v0 + 1, v2 = v0 + 2, v3 = v0 + 3;
            indices.insert(indices.end(), {v2, v0, v3, v0, v1, v3});
        }
    }
    glGenBuffers(1, &r.sheetIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.sheetIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(),
                 GL_STATIC_DRAW);
    r.sheetIndexCount = static_cast<int>(indices.size());
}

// Interleaved vertices: three position floats at offset 0 and two texcoord floats at byte 12,
// following the x y z s t order in which TexturedVertex values are built.
void bindStreamArrays()
{
    glBindBuffer(GL_ARRAY_BUFFER, webResources.streamVertices);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
}

// Releases whatever exists so far; handles still 0 are ignored by the GL delete calls. The false
// result lets create return fail(...) directly.
bool fail(const char* what)
{
    std::fprintf(stderr, "pellum: cannot create the %s\n", what);
    WebRenderer::release();
    return false;
}

}

namespace WebRenderer {

// Order: render targets, programs, mesh, textures, buffers. Any failure releases everything
// already made, so a false result leaves no objects behind.
bool create()
{
    WebResources& r = webResources;
    if (!r.sceneTarget.create(1024, 512, true) || !r.targets256[0].create(256, 128, false) ||
        !r.targets256[1].create(256, 128, false) || !r.glow128.create(128, 64, false))
        return fail("render targets");
    if (!buildProgram(r.scene, sceneVertexShader, sceneFragmentShader) ||
        !buildProgram(r.modulate, texturedVertexShader, modulateFragmentShader) ||
        !buildProgram(r.bright, texturedVertexShader, brightFragmentShader) ||
        !buildProgram(r.text, texturedVertexShader, textFragmentShader) ||
        !buildProgram(r.layers, texturedVertexShader, layersFragmentShader))
        return fail("shader programs");
    if (!uploadTorus(r))
        return fail("torus mesh");
    r.surfaceTextures[0] = placeholderTexture();
    r.surfaceTextures[1] = placeholderTexture();
    r.logoTexture = placeholderTexture();
    r.fontTexture = fontAtlasTexture();
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenBuffers(1, &r.streamVertices);
    uploadQuadIndices(r);
    uploadSheetIndices(r);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Catches errors from calls whose results are not checked one by one; with no error the ||
    // short-circuits to true, and otherwise fail logs, releases and returns false.
    return glGetError() == GL_NO_ERROR || fail("GL objects");
}

// Every handle is zeroed afterwards, so a second release or a later create starts from empty.
void release()
{
    WebResources& r = webResources;
    r.sceneTarget.destroy();
    r.targets256[0].destroy();
    r.targets256[1].destroy();
    r.glow128.destroy();
    const GLuint textures[4] = {r.surfaceTextures[0], r.surfaceTextures[1], r.logoTexture, r.fontTexture};
    glDeleteTextures(4, textures);
    const GLuint buffers[5] = {r.torusVertices, r.torusIndices, r.streamVertices, r.quadIndices, r.sheetIndices};
    glDeleteBuffers(5, buffers);
    releaseProgram(r.scene);
    releaseProgram(r.modulate);
    releaseProgram(r.bright);
    releaseProgram(r.text);
    releaseProgram(r.layers);
    r.surfaceTextures[0] = r.surfaceTextures[1] = r.logoTexture = r.fontTexture = 0;
    r.torusVertices = r.torusIndices = r.streamVertices = r.quadIndices = r.sheetIndices = 0;
    r.torusIndexCount = r.sheetIndexCount = 0;
}

void setPassesDrawn(bool drawn) { drawingOn = drawn; }

bool passesDrawn() { return drawingOn; }

// Example: a colour alpha of 1.3 becomes 1.0 and -0.2 becomes 0.0, as the fixed-function current
// colour would.
void useProgram(const ShaderProgram& program, const Mat4& mvp, const float colour[4])
{
    glUseProgram(program.id);
    glUniformMatrix4fv(program.mvp, 1, GL_FALSE, mvp.m);
    // The fixed-function pipeline clamps the current colour.
    float clamped[4];
    for (int i = 0; i < 4; ++i)
        clamped[i] = std::clamp(colour[i], 0.0f, 1.0f);
    glUniform4fv(program.colour, 1, clamped);
}

void drawQuads(const TexturedVertex* corners, int quadCount)
{
    // The index buffer only covers maxQuads quads, so any quads beyond that are dropped rather
    // than read past the indices.
    quadCount = std::min(quadCount, maxQuads);
    if (quadCount <= 0)
        return;
    bindStreamArrays();
    // Re-specifying the data on each call replaces the whole stream buffer with these corners.
    glBufferData(GL_ARRAY_BUFFER, quadCount * 4 * sizeof(TexturedVertex), corners, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, webResources.quadIndices);
    glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, nullptr);
}

// The sheet shares the stream buffer with drawQuads, so drawSheet must come before any drawQuads
// call, which would overwrite it.
void uploadSheet(const TexturedVertex* vertices, int count)
{
    bindStreamArrays();
    glBufferData(GL_ARRAY_BUFFER, count * sizeof(TexturedVertex), vertices, GL_STREAM_DRAW);
}

// Draws whatever uploadSheet last stored; the sheet indices reach up to sheetStrips × 2 ×
// sheetColumns − 1, so that many vertices must have been uploaded.
void drawSheet()
{
    bindStreamArrays();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, webResources.sheetIndices);
    glDrawElements(GL_TRIANGLES, webResources.sheetIndexCount, GL_UNSIGNED_SHORT, nullptr);
}

}
