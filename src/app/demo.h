// Demo: the start-up and shutdown sequences of the show and its frame loop.
#pragma once

enum class ScreenChoice {
    Ask,          // ask "Go fullscreen?" at start
    Windowed,
    FullScreen,
};

enum class MusicOutput {
    Device,    // played through the sound card, which drives the clock
    Offline,   // no device: a stepped clock renders the music (captures, benchmarks)
};

namespace Demo {

// Creates the window, music, meter, textures, render targets, font and torus, in that order;
// false at the first step that fails (the rest are not run).
bool init(ScreenChoice screen, MusicOutput music = MusicOutput::Device);
// Plays the music once from its start at the show's volume (75 %).
void startMusic();
// Starts the music and draws frames until the show ends or the user quits.
void run();
// Releases everything in a fixed order; harmless whatever init got to.
void shutdown();

}
