// The show's passes, read back pixel by pixel: scene, glow chain, sheet, logo band and text.
// The fixture creates the resource set as start-up does; a test swaps in plain textures or a
// simpler mesh where it needs a known colour. Every pass must leave no GL error behind.
#include "effects/frame_layout.h"
#include "effects/glow_chain.h"
#include "effects/logo_overlay.h"
#include "effects/scene_pass.h"
#include "effects/sheet_composite.h"
#include "effects/sheet_motion.h"
#include "effects/show_resources.h"
#include "effects/text_sequence.h"
#include "effects/text_slots.h"
#include "geometry/show_mesh.h"
#include "gpu/bitmap_font.h"
#include "gpu/frame_readback.h"
#include "gpu/pass_state.h"

#include "gl_test_window.h"
#include "source_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Rgba = std::array<int, 4>;

struct Box {
    int x0, y0, x1, y1;   // window pixels, y downward, exclusive upper bounds
};

class EffectsTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        std::string error;
        ASSERT_TRUE(createShowResources(sourceDataFolder(), &error)) << error;
        glViewport(0, 0, 1024, 768);
    }

    void TearDown() override
    {
        releaseShowResources();
        GLTest::TearDown();
    }

    static void makeUniformTexture(Texture& texture, Rgba colour)
    {
        std::vector<unsigned char> pixels(4 * 4 * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(colour[i % 4]);
        texture.create(4, 4, pixels.data());
    }

    static void uploadShowTorus()
    {
        torusBuffer = std::make_unique<MeshBuffer>();
        ASSERT_TRUE(torusBuffer->upload(*buildShowMesh()));
    }

    // A square in the plane z = 0, wound both ways so that culling keeps one side.
    static void uploadSquare(float halfSize)
    {
        Mesh wall(4, 4);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i)
            wall.vertices[i] = MeshVertex(corners[i][0] * halfSize, corners[i][1] * halfSize, 0.0f);
        wall.faces[0] = MeshFace(0, 1, 2);
        wall.faces[1] = MeshFace(0, 2, 3);
        wall.faces[2] = MeshFace(0, 2, 1);
        wall.faces[3] = MeshFace(0, 3, 2);
        torusBuffer = std::make_unique<MeshBuffer>();
        ASSERT_TRUE(torusBuffer->upload(wall));
    }

    static void fillTarget(RenderTarget& target, Rgba colour)
    {
        ASSERT_TRUE(target.beginDrawing());
        glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);   // the passes rely on their target's clear colour
        target.endDrawing();
    }

    static std::vector<unsigned char> readTarget(RenderTarget& target)
    {
        std::vector<unsigned char> pixels(static_cast<size_t>(target.width()) * target.height() * 4);
        EXPECT_TRUE(target.beginDrawing());
        glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        target.endDrawing();
        return pixels;
    }

    // The window's back buffer, rows top first, opaque.
    static std::vector<unsigned char> readWindow()
    {
        RgbaImage frame;
        readFrame(1024, 768, frame);
        return frame.pixels;
    }

    static void clearWindow()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    static Rgba pixelAt(const std::vector<unsigned char>& pixels, int width, int x, int y)
    {
        const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    static double inkIn(const std::vector<unsigned char>& window, const Box& box)
    {
        double sum = 0.0;
        for (int y = std::max(box.y0, 0); y < std::min(box.y1, 768); ++y)
            for (int x = std::max(box.x0, 0); x < std::min(box.x1, 1024); ++x)
                sum += window[(static_cast<size_t>(y) * 1024 + x) * 4];
        return sum;
    }
};

// GL errors are per context: a pass drawn into a target is checked while the target is current.
void expectNoGlError(const char* pass)
{
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "after " << pass;
}

void expectNear(Rgba actual, Rgba expected, int tolerance, const char* what)
{
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(actual[k], expected[k], tolerance) << what << ", channel " << k;
}

}

