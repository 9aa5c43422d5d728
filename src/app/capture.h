// Capture: the show rendered with a stepped clock into a video file (through the ffmpeg
// program) or a folder of numbered PNG frames, each with the music of the same span.
#pragma once

#include "app/frame_rate.h"
#include "app/stepped_run.h"

#include <cstdint>
#include <string>
#include <vector>

struct CaptureSettings {
    std::string output;              // a .mp4 or .mkv file, or a folder
    FrameRate rate;
    int64_t maxFrames = INT64_MAX;   // stop earlier than the end of the show
    std::vector<int64_t> stills;     // folder output: only these frame numbers (empty: all)
    bool stillsOnly = false;         // draw only the stills; step over the other frames
    FrameSize size;                  // of every frame, pixels
    SteppedSpan span;                // where in the show frame 0 is, and looping
    bool json = false;               // the run's figures as one JSON line on stdout
};

// What can be known before a frame is drawn: a usable output place, and ffmpeg for a video.
// False with a one-line reason.
bool checkCaptureOutput(const CaptureSettings& settings, std::string* error);

// Renders and writes the frames and the music; needs Demo::init with offline music. Returns
// the process exit code: 0 when everything was written, also after an interruption.
int runCapture(const CaptureSettings& settings);
