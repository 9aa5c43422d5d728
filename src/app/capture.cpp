// Capture: a video is written in two steps, so that its sound is exactly the show's own mix of
// exactly the frames captured: the frames go to one ffmpeg as they are drawn, then a second
// ffmpeg joins them with the music. An interrupted capture still gets both steps.
#include "app/capture.h"

#include "app/frame_writer.h"
#include "app/stepped_run.h"
#include "audio/music_stream.h"
#include "audio/wav_file.h"
#include "gpu/frame_readback.h"
#include "platform/process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The same program does the encoding, the joining with the music, and the lookup in
// checkCaptureOutput.
const char* const encoderProgram = "ffmpeg";
// Measured on 240 sheet frames: "veryfast" at CRF 16 encodes 2.5 times as fast as "fast" at
// CRF 18, with a file 6 % larger and the same quality within 0.002 SSIM and 0.15 dB PSNR.
const char* const x264Preset = "veryfast";
const char* const x264Quality = "16";
constexpr int readbackDepth = 3;   // frames in flight between the GL and the writer
constexpr size_t writerSlots = 2;  // frames waiting for the encoder

// The comparison ignores case, so "OUT.MP4" counts. extension() takes only the part after the last
// dot, so "a.frames.mkv" gives ".mkv".
bool hasVideoExtension(const std::string& path)
{
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".mp4" || extension == ".mkv";
}