TEST_F(EffectsTest, SceneIsTransparentBlackAroundTheMeshWhichStartsLeftOfCentre)
{
    // A small square at the origin: at t = 0 it is only moved 0.5 along x, which the camera on
    // the negative z side sees to the left.
    makeUniformTexture(surfaceTextures[0], {255, 255, 255, 255});
    makeUniformTexture(surfaceTextures[1], {255, 255, 255, 255});
    uploadSquare(0.25f);
    ASSERT_TRUE(sceneTarget.beginDrawing());
    drawScenePass(0.0f);
    expectNoGlError("the scene pass");
    sceneTarget.endDrawing();
    const std::vector<unsigned char> scene = readTarget(sceneTarget);

    long covered = 0, coveredLeft = 0, uncovered = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const Rgba p = pixelAt(scene, 1024, x, y);
            if (p[3] == 0) {
                ++uncovered;
                ASSERT_EQ(p, (Rgba{0, 0, 0, 0})) << "uncovered pixel " << x << "," << y;
            } else {
                ++covered;
                coveredLeft += x < 512;
            }
        }
    }
    EXPECT_GT(uncovered, 0);
    ASSERT_GT(covered, 0);
    EXPECT_EQ(coveredLeft, covered) << "the mesh is moved to the left";
}

TEST_F(EffectsTest, SceneOfTheShowTorusIsTexturedByTheProductOfBothImages)
{
    // The camera sits inside the tube, so the torus fills the picture; every pixel is the
    // product of the two images' colours.
    makeUniformTexture(surfaceTextures[0], {255, 128, 255, 255});
    makeUniformTexture(surfaceTextures[1], {128, 255, 255, 255});
    uploadShowTorus();
    for (const float t : {0.0f, 36.0f}) {
        ASSERT_TRUE(sceneTarget.beginDrawing());
        drawScenePass(t);
        expectNoGlError("the scene pass");
        sceneTarget.endDrawing();
        const std::vector<unsigned char> scene = readTarget(sceneTarget);
        for (const auto& xy : {std::array<int, 2>{512, 256}, {10, 10}, {1000, 500}})
            expectNear(pixelAt(scene, 1024, xy[0], xy[1]), {128, 128, 255, 255}, 2, "scene");
    }
}

TEST_F(EffectsTest, BrightPassSubtractsTheCyclingColour)
{
    // Texel (1, 0.98, 0.75); constants (0.5, 0.5, 0.5), (1, 0.933, 0.933), (0, 0.5, 0.5).
    struct Case {
        float t;
        Rgba expected;
    };
    const Case cases[] = {
        {0.0f, {128, 122, 64, 255}},
        {10.0f, {0, 12, 0, 255}},
        {30.0f, {255, 122, 64, 255}},
    };
    for (const Case& c : cases) {
        fillTarget(sceneTarget, {255, 250, 191, 255});
        drawBrightPass(c.t);
        expectNoGlError("the bright pass");
        const std::vector<unsigned char> bright = readTarget(targets256[1]);
        expectNear(pixelAt(bright, 256, 128, 64), c.expected, 2, "centre");
        expectNear(pixelAt(bright, 256, 3, 120), c.expected, 2, "corner");
    }
}

TEST_F(EffectsTest, GlowIgnoresWhatTheSceneLeftTransparent)
{
    fillTarget(sceneTarget, {255, 255, 255, 0});
    drawGlowChain(0.0f);
    expectNoGlError("the glow chain");
    const std::vector<unsigned char> bright = readTarget(targets256[1]);
    expectNear(pixelAt(bright, 256, 128, 64), {128, 128, 128, 0}, 2, "bright pass keeps the colour");
    for (RenderTarget* glow : {&targets256[0], &targets128[0]}) {
        const std::vector<unsigned char> pixels = readTarget(*glow);
        EXPECT_EQ(*std::max_element(pixels.begin(), pixels.end()), 0) << glow->width() << " × " << glow->height();
    }
}

TEST_F(EffectsTest, BlurAveragesAndDownsampleBrightensUpToOne)
{
    fillTarget(targets256[1], {200, 100, 50, 255});
    drawGlowBlurPass();
    expectNoGlError("the blur");
    // Six taps of alpha 1/6 each: the colour is kept, the alpha becomes 6 × (1/6)².
    // Each tap is rounded to 8 bits on its own, so the sum may lose up to six steps.
    expectNear(pixelAt(readTarget(targets256[0]), 256, 128, 64), {200, 100, 50, 43}, 6, "blur");

    fillTarget(targets256[0], {128, 64, 26, 255});
    drawGlowDownsamplePass();
    expectNoGlError("the downsample");
    // Six taps of alpha 1/2 sum to three times the source, clamped at 1.
    expectNear(pixelAt(readTarget(targets128[0]), 128, 64, 32), {255, 192, 78, 255}, 3, "downsample");
}

