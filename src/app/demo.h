// Demo: the start-up and shutdown sequences of the show and its frame loop.
#pragma once

#include <string>

class OfflineClock;

enum class ScreenChoice {
    Ask,          // ask "Go fullscreen?" at start
    Windowed,
    FullScreen,
};

enum class MusicOutput {
    Device,    // played through the sound card, which drives the clock
    Offline,   // no device: a stepped clock renders the music (captures, benchmarks)
    Silent,    // no device: nothing is heard and the clock follows real time (--no-sound)
};

namespace Demo {

// Creates the window, music, meter, textures, render targets, font and torus, in that order,
// reading the data files from dataFolder; false at the first step that fails (the rest are
// not run), with one line for the user in `error` ("<what>: <why>"). The show session then runs
// on the clock of that music output.
bool init(ScreenChoice screen, MusicOutput music, const std::string& dataFolder, std::string* error);
// The stepped clock, which the session runs on after init with offline music.
OfflineClock& offlineClock();
// The live desktop host: starts the session at startMs and presents its frames until the show
// ends (with loop, never: it plays again from 0) or the user quits, handing it the player's keys.
void run(int startMs = 0, bool loop = false);
// Releases everything in a fixed order; harmless whatever init got to.
void shutdown();

}
