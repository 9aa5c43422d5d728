// WebAudio: the browser decodes and plays; this module only holds the JavaScript side's state
// (Module.pellumAudio) and reads the clock and levels from it once per frame.
#include "web/web_audio.h"

#include <emscripten.h>

namespace {

// Decoding needs no running context: an offline one does it without a user gesture.
EM_JS(void, musicLoad, (const char* url), {
    var audio = Module.pellumAudio = {buffer: null, failed: false, context: null, source: null,
                                      startAt: 0, lastMs: 0, playing: false};
    var path = UTF8ToString(url);
    fetch(path)
        .then(function(response) {
            if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
            return response.arrayBuffer();
        })
        .then(function(bytes) { return new OfflineAudioContext(2, 1, 44100).decodeAudioData(bytes); })
        .then(function(buffer) { audio.buffer = buffer; })
        .catch(function(error) {
            audio.failed = true;
            console.error('pellum: cannot play the music: ' + error);
        });
});

EM_JS(int, musicState, (), {
    var audio = Module.pellumAudio;
    if (!audio || audio.failed) return -1;
    return audio.buffer ? 1 : 0;
});

EM_JS(void, musicPlay, (), {
    var audio = Module.pellumAudio;
    if (!audio || !audio.buffer) return;
    if (!audio.context) {
        var Context = window.AudioContext || window.webkitAudioContext;
        audio.context = new Context();
        audio.gain = audio.context.createGain();
        audio.gain.gain.value = 0.75;
        audio.gain.connect(audio.context.destination);
    }
    audio.context.resume();
    audio.source = audio.context.createBufferSource();
    audio.source.buffer = audio.buffer;
    audio.source.connect(audio.gain);
    audio.startAt = audio.context.currentTime;
    audio.source.start(audio.startAt);
    audio.lastMs = 0;
    audio.playing = true;
});

EM_JS(void, musicStop, (), {
    var audio = Module.pellumAudio;
    if (!audio || !audio.playing) return;
    audio.source.stop();
    audio.source.disconnect();
    audio.playing = false;
});

EM_JS(void, musicPlayFrom, (int positionMs), {
    var audio = Module.pellumAudio;
    if (!audio || !audio.buffer || !audio.context) return;
    if (audio.playing) {
        audio.source.stop();
        audio.source.disconnect();
    }
    audio.context.resume();
    audio.source = audio.context.createBufferSource();
    audio.source.buffer = audio.buffer;
    audio.source.connect(audio.gain);
    var offset = positionMs / 1000;
    audio.startAt = audio.context.currentTime - offset;
    if (offset < audio.buffer.duration) audio.source.start(0, offset);
    audio.lastMs = positionMs;
    audio.playing = true;
});

EM_JS(void, musicHoldAt, (int positionMs), {
    var audio = Module.pellumAudio;
    if (audio && !audio.playing) audio.lastMs = positionMs;
});

EM_JS(void, musicQuery, (float* positionMs, float* left, float* right), {
    var audio = Module.pellumAudio;
    var levels = [0, 0];
    if (audio && audio.playing) {
        var context = audio.context;
        var latency = context.outputLatency || context.baseLatency || 0;
        var ms = Math.floor((context.currentTime - audio.startAt - latency) * 1000);
        if (ms > audio.lastMs) audio.lastMs = ms;
        var buffer = audio.buffer;
        var block = 256;
        var first = Math.floor(audio.lastMs * buffer.sampleRate / 1000 / block) * block;
        for (var c = 0; c < 2 && c < buffer.numberOfChannels; ++c) {
            var data = buffer.getChannelData(c);
            var peak = 0;
            for (var i = first; i < first + block && i < data.length; ++i)
                peak = Math.max(peak, Math.abs(data[i]));
            levels[c] = Math.min(peak * audio.gain.gain.value, 1);
        }
        if (buffer.numberOfChannels == 1) levels[1] = levels[0];
    }
    if (audio) audio.levels = levels;
    HEAPF32[positionMs >> 2] = audio ? audio.lastMs : 0;
    HEAPF32[left >> 2] = levels[0];
    HEAPF32[right >> 2] = levels[1];
});

}

namespace WebAudio {

void load(const char* url) { musicLoad(url); }

bool ready() { return musicState() == 1; }

bool failed() { return musicState() < 0; }

void play() { musicPlay(); }

void stop() { musicStop(); }

void playFrom(int positionMs) { musicPlayFrom(positionMs); }

void holdAt(int positionMs) { musicHoldAt(positionMs); }

void query(float* positionMs, float* left, float* right) { musicQuery(positionMs, left, right); }

}