TEST_F(EffectsTest, SheetAtRestCoversItsRectangleFacingTheViewer)
{
    makeUniformTexture(surfaceTextures[0], {255, 255, 255, 255});
    makeUniformTexture(surfaceTextures[1], {255, 255, 255, 255});
    makeUniformTexture(logoTextures[0], {0, 0, 0, 0});
    uploadSquare(50.0f);   // a wall across the whole view
    clearWindow();
    drawSheetComposite(0.0f, FrameLayout());
    expectNoGlError("the sheet composite");
    const std::vector<unsigned char> window = readWindow();

    // 4 × 2 units at 4.125 from a 40° camera: about 1023 × 512 pixels in the middle.
    struct Case {
        int x, y;
        bool onSheet;
    };
    const Case cases[] = {
        {512, 384, true},  {4, 132, true},    {1019, 132, true},  {4, 635, true},   {1019, 635, true},
        {512, 131, true},  {512, 637, true},  {512, 123, false},  {512, 645, false}, {512, 10, false},
        {512, 760, false},
    };
    for (const Case& c : cases) {
        const Rgba p = pixelAt(window, 1024, c.x, c.y);
        if (c.onSheet)
            EXPECT_EQ(p[0], 255) << c.x << "," << c.y;
        else
            EXPECT_EQ(p[0], 0) << c.x << "," << c.y;
    }
}

TEST_F(EffectsTest, LogoBandFadesInAndOut)
{
    makeUniformTexture(logoTextures[0], {255, 255, 255, 255});
    struct Case {
        float elapsed;
        int mode;
        int brightness;
    };
    const Case cases[] = {
        {0.0f, 0, 0},   {2.5f, 0, 128}, {5.0f, 0, 255},
        {0.0f, 1, 255}, {2.5f, 1, 128}, {5.0f, 1, 0},
    };
    for (const Case& c : cases) {
        clearWindow();
        drawLogoOverlay(c.elapsed, 5.0f, c.mode, FrameLayout());
        expectNoGlError("the logo overlay");
        const std::vector<unsigned char> window = readWindow();
        for (const int y : {129, 384, 638})
            EXPECT_NEAR(pixelAt(window, 1024, 512, y)[0], c.brightness, 2)
                << "mode " << c.mode << " at " << c.elapsed << " s, row " << y;
        for (const int y : {126, 642})
            EXPECT_EQ(pixelAt(window, 1024, 512, y)[0], 0) << "outside the band, row " << y;
    }
}

