// Draw stream: one vertex buffer refilled for each draw, and index buffers rebuilt only when
// the shape of what is drawn changes (the quad count grows, or the strips' size differs).
#include "gpu/draw_stream.h"

#include "gpu/gl_api.h"
#include "gpu/shader_program.h"

#include <cstddef>
#include <cstdint>

namespace {

// The stream program's uniforms, named here once: their declarations and their lookups.
constexpr const char* mvpName = "mvp";
constexpr const char* colourName = "colour";

}

// Neither shader declares mvp or colour. createStreamProgram prepends those declarations, so these
// texts compile only through it.
const char* const drawStreamVertexShader = R"(
attribute vec3 position;
attribute vec2 texcoord;
varying vec2 uv;
void main()
{
    uv = texcoord;
    gl_Position = mvp * vec4(position, 1.0);
}
)";

// Each texel is multiplied by the colour uniform that useStreamProgram sets.
const char* const modulateFragmentShader = R"(
uniform sampler2D unit0;
varying vec2 uv;
void main()
{
    gl_FragColor = texture2D(unit0, uv) * colour;
}
)";

// On failure, the error comes from createNamedProgram and stream.mvp and stream.colour keep their
// previous values.
bool createStreamProgram(StreamProgram& stream, const char* name, const char* fragmentShader, std::string* error,
                         const char* vertexShader)
{
    const std::string vertex = std::string("uniform mat4 ") + mvpName + ";\n" + vertexShader;
    const std::string fragment = std::string("uniform vec4 ") + colourName + ";\n" + fragmentShader;
    if (!createNamedProgram(stream.program, name, vertex.c_str(), fragment.c_str(), error))
        return false;
    stream.mvp = stream.program.uniform(mvpName);
    stream.colour = stream.program.uniform(colourName);
    return true;
}

void releaseStreamProgram(StreamProgram& stream)
{
    stream.program.destroy();
    // -1 marks both locations as unset.
    stream.mvp = stream.colour = -1;
}

void useStreamProgram(const StreamProgram& stream, const Mat4& mvp, const float colour[4])
{
    // use() comes first, because the setters are given only a location, which applies to whichever
    // program is bound.
    stream.program.use();
    setMatrixUniform(stream.mvp, mvp);
    setColourUniform(stream.colour, colour);
}

namespace {

// Quad q uses corners 4q to 4q+3, so the last quad, 16383, ends at index 65535.
constexpr int maxQuads = 16384;   // four corners each: all that 16-bit indices can name

// release zeroes this state. A zero vertices name therefore means not created, and both draws
// return early on it.
struct {
    GLuint vertices = 0;
    GLuint quadIndices = 0;
    int quadCapacity = 0;         // quads the quad index buffer holds
    GLuint stripIndices = 0;
    int stripColumns = 0;         // the shape the strip index buffer was built for
    int stripCount = 0;
    GLsizei stripIndexCount = 0;
} state;

// The offsets point into the GL_ARRAY_BUFFER bound just before this call.
void bindArrays(GLsizei stride, size_t positionOffset, size_t texcoordOffset)
{
    glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(positionOffset));
    glEnableVertexAttribArray(positionAttribute);
    glVertexAttribPointer(texcoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(texcoordOffset));
    glEnableVertexAttribArray(texcoordAttribute);
}