std::string frameSizeText(const FrameSize& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The rate is written as a fraction, for example "60/1", which ffmpeg's -framerate option accepts.
std::string rateText(const FrameRate& rate)
{
    return std::to_string(rate.frames) + "/" + std::to_string(rate.seconds);
}

// Frames done, speed and time left, rewritten in place on a terminal; silent otherwise.
class Progress {
public:
    // Whether progress is shown is decided once, at construction. The start time is also taken
    // then, so the speed covers every frame since the Progress was made.
    explicit Progress(int64_t total) : total(total), shown(Process::stderrIsTerminal()) {}

    void update(int64_t done)
    {
        const auto now = std::chrono::steady_clock::now();
        // This limits output to about four lines a second. lastShown starts at the clock's epoch,
        // so the first call prints.
        if (!shown || now - lastShown < std::chrono::milliseconds(250))
            return;
        lastShown = now;
        const double elapsed = std::chrono::duration<double>(now - started).count();
        const double perSecond = elapsed > 0.0 ? static_cast<double>(done) / elapsed : 0.0;
        const double remaining = static_cast<double>(total - done);
        // For example, 3000 of 9000 frames after 60 s is 50 fps; the 6000 frames left take 120 s,
        // which prints as "2:00 left".
        const int left = perSecond > 0.0 ? static_cast<int>(remaining / perSecond) : 0;   // seconds
        std::fprintf(stderr, "\rpellum: frame %lld/%lld, %.1f fps, %d:%02d left   ",
                     static_cast<long long>(done), static_cast<long long>(total), perSecond, left / 60,
                     left % 60);
    }

    // This ends the line that \r kept rewriting, so later messages start on a fresh line.
    void finish()
    {
        if (shown)
            std::fputc('\n', stderr);
    }

private:
    int64_t total;
    bool shown;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastShown{};
};

// The error_code overload returns false for a missing or unreadable path instead of throwing.
bool writable(const fs::path& folder)
{
    std::error_code error;
    return fs::is_directory(folder, error) && Process::canWriteTo(folder.string());
}

// A looping run has no end of show, so only maxFrames bounds it; otherwise the count is capped at
// the frames from startMs to the end.
int64_t framesToCapture(const CaptureSettings& settings)
{
    if (settings.span.loop)
        return settings.maxFrames;
    return std::min(settings.maxFrames, steppedFrameCount(settings.rate, settings.span.startMs));
}

// The span's music is kept whole for the file: reserved and written over once at the start (up
// to one show's worth; a looping capture grows past it), so that its pages are resident from
// the first frame and the memory in use stays flat while frames are drawn.
void reserveMusic(const CaptureSettings& settings, std::vector<int16_t>* music)
{
    // The count is capped at one show's frames, so a looping capture with the default INT64_MAX
    // does not try to reserve without bound.
    const int64_t frames = std::min(framesToCapture(settings), steppedFrameCount(settings.rate));
    // A frame and a millisecond more: the last frame's music is rendered a little past its end.
    const int64_t samplesPerChannel = (frames + 1) * MusicStream::mixRate * settings.rate.seconds / settings.rate.frames
                                      + MusicStream::mixRate / 1000 + 1;
    // The count is doubled for the interleaved stereo that writeWavFile is later given (2
    // channels). assign writes zeros over every element, so the pages are touched; clear then
    // empties the vector but keeps its capacity for the run to append into.
    music->assign(static_cast<size_t>(samplesPerChannel) * 2, 0);
    music->clear();
}

void reportWritten(const SteppedRun& run, const CaptureSettings& settings)
{
    // For example, 600 frames at a rate of 60/1 make 10.000 s.
    const double seconds = static_cast<double>(run.frames) * static_cast<double>(settings.rate.seconds)
                           / static_cast<double>(settings.rate.frames);
    std::fprintf(stderr, "pellum: %s%lld frames (%.3f s) written to %s\n",
                 run.interrupted ? "interrupted; " : "", static_cast<long long>(run.frames), seconds,
                 settings.output.c_str());
    // The JSON line goes to stdout while the messages go to stderr, so the JSON line can be piped
    // on its own.
    if (settings.json)
        std::printf("{\"frames\":%lld,\"seconds\":%.3f,%s,\"last_position_ms\":%lld,\"wraps\":%lld}\n",
                    static_cast<long long>(run.frames), seconds,
                    memoryJsonMembers(run.memory, Process::peakResidentKiB()).c_str(),
                    static_cast<long long>(run.lastPositionMs), static_cast<long long>(run.wraps));
}

int captureVideo(const CaptureSettings& settings)
{
    // Both intermediate files are named after the output and are removed afterwards, whether or
    // not the join worked.
    const std::string videoPath = settings.output + ".frames.mkv";
    const std::string musicPath = settings.output + ".music.wav";
    ChildProcess encoder;
    // Frames arrive as the GL keeps them (BGRA, bottom row first): the encoder flips them.
    if (!encoder.start({encoderProgram, "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
                        "-pix_fmt", "bgra", "-s", frameSizeText(settings.size), "-framerate", rateText(settings.rate), "-i",
                        "pipe:0", "-an", "-vf", "vflip", "-c:v", "libx264", "-preset", x264Preset, "-crf",
                        x264Quality, "-pix_fmt", "yuv420p", videoPath})) {
        std::fprintf(stderr, "pellum: cannot start %s\n", encoderProgram);
        return 1;
    }

    Progress progress(framesToCapture(settings));
    FrameReadbackRing readback;
    readback.create(settings.size.width, settings.size.height, readbackDepth);
    FrameWriter writer(encoder, writerSlots);
    std::vector<unsigned char> frame;
    bool encoderFailed = false;
    std::vector<int16_t> music;
    reserveMusic(settings, &music);
    // When push hands back a finished frame in `frame`, that frame goes to the writer. Returning
    // false ends the run as soon as the encoder or the readback fails.
    const auto encodeFrame = [&](const SteppedFrame& f) {
        if (readback.push(frame))
            encoderFailed = !writer.write(frame);
        // f.index counts from 0, so index + 1 is the number of frames done.
        progress.update(f.index + 1);
        return !encoderFailed && !readback.failed();
    };
    const SteppedRun run = runSteppedShow(settings.rate, settings.maxFrames, &music, encodeFrame, FrameFilter(),
                                          settings.size, settings.span);
    // After the run, the frames still held in the ring are drained in order. This stops at the
    // first write that fails.
    while (!encoderFailed && readback.pop(frame))
        encoderFailed = !writer.write(frame);
    // The failure state is read before destroy() tears the ring down.
    const bool readbackFailed = readback.failed();
    readback.destroy();
    // The writer is finished before encoder.finish() waits for ffmpeg's exit code. A failure from
    // either step marks the encoding as failed.
    encoderFailed = !writer.finish() || encoderFailed;
    progress.finish();
    const int encoded = encoder.finish();
    bool joined = false;
    // Joining happens only when every frame reached the encoder, ffmpeg exited with 0, at least
    // one frame was made, and the WAV file was written.
    if (!encoderFailed && !readbackFailed && encoded == 0 && run.frames > 0
        && writeWavFile(musicPath.c_str(), music, MusicStream::mixRate, 2)) {
        ChildProcess muxer;
        // The video stream is taken from the first input and copied without re-encoding; the audio
        // comes from the WAV file and is encoded to AAC. +faststart moves the file's index to its
        // front.
        joined = muxer.start({encoderProgram, "-hide_banner", "-loglevel", "error", "-y", "-i", videoPath,
                              "-i", musicPath, "-map", "0:v:0", "-map", "1:a:0", "-c:v", "copy",
                              "-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart", settings.output})
                 && muxer.finish() == 0;
    }
    // Removal errors are ignored. The files go even after a failure, partial ones included.
    std::error_code ignored;
    fs::remove(videoPath, ignored);
    fs::remove(musicPath, ignored);
    // The run's error is checked first, so its message is the one shown when several steps failed.
    if (!run.error.empty()) {
        std::fprintf(stderr, "pellum: %s\n", run.error.c_str());
        return 1;
    }
    if (readbackFailed) {
        std::fprintf(stderr, "pellum: %s: a frame could not be read back from the GL\n", settings.output.c_str());
        return 1;
    }
    // One message covers every reason for not joining: an encoder or write failure, a non-zero
    // exit, no frames, the WAV file, or the muxer.
    if (!joined) {
        std::fprintf(stderr, "pellum: %s failed to write %s\n", encoderProgram, settings.output.c_str());
        return 1;
    }
    reportWritten(run, settings);
    return 0;
}

int captureFolder(const CaptureSettings& settings)
{
    const fs::path folder(settings.output);
    Progress progress(framesToCapture(settings));
    RgbaImage frame;
    std::string failedFile;
    std::vector<int16_t> music;
    reserveMusic(settings, &music);
    const auto writeFrame = [&](const SteppedFrame& f) {
        // Progress is updated for every frame, including the ones not written.
        progress.update(f.index + 1);
        const auto& stills = settings.stills;
        // When stills are set, every other frame is stepped over by returning true without reading
        // it back.
        if (!stills.empty() && std::find(stills.begin(), stills.end(), f.index) == stills.end())
            return true;
        char name[32];
        // The index is padded to six digits, for example frame_000042.png; a larger index simply
        // widens the name.
        std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(f.index));
        readFrame(settings.size.width, settings.size.height, frame);
        const std::string path = (folder / name).string();
        if (!writePngFile(path.c_str(), frame))
            failedFile = path;
        return failedFile.empty();
    };
    // The filter stays default-constructed unless stillsOnly asks that only the listed frames be
    // drawn.
    FrameFilter draws;
    if (settings.stillsOnly) {
        draws = [&settings](int64_t index) {
            return std::find(settings.stills.begin(), settings.stills.end(), index) != settings.stills.end();
        };
    }
    const SteppedRun run = runSteppedShow(settings.rate, settings.maxFrames, &music, writeFrame, draws, settings.size,
                                          settings.span);
    progress.finish();
    if (!run.error.empty()) {
        std::fprintf(stderr, "pellum: %s\n", run.error.c_str());
        return 1;
    }
    const std::string musicPath = (folder / "music.wav").string();
    // The music is written only when every frame was written, so the file reported is always the
    // first one that failed.
    if (failedFile.empty() && !writeWavFile(musicPath.c_str(), music, MusicStream::mixRate, 2))
        failedFile = musicPath;
    if (!failedFile.empty()) {
        std::fprintf(stderr, "pellum: cannot write %s\n", failedFile.c_str());
        return 1;
    }
    reportWritten(run, settings);
    return 0;
}

}

