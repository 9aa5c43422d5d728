// floor: the least this GL needs for the show's picture. Each stage of a frame is drawn as one
// full-target quad with the show's sampling and no overdraw, and timed to glFinish:
//   scene    the 1024 × 512 scene target, two trilinear repeating textures multiplied, depth tested;
//   mipmaps  the scene target's levels;
//   glow     the 256 × 128 and 128 × 64 glow targets, one bilinear-mipmapped read each;
//   sheet    the 1024 × 768 window, the three targets' reads summed (the scene's trilinear);
//   present  the buffer swap.
// The show's `--benchmark --passes` rows are then read against these, and its time to the first
// frame and peak resident set against the floor's: the same window, data and targets, with the
// least drawing.
//
// Usage: floor [--frames N] [--json] [--data DIR]   (default 600 frames)
// Exits 1 when the window or data fail, or when the last frame's scene stage drew nothing.
#include "app/data_folder.h"
#include "app/show_session.h"
#include "effects/show_resources.h"
#include "gpu/draw_stream.h"
#include "gpu/gl_api.h"
#include "gpu/shader_program.h"
#include "platform/gl_window.h"
#include "platform/process.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum Stage { Scene, Mipmaps, Glow, Sheet, Present, StageCount };
constexpr const char* stageNames[StageCount] = {"scene", "mipmaps", "glow", "sheet", "present"};

const char* const vertexBody = R"(
attribute vec3 position;
attribute vec2 texcoord;
varying vec2 uv;
void main() { uv = texcoord; gl_Position = vec4(position, 1.0); }
)";

// The torus's two surfaces at the scene's texture scale.
const char* const sceneFragment = R"(
uniform sampler2D unit0;
uniform sampler2D unit1;
varying vec2 uv;
void main() { gl_FragColor = texture2D(unit0, uv * 4.0) * texture2D(unit1, uv * 4.0); }
)";

const char* const copyFragment = R"(
uniform sampler2D unit0;
varying vec2 uv;
void main() { gl_FragColor = texture2D(unit0, uv); }
)";

const char* const sheetFragment = R"(
uniform sampler2D unit0;
uniform sampler2D unit1;
uniform sampler2D unit2;
varying vec2 uv;
void main() { gl_FragColor = texture2D(unit0, uv) + texture2D(unit1, uv) + texture2D(unit2, uv); }
)";

// One quad over the whole target, at depth z.
void drawFullQuad(float z)
{
    const TexturedVertex corners[4] = {
        {-1.0f, -1.0f, z, 0.0f, 0.0f}, {-1.0f, 1.0f, z, 0.0f, 1.0f}, {1.0f, 1.0f, z, 1.0f, 1.0f}, {1.0f, -1.0f, z, 1.0f, 0.0f}};
    DrawStream::drawQuads(corners, 1);
}