TEST_F(EffectsTest, TextOfEachSlotAppearsAtItsPositionWithTheSlotsAlphas)
{
    // The ink boxes of a text's rows, in window pixels (two per text unit).
    auto rowBoxes = [](int number) {
        const char* text = number == titleTextNumber ? titleText : textLines[number - 1];
        const Vec2& pen = textPositions[number];
        TextPen layoutPen{static_cast<int>(pen.x), static_cast<int>(pen.x), static_cast<int>(pen.y)};
        std::vector<Box> rows(1, Box{100000, 100000, -1, -1});
        for (const char* c = text; *c; ++c) {
            if (*c == '\n')
                rows.push_back(Box{100000, 100000, -1, -1});
            const GlyphQuad q = layoutNextGlyph(layoutPen, *c);
            if (q.x1 <= q.x0)
                continue;
            Box& b = rows.back();
            b = Box{std::min(b.x0, int(q.x0) * 2), std::min(b.y0, int(q.y0) * 2), std::max(b.x1, int(q.x1) * 2),
                    std::max(b.y1, int(q.y1) * 2)};
        }
        return rows;
    };
    // Ink of a text drawn alone at full alpha, row by row.
    auto fullInk = [&](int number) {
        clearWindow();
        // At the start of its slot a text is the outgoing one, at alpha 1 (the title's slot is 0).
        drawTextSequence(10.0f * number, 0.0f, FrameLayout());
        expectNoGlError("the text");
        const std::vector<unsigned char> window = readWindow();
        std::vector<double> ink;
        for (const Box& row : rowBoxes(number))
            ink.push_back(inkIn(window, row));
        return ink;
    };

    struct Slot {
        float d;
        int outgoing, incoming;   // 0 is the title
        float t;                  // the incoming text's alpha
    };
    const Slot slots[] = {{5.0f, 0, 1, 0.5f}, {45.0f, 4, 5, 0.5f}, {57.5f, 5, 6, 0.75f}, {93.0f, 9, 0, 0.5f}};
    for (const Slot& slot : slots) {
        const float d = slot.d;
        const std::vector<double> outgoingFull = fullInk(slot.outgoing);
        const std::vector<double> incomingFull = fullInk(slot.incoming);

        clearWindow();
        drawTextSequence(d, 0.0f, FrameLayout());
        expectNoGlError("the text");
        const std::vector<unsigned char> window = readWindow();
        double insideInk = 0.0;
        const struct {
            int number;
            const std::vector<double>& full;
            float alpha;
        } drawn[] = {{slot.outgoing, outgoingFull, 1.0f - slot.t}, {slot.incoming, incomingFull, slot.t}};
        for (const auto& text : drawn) {
            const std::vector<Box> rows = rowBoxes(text.number);
            for (size_t r = 0; r < rows.size(); ++r) {
                const double ink = inkIn(window, rows[r]);
                insideInk += ink;
                ASSERT_GT(text.full[r], 0.0) << "text " << text.number << " row " << r;
                EXPECT_NEAR(ink / text.full[r], text.alpha, 0.03)
                    << "at " << d << " s, text " << text.number << " row " << r;
            }
        }
        Box all{0, 0, 1024, 768};
        EXPECT_NEAR(inkIn(window, all), insideInk, 1.0) << "ink outside the laid-out rows at " << d << " s";
    }

    clearWindow();
    drawTextSequence(96.0f, 0.0f, FrameLayout());
    EXPECT_EQ(inkIn(readWindow(), Box{0, 0, 1024, 768}), 0.0) << "no text from 96 s on";
}

namespace {

// What one pass may have left behind in the shared context for the next one.
void leaveOddState()
{
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    brightProgram().use();
    surfaceTextures[1].bind(3);
    logoTextures[0].bind(2);
    glBindBuffer(GL_ARRAY_BUFFER, torusBuffer->vertexBuffer());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, torusBuffer->indexBuffer());
    glEnableVertexAttribArray(texcoordAttribute);
}

void leaveEndState()
{
    endPassState();
    glDepthFunc(GL_LESS);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

// No program; blending, depth test and culling off, depth writes on, front faces
// counter-clockwise; unit 0 active and units 0 to 3 unbound; no buffers and no attribute
// arrays; the window's framebuffer bound with its viewport.
void expectEndState(const char* pass)
{
    SCOPED_TRACE(pass);
    GLint value = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW);
    for (int unit = 3; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
        EXPECT_EQ(value, 0) << "unit " << unit;
    }
    for (const GLenum binding : {GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING, GL_FRAMEBUFFER_BINDING}) {
        glGetIntegerv(binding, &value);
        EXPECT_EQ(value, 0) << "binding 0x" << std::hex << binding;
    }
    for (const GLuint attribute : {positionAttribute, texcoordAttribute, normalAttribute}) {
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        EXPECT_EQ(value, 0) << "attribute " << attribute;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 1024, 768}));
}

}