bool checkCaptureOutput(const CaptureSettings& settings, std::string* error)
{
    const fs::path output(settings.output);
    std::error_code status;
    if (settings.output.empty()) {
        *error = "no output given";
        return false;
    }
    if (hasVideoExtension(settings.output)) {
        if (!settings.stills.empty() || settings.stillsOnly) {
            *error = "--stills needs a folder as output";
            return false;
        }
        if (Process::findProgram(encoderProgram).empty()) {
            *error = std::string("cannot capture to a video: the ") + encoderProgram
                     + " program is not installed (or capture to a folder instead)";
            return false;
        }
        // A bare name such as "clip.mp4" has no parent path, so the working directory is checked
        // instead.
        const fs::path folder = output.has_parent_path() ? output.parent_path() : fs::path(".");
        // An existing folder that happens to carry a video extension is refused.
        if (fs::is_directory(output, status) || !writable(folder)) {
            *error = "cannot write " + settings.output;
            return false;
        }
        return true;
    }
    // A missing path without an extension is created as a folder. A failure to create it lands in
    // `status` and then shows up in the writable check.
    if (!fs::exists(output, status)) {
        if (output.has_extension()) {
            *error = "the output must be a .mp4 or .mkv file, or a folder: " + settings.output;
            return false;
        }
        fs::create_directories(output, status);
    }
    if (!writable(output)) {
        *error = "cannot write to the folder " + settings.output;
        return false;
    }
    return true;
}

int runCapture(const CaptureSettings& settings)
{
    // The extension alone picks the route, by the same test checkCaptureOutput used.
    return hasVideoExtension(settings.output) ? captureVideo(settings) : captureFolder(settings);
}