// Leaving no buffer bound lets client-array draws such as drawBezierStrips pass real pointers
// afterwards.
void unbindArrays()
{
    glDisableVertexAttribArray(positionAttribute);
    glDisableVertexAttribArray(texcoordAttribute);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ensureQuadIndices(int quadCount)
{
    // The bind happens even when the buffer is big enough, because glDrawElements reads whichever
    // element buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.quadIndices);
    if (quadCount <= state.quadCapacity)
        return;
    // Capacity starts at 64 and doubles; for example, 100 quads gives 128. Since quadCount is at
    // most 16384, 4q always fits in 16 bits.
    int capacity = state.quadCapacity > 0 ? state.quadCapacity : 64;
    while (capacity < quadCount)
        capacity *= 2;
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(capacity) * 6);
    for (int q = 0; q < capacity; ++q) {
        const uint16_t b = static_cast<uint16_t>(4 * q);
        indices.insert(indices.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                       static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);
    state.quadCapacity = capacity;
}

void ensureStripIndices(int columns, int strips)
{
    // Binding here also covers the early return, as in ensureQuadIndices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.stripIndices);
    // The first call always builds, since stripColumns starts at 0 and drawStrips needs columns
    // above 1.
    if (columns == state.stripColumns && strips == state.stripCount)
        return;
    // Each strip holds pairs of vertices, and each step from pair c to c+1 gives two triangles.
    // For example, columns 3 and strips 2 give 2·2·6 = 24 indices.
    std::vector<uint16_t> indices;
    for (int strip = 0; strip < strips; ++strip) {
        const int base = strip * 2 * columns;
        for (int c = 0; c + 1 < columns; ++c) {
            const uint16_t v0 = static_cast<uint16_t>(base + 2 * c);
            const uint16_t v1 = v0 + 1, v2 = v0 + 2, v3 = v0 + 3;
            indices.insert(indices.end(), {v2, v0, v3, v0, v1, v3});
        }
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);
    state.stripColumns = columns;
    state.stripCount = strips;
    state.stripIndexCount = static_cast<GLsizei>(indices.size());
}

}

namespace DrawStream {

bool create()
{
    // Releasing first frees the buffers of an earlier create. Without the shader pipeline, the
    // state stays zero and every draw does nothing.
    release();
    if (!glHasShaderPipeline())
        return false;
    GLuint names[3] = {0, 0, 0};
    glGenBuffers(3, names);
    state.vertices = names[0];
    state.quadIndices = names[1];
    state.stripIndices = names[2];
    // A zero name means generation failed, so all three buffers are released together.
    if (names[0] && names[1] && names[2])
        return true;
    release();
    return false;
}

void release()
{
    const GLuint names[3] = {state.vertices, state.quadIndices, state.stripIndices};
    if (names[0] || names[1] || names[2])
        glDeleteBuffers(3, names);
    // This also forgets the capacities and shapes, so the next create starts its index buffers
    // from scratch.
    state = {};
}

void drawQuads(const TexturedVertex* corners, int quadCount)
{
    // Above 16384 quads, 16-bit indices cannot name every corner.
    if (!corners || quadCount <= 0 || quadCount > maxQuads || !state.vertices)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, state.vertices);
    // glBufferData copies the corners now, so the caller may reuse its array after the return.
    glBufferData(GL_ARRAY_BUFFER, static_cast<size_t>(quadCount) * 4 * sizeof(TexturedVertex), corners,
                 GL_STREAM_DRAW);
    bindArrays(sizeof(TexturedVertex), offsetof(TexturedVertex, x), offsetof(TexturedVertex, s));
    // This is called after the attribute setup, and nullptr is offset 0 into the element buffer it
    // binds.
    ensureQuadIndices(quadCount);
    glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, nullptr);
    unbindArrays();
}

void drawStrips(const std::vector<BezierVertex>& vertices, int columns, int strips)
{
    // More than one column gives each strip at least one quad. The 65536-vertex limit keeps every
    // vertex reachable by a 16-bit index.
    if (strips <= 0 || columns <= 1 || !state.vertices ||
        vertices.size() < static_cast<size_t>(strips) * columns * 2 ||
        static_cast<long>(strips) * columns * 2 > 65536)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, state.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<size_t>(strips) * columns * 2 * sizeof(BezierVertex),
                 vertices.data(), GL_STREAM_DRAW);
    bindArrays(sizeof(BezierVertex), offsetof(BezierVertex, position), offsetof(BezierVertex, s));
    ensureStripIndices(columns, strips);
    glDrawElements(GL_TRIANGLES, state.stripIndexCount, GL_UNSIGNED_SHORT, nullptr);
    unbindArrays();
}

}