// Every target shares the window's context, so a pass must not depend on what the pass before
// it left, and must itself end in one fixed state.
TEST_F(EffectsTest, PassesEndInAFixedStateWhateverTheyFind)
{
    uploadShowTorus();
    struct Case {
        const char* pass;
        void (*draw)();
    };
    const Case cases[] = {
        {"the scene pass", [] {
             if (sceneTarget.beginDrawing()) {
                 drawScenePass(12.0f);
                 sceneTarget.endDrawing();
             }
         }},
        {"the bright pass", [] { drawBrightPass(12.0f); }},
        {"the blur", [] { drawGlowBlurPass(); }},
        {"the downsample", [] { drawGlowDownsamplePass(); }},
        {"the sheet composite", [] { drawSheetComposite(12.0f, FrameLayout()); }},
        {"the logo overlay", [] { drawLogoOverlay(2.0f, 5.0f, FadeIn, FrameLayout()); }},
        {"the text", [] { drawTextSequence(42.0f, 0.0f, FrameLayout()); }},
    };
    for (const Case& c : cases) {
        for (const auto prepare : {leaveOddState, leaveEndState}) {
            prepare();
            c.draw();
            expectNoGlError(c.pass);
            expectEndState(c.pass);
        }
    }
}

TEST_F(EffectsTest, SceneAndGlowLookTheSameWhateverStateTheyFind)
{
    uploadShowTorus();
    std::vector<unsigned char> pictures[2];
    int i = 0;
    for (const auto prepare : {leaveEndState, leaveOddState}) {
        for (RenderTarget* target : {&sceneTarget, &targets256[1], &targets256[0], &targets128[0]})
            fillTarget(*target, {9, 9, 9, 9});
        prepare();
        ASSERT_TRUE(sceneTarget.beginDrawing());
        drawScenePass(20.0f);
        sceneTarget.endDrawing();
        prepare();
        drawBrightPass(20.0f);
        prepare();
        drawGlowBlurPass();
        prepare();
        drawGlowDownsamplePass();
        expectNoGlError("the scene and glow passes");
        for (RenderTarget* target : {&sceneTarget, &targets256[1], &targets256[0], &targets128[0]}) {
            const std::vector<unsigned char> pixels = readTarget(*target);
            pictures[i].insert(pictures[i].end(), pixels.begin(), pixels.end());
        }
        ++i;
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "a pass depends on the state it found";
}

// The sheet's one program does the work of the four additive and blended layers: each of its
// pixels is min(fade × (scene + glow + smaller glow), 1) with the logo mixed over it by the
// logo's alpha × logoAlpha, and that alpha lets the window show through.
TEST_F(EffectsTest, SheetAddsItsThreeLayersAndMixesTheLogoOver)
{
    fillTarget(sceneTarget, {100, 20, 0, 255});
    fillTarget(targets256[0], {60, 40, 10, 255});
    fillTarget(targets128[0], {120, 0, 30, 255});
    makeUniformTexture(logoTextures[0], {0, 200, 255, 128});
    std::vector<BezierVertex> vertices;
    tessellateBezierPatch(sheetRestGrid(), sheetColumns, sheetStrips, vertices);
    struct Case {
        float fade, logoAlpha;
        Rgba expected;   // at the window's centre, over a window cleared to (0, 0, 80)
    };
    const Case cases[] = {
        {1.0f, 0.0f, {255, 60, 120, 255}},     // the sum, red clamped at 1, added to the window
        {0.5f, 0.0f, {140, 30, 100, 255}},     // faded before the clamp
        {1.0f, 1.0f, {127, 130, 188, 255}},    // half the logo (its alpha 128) over the sum
        {0.4f, 0.5f, {84, 38, 98, 255}},       // a quarter of the faded logo
    };
    for (const Case& c : cases) {
        glClearColor(0.0f, 0.0f, 80.0f / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        drawSheetLayers(vertices, c.fade, c.logoAlpha, FrameLayout());
        expectNoGlError("the sheet layers");
        const Rgba centre = pixelAt(readWindow(), 1024, 512, 384);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(centre[k], c.expected[k], 2) << "fade " << c.fade << ", logo " << c.logoAlpha << ", channel " << k;
    }
}

namespace {

// While one lives, every name given to GLEW's delete entry points (buffers, framebuffers,
// renderbuffers, programs) is noted before the call goes on to the GL.
class CountedDeletes {
public:
    CountedDeletes()
    {
        deleted.clear();
        real = {__glewDeleteBuffers, __glewDeleteFramebuffers, __glewDeleteRenderbuffers, __glewDeleteProgram};
        __glewDeleteBuffers = [](GLsizei n, const GLuint* names) {
            note("buffer", n, names);
            real.buffers(n, names);
        };
        __glewDeleteFramebuffers = [](GLsizei n, const GLuint* names) {
            note("framebuffer", n, names);
            real.framebuffers(n, names);
        };
        __glewDeleteRenderbuffers = [](GLsizei n, const GLuint* names) {
            note("renderbuffer", n, names);
            real.renderbuffers(n, names);
        };
        __glewDeleteProgram = [](GLuint program) {
            note("program", 1, &program);
            real.program(program);
        };
    }
    ~CountedDeletes()
    {
        __glewDeleteBuffers = real.buffers;
        __glewDeleteFramebuffers = real.framebuffers;
        __glewDeleteRenderbuffers = real.renderbuffers;
        __glewDeleteProgram = real.program;
    }
    CountedDeletes(const CountedDeletes&) = delete;
    CountedDeletes& operator=(const CountedDeletes&) = delete;

    // "framebuffer 12", ..., in the order they were deleted; names 0 are not counted.
    static std::vector<std::string> deleted;

private:
    static void note(const char* kind, GLsizei n, const GLuint* names)
    {
        for (GLsizei i = 0; i < n; ++i)
            if (names[i] != 0)
                deleted.push_back(std::string(kind) + " " + std::to_string(names[i]));
    }

    static struct Real {
        PFNGLDELETEBUFFERSPROC buffers;
        PFNGLDELETEFRAMEBUFFERSPROC framebuffers;
        PFNGLDELETERENDERBUFFERSPROC renderbuffers;
        PFNGLDELETEPROGRAMPROC program;
    } real;
};

std::vector<std::string> CountedDeletes::deleted;
CountedDeletes::Real CountedDeletes::real;

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

}

// A second release deletes nothing, so it cannot take names the GL has since handed to new
// objects, whichever names the GL hands out. Textures are deleted through the GL's own entry
// point: their released names are taken again here (a compatibility context makes a texture of
// any name bound) and must survive. Everything else goes through GLEW's entry points, counted.
TEST_F(EffectsTest, ReleasingTwiceDeletesNothingTheSecondTime)
{
    makeLargeFontAtlas();
    ASSERT_NE(largeFontAtlas().id, 0u) << "the atlas made for large pictures is part of the set";
    std::vector<GLuint> textures = {fontTexture.id, largeFontAtlas().id,
                                    surfaceTextures[0].id, surfaceTextures[1].id, logoTextures[0].id};
    std::vector<std::string> expected = {"buffer " + std::to_string(torusBuffer->vertexBuffer()),
                                         "buffer " + std::to_string(torusBuffer->indexBuffer())};
    for (const RenderTarget* target : {&sceneTarget, &targets256[0], &targets256[1], &targets128[0], &targets128[1],
                                       &targets64[0], &targets64[1]}) {
        textures.push_back(target->textureId());
        expected.push_back("framebuffer " + std::to_string(target->framebuffer()));
    }
    for (const ShaderProgram* program : {&sceneProgram(), &glowTapProgram(), &brightProgram(), &logoProgram(),
                                         &textProgram(), &sheetProgram()})
        expected.push_back("program " + std::to_string(program->id()));

    std::vector<std::string> firstDeleted;
    {
        const CountedDeletes counted;
        releaseShowResources();
        firstDeleted = CountedDeletes::deleted;
    }
    // Else the count below could not see a second delete.
    for (const std::string& name : expected)
        EXPECT_TRUE(contains(firstDeleted, name)) << name << " was not deleted through GLEW's entry point";
    for (const GLuint name : textures) {
        ASSERT_NE(name, 0u);
        EXPECT_FALSE(glIsTexture(name)) << "texture " << name << " was not released";
        glBindTexture(GL_TEXTURE_2D, name);
        ASSERT_TRUE(glIsTexture(name)) << "texture " << name << " could not be taken again";
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    {
        const CountedDeletes counted;
        releaseShowResources();
        EXPECT_TRUE(CountedDeletes::deleted.empty()) << "deleted again: " << testing::PrintToString(CountedDeletes::deleted);
    }
    for (const GLuint name : textures)
        EXPECT_TRUE(glIsTexture(name)) << "texture " << name << " was deleted again";
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    expectNoGlError("the second release");
}