void drawInto(RenderTarget& target, RenderTarget& source, GLenum minFilter)
{
    target.beginDrawing();
    source.bindAsTexture(0);
    source.setFilter(minFilter, GL_LINEAR);
    drawFullQuad(0.0f);
    target.endDrawing();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct Options {
    int frames = 600;
    bool json = false;
    std::string data;
};

bool parse(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--frames") && hasValue) {
            options->frames = std::atoi(argv[++i]);
            if (options->frames < 1)
                return false;
        } else if (!std::strcmp(argv[i], "--data") && hasValue) {
            options->data = argv[++i];
        } else if (!std::strcmp(argv[i], "--json")) {
            options->json = true;
        } else {
            return false;
        }
    }
    return true;
}

}

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, &options)) {
        std::fprintf(stderr, "usage: floor [--frames N] [--json] [--data DIR]\n");
        return 2;
    }
    DataSearch search;
    search.given = options.data;   // else data under the working directory
    std::string folder, error;
    GLWindow::chooseOffscreenWithoutDisplay();
    GLWindow::registerClass();
    if (!findDataFolder(search, &folder, &error) || !GLWindow::create(1024, 768, false, ShowSession::showTitle, &error) ||
        !createShowResources(folder, &error)) {
        std::fprintf(stderr, "floor: %s\n", error.c_str());
        return 1;
    }
    GLWindow::setVsync(false);

    ShaderProgram scene, copy, sheet;
    if (!scene.create(vertexBody, sceneFragment, &error) || !copy.create(vertexBody, copyFragment, &error) ||
        !sheet.create(vertexBody, sheetFragment, &error)) {
        std::fprintf(stderr, "floor: %s\n", error.c_str());
        return 1;
    }

    std::array<std::vector<double>, StageCount> times;
    std::vector<double> frameTimes;
    double firstFrameAfterStart = 0.0;   // s
    using Clock = std::chrono::steady_clock;
    for (int frame = 0; frame < options.frames && GLWindow::isRunning(); ++frame) {
        GLWindow::pumpMessage();
        const Clock::time_point frameStart = Clock::now();
        Clock::time_point mark = frameStart;
        auto stageDone = [&](Stage stage) {
            glFinish();
            const Clock::time_point now = Clock::now();
            times[stage].push_back(std::chrono::duration<double, std::milli>(now - mark).count());
            mark = now;
        };

        // The show's clears are part of each stage, as they are in the show. Depth writes go on
        // before the clear: with them off the depth clear does nothing, and every frame after the
        // first would fail the depth test and shade nothing.
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        sceneTarget.beginDrawing();
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        scene.use();
        for (int unit = 0; unit < 2; ++unit) {
            surfaceTextures[unit].bind(unit);
            surfaceTextures[unit].setWrap(GL_REPEAT, GL_REPEAT);
        }
        drawFullQuad(0.5f);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        // endDrawing builds the mipmaps: timed as a stage of their own.
        stageDone(Scene);
        sceneTarget.endDrawing();
        stageDone(Mipmaps);

        copy.use();
        drawInto(targets256[0], sceneTarget, GL_LINEAR_MIPMAP_NEAREST);
        drawInto(targets128[0], targets256[0], GL_LINEAR_MIPMAP_NEAREST);
        stageDone(Glow);

        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sheet.use();
        RenderTarget* layers[3] = {&sceneTarget, &targets256[0], &targets128[0]};
        for (int unit = 0; unit < 3; ++unit) {
            layers[unit]->bindAsTexture(unit);
            layers[unit]->setFilter(unit == 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
        }
        drawFullQuad(0.0f);
        stageDone(Sheet);

        GLWindow::swapBuffers();
        stageDone(Present);
        if (frame == 0)
            firstFrameAfterStart = Process::secondsSinceStart();
        frameTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
    }

    // The last frame's scene stage must have drawn: a stage that shaded nothing would time as a
    // floor far below the truth. The surfaces are opaque and the clear is not.
    unsigned char centre[4] = {};
    if (sceneTarget.beginDrawing()) {
        const int x = sceneTarget.width() / 2, y = sceneTarget.height() / 2;
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        sceneTarget.endDrawing();
    }
    if (centre[3] != 255) {
        std::fprintf(stderr, "floor: the scene stage drew nothing\n");
        return 1;
    }

    double sum = 0.0;
    std::printf("%-8s %10s\n", "stage", "median ms");
    for (int stage = 0; stage < StageCount; ++stage) {
        const double ms = median(times[stage]);
        sum += ms;
        std::printf("%-8s %10.2f\n", stageNames[stage], ms);
    }
    std::printf("%-8s %10.2f (median frame %.2f ms over %zu frames)\n", "sum", sum, median(frameTimes), frameTimes.size());
    const long peakKiB = Process::peakResidentKiB();
    std::printf("time to first frame: %.3f s, peak resident: %.1f MiB\n", firstFrameAfterStart, peakKiB / 1024.0);
    if (options.json) {
        std::printf("{\"frames\":%zu,\"frame_ms_median\":%.3f,\"time_to_first_frame_s\":%.4f,\"peak_rss_kib\":%ld",
                    frameTimes.size(), median(frameTimes), firstFrameAfterStart, peakKiB);
        for (int stage = 0; stage < StageCount; ++stage)
            std::printf(",\"%s_ms\":%.3f", stageNames[stage], median(times[stage]));
        std::printf("}\n");
    }
    // No SDL_Quit, as in the show: it unloads the GL libraries, and the leak checker then counts
    // what they still held as lost.
    releaseShowResources();
    GLWindow::destroy();
    return 0;
}
