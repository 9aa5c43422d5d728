// Demo: start-up creates the resource set in one fixed order and stops at the first failure;
// shutdown releases it in one fixed order and tolerates every partial state.
#include "app/demo.h"

#include "app/resources.h"
#include "app/timeline.h"
#include "audio/level_meter.h"
#include "audio/music_stream.h"
#include "geometry/show_mesh.h"
#include "gpu/bitmap_font.h"
#include "platform/gl_window.h"
#include "platform/message_box.h"

namespace {

constexpr int windowWidth = 1024;
constexpr int windowHeight = 768;
constexpr int musicVolumePercent = 75;

bool createRenderTargets()
{
    if (!sceneTarget.create(1024, 512))
        return false;
    for (int i = 0; i < 2; ++i) {
        if (!targets256[i].create(256, 128) || !targets128[i].create(128, 64) || !targets64[i].create(64, 32))
            return false;
    }
    return true;
}

bool wantsFullScreen(ScreenChoice screen)
{
    switch (screen) {
    case ScreenChoice::Windowed: return false;
    case ScreenChoice::FullScreen: return true;
    case ScreenChoice::Ask: break;
    }
    return askYesNo("Go fullscreen?", "Pellum 2004");
}

}

namespace Demo {

bool init(ScreenChoice screen, MusicOutput music)
{
    if (!GLWindow::create(windowWidth, windowHeight, wantsFullScreen(screen)))
        return false;
    const bool musicStarted = music == MusicOutput::Device ? MusicStream::init() : MusicStream::initOffline();
    if (!musicStarted || !MusicStream::open("data/chicken-surplus.ogg"))
        return false;
    LevelMeter::init();
    if (!loadTexture(surfaceTextures[0], "data/txr1.jpg") || !loadTexture(surfaceTextures[1], "data/txr3.jpg")
        || !loadTexture(logoTextures[0], "data/santa4.png"))
        return false;
    if (!createRenderTargets())
        return false;
    createFontTexture(&fontTexture);

    const std::unique_ptr<Mesh> torus = buildShowMesh();
    torusBuffer = std::make_unique<MeshBuffer>();
    return torus && torusBuffer->upload(*torus);
}

void startMusic()
{
    MusicStream::play(false);
    MusicStream::setVolumePercent(musicVolumePercent);
}

void run()
{
    startMusic();
    while (GLWindow::isRunning()) {
        GLWindow::pumpMessage();
        LevelMeter::update();
        if (!Timeline::frame())
            break;   // the show is over: this frame is not presented
        GLWindow::swapBuffers();
    }
    MusicStream::stop();
}

void shutdown()
{
    sceneTarget.destroy();
    for (int i = 0; i < 2; ++i) {
        targets256[i].destroy();
        targets128[i].destroy();
        targets64[i].destroy();
    }
    surfaceTextures[0].destroy();
    surfaceTextures[1].destroy();
    logoTextures[0].destroy();
    if (fontTexture != 0)
        glDeleteTextures(1, &fontTexture);
    // Released while the window's context is still current, rather than left to the context.
    if (torusBuffer) {
        torusBuffer->release();
        torusBuffer.reset();
    }
    LevelMeter::release();
    MusicStream::closeAll();
    GLWindow::destroy();
}

}
