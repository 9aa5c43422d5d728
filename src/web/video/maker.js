// The page's video maker: it owns the encoding of a span of the stepped show into one file —
// the frames as the module draws them (already in the video's YUV) and the music's samples of
// the same span — through the browser's WebCodecs encoders, muxed by mediabunny into MP4 or
// WebM, the file's bytes kept as a list of blobs as they come. esbuild bundles it with
// mediabunny into pellum-video.js (web/Makefile), which the page loads only when a video is
// asked for; it defines window.pellumVideo (chooseKind, make).
import {
  AudioSample, AudioSampleSource, Mp4OutputFormat, Output, StreamTarget, VideoSample, VideoSampleSource,
  Quality, WebMOutputFormat, canEncodeAudio, canEncodeVideo,
} from 'mediabunny';

// The kinds of file in the order they are tried: MP4 with H.264 plays nearly everywhere, with AAC
// more widely than with Opus; WebM where the browser has no H.264 encoder, or only a weak one.
// An H.264 encoder that also offers a constant quality (a quantizer per frame) is a full one
// (Firefox's); one without (OpenH264, Chromium's) needs three times the desktop's bits for its
// picture, where VP9 needs no more than the desktop's x264. So H.264 comes first only where its
// encoder has that mode (`fullAvc`), VP9 next, then H.264 anyway. All are encoded at a bitrate:
// both browsers' quantizer modes gave a worse picture for their bits.
const KINDS = [
  {container: 'mp4', video: 'avc', audio: 'aac', fullAvc: true},
  {container: 'mp4', video: 'avc', audio: 'opus', fullAvc: true},
  {container: 'webm', video: 'vp9', audio: 'opus'},
  {container: 'mp4', video: 'avc', audio: 'aac'},
  {container: 'mp4', video: 'avc', audio: 'opus'},
  {container: 'webm', video: 'vp8', audio: 'opus'},
];
// Bits per pixel of each frame at 30 fps. Measured at 60 fps on frame 60 of the sheet from 40 s
// at 1024 x 768, in RGB against the desktop's still (its own x264 capture: 36.4 dB, 1.28 MB for
// the 2 s): Chromium's VP9 at 0.08 gives 33.9 dB (0.59 MB), at 0.16 35.5 dB (1.08 MB), at 0.3
// 36.4 dB (1.81 MB); its H.264 at 0.14 gives 31.9 dB (1.05 MB), at 0.5 35.4 dB (3.59 MB).
// Firefox's H.264 at 0.14 gives 36.1 dB (0.92 MB).
const BITS_PER_PIXEL = {avc: 0.14, vp9: 0.2, vp8: 0.16};
// Any quantizer will do for asking whether the mode exists.
const PROBE_QUANTIZER = 20;
const AUDIO_BITRATE = {aac: 192000, opus: 160000};
const CHANNELS = 2;
// The frames' pixels as the module writes them (VideoPixels): BT.709, limited range.
const COLOUR_SPACE = {primaries: 'bt709', transfer: 'bt709', matrix: 'bt709', fullRange: false};
// The file's bytes leave the muxer in pieces of this size, each one blob.
const PIECE_BYTES = 4 * 1024 * 1024;
// Music is handed to the encoder a second at a time, ahead of the frames.
const MUSIC_PIECE_SECONDS = 1;

function videoBitrate(codec, width, height, fps) {
  // Frames at 60 fps differ less from each other: a bit more than half as many bits each.
  const perFrame = BITS_PER_PIXEL[codec] * (fps > 30 ? 0.6 : 1);
  return Math.round(width * height * fps * perFrame);
}

// The first kind this browser can encode at this size and rate, or null when none.
export async function chooseKind(width, height, fps, sampleRate) {
  for (const kind of KINDS) {
    const quality = kind.fullAvc
      ? new Quality({quantizer: PROBE_QUANTIZER})
      : new Quality({bitrate: videoBitrate(kind.video, width, height, fps)});
    const video = await canEncodeVideo(kind.video, {width, height, frameRate: fps, quality});
    if (!video) continue;
    const audio = await canEncodeAudio(kind.audio, {numberOfChannels: CHANNELS, sampleRate,
                                                    bitrate: AUDIO_BITRATE[kind.audio]});
    if (audio) return Object.assign({extension: kind.container, sampleRate}, kind);
  }
  return null;
}

// The muxer's writes kept as blobs in file order. Most come in order at the end; the few that
// go back (the header written last, a box's size) replace the bytes they cover by slicing the
// blobs around them, which copies nothing.
function blobList() {
  let parts = [];   // {start, blob}, in order, without gaps
  let size = 0;
  function place(data, position) {
    if (position > size) {
      parts.push({start: size, blob: new Blob([new Uint8Array(position - size)])});
      size = position;
    }
    const blob = new Blob([data]);
    const end = position + data.byteLength;
    if (position === size) {
      parts.push({start: position, blob});
      size = end;
      return;
    }
    const kept = [];
    let placed = false;
    for (const part of parts) {
      const partEnd = part.start + part.blob.size;
      if (partEnd <= position || part.start >= end) {
        if (part.start >= end && !placed) {
          kept.push({start: position, blob});
          placed = true;
        }
        kept.push(part);
        continue;
      }
      if (part.start < position) kept.push({start: part.start, blob: part.blob.slice(0, position - part.start)});
      if (!placed) {
        kept.push({start: position, blob});
        placed = true;
      }
      if (partEnd > end) kept.push({start: end, blob: part.blob.slice(end - part.start)});
    }
    if (!placed) kept.push({start: position, blob});
    parts = kept;
    size = Math.max(size, end);
  }
  return {
    writable: new WritableStream({write(chunk) { place(chunk.data, chunk.position); }}),
    blob(type) { return new Blob(parts.map((part) => part.blob), {type}); },
  };
}

// One turn of the event loop, so that clicks and the progress bar are seen between frames.
function yieldToPage() {
  if (globalThis.scheduler && scheduler.yield) return scheduler.yield();
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// Round half to even, as the desktop's lrint.
function roundEven(value) {
  const rounded = Math.round(value);
  return rounded - value === 0.5 && rounded % 2 !== 0 ? rounded - 1 : rounded;
}

// The music's frames [first, first + count) as the desktop's mixer writes them: each sample in
// single precision times the channel's gain, then × 32768, rounded and clamped to 16 bits,
// interleaved. Past the music's end it is silence.
function musicSamples(music, first, count) {
  const out = new Int16Array(count * CHANNELS);
  const gain = Math.fround(music.gain);
  for (let c = 0; c < CHANNELS; ++c) {
    const data = music.channels[Math.min(c, music.channels.length - 1)];
    const available = Math.max(0, Math.min(count, data.length - first));
    for (let i = 0; i < available; ++i) {
      const scaled = Math.fround(Math.fround(data[first + i]) * gain) * 32768;
      out[i * CHANNELS + c] = Math.max(-32768, Math.min(32767, roundEven(scaled)));
    }
  }
  return out;
}

class Cancelled extends Error {
  constructor() {
    super('cancelled');
    this.name = 'Cancelled';
  }
}

// Encodes job.frames frames and the span's music into a file of `kind` (from chooseKind):
//   job.width, height   the frames' size
//   job.draw(i)         draws frame i; its pixels (I420, valid until the next call), or null
//   job.fps             frames a second
//   job.music           {channels: [Float32Array…], sampleRate, first, count, gain}: the span's
//                       frames of the decoded music and the desktop's gain
//   job.signal          an AbortSignal: once aborted, the work stops and nothing is kept
//   job.progress(done)  after each frame
// Resolves to the file as a Blob; rejects with an error named 'Cancelled' when aborted.
export async function make(kind, job) {
  const sink = blobList();
  const format = kind.container === 'mp4'
    ? new Mp4OutputFormat({fastStart: 'reserve'})
    : new WebMOutputFormat();
  const output = new Output({format, target: new StreamTarget(sink.writable, {chunked: true, chunkSize: PIECE_BYTES})});
  const width = job.width, height = job.height;
  const video = new VideoSampleSource({
    codec: kind.video, bitrate: videoBitrate(kind.video, width, height, job.fps), keyFrameInterval: 2,
    latencyMode: 'quality',
  });
  const audio = new AudioSampleSource({codec: kind.audio, bitrate: AUDIO_BITRATE[kind.audio]});
  const music = job.music;
  const seconds = job.frames / job.fps;
  // Room for the header at the file's start: one packet per frame; audio packets last 20 ms
  // (Opus) or 23 ms (AAC), so 100 a second leave room enough.
  output.addVideoTrack(video, {frameRate: job.fps, maximumPacketCount: job.frames + 1});
  output.addAudioTrack(audio, {maximumPacketCount: Math.ceil(seconds * 100) + 64});
  const check = () => {
    if (job.signal.aborted) throw new Cancelled();
  };
  let musicDone = 0;   // frames of music handed over
  const musicUntil = async (untilSeconds) => {
    const until = Math.min(music.count, Math.ceil(untilSeconds * music.sampleRate));
    while (musicDone < until) {
      const count = Math.min(until - musicDone, Math.round(MUSIC_PIECE_SECONDS * music.sampleRate));
      const sample = new AudioSample({data: musicSamples(music, music.first + musicDone, count), format: 's16',
                                      numberOfChannels: CHANNELS, sampleRate: music.sampleRate,
                                      timestamp: musicDone / music.sampleRate});
      musicDone += count;
      try {
        await audio.add(sample);
      } finally {
        sample.close();
      }
    }
  };
  try {
    await output.start();
    for (let i = 0; i < job.frames; ++i) {
      check();
      await musicUntil((i + 1) / job.fps + MUSIC_PIECE_SECONDS);
      const pixels = job.draw(i);
      if (!pixels) throw new Error('frame ' + i + ' of the span could not be drawn');
      // The frame copies the pixels, which the next frame overwrites.
      const frame = new VideoFrame(pixels, {
        format: 'I420', codedWidth: width, codedHeight: height, colorSpace: COLOUR_SPACE,
        timestamp: Math.round(i * 1e6 / job.fps), duration: Math.round(1e6 / job.fps),
      });
      const sample = new VideoSample(frame);
      try {
        await video.add(sample);
      } finally {
        sample.close();
      }
      job.progress(i + 1);
      await yieldToPage();
    }
    check();
    await musicUntil(seconds);
    await output.finalize();
    check();
  } catch (error) {
    if (output.state !== 'finalized' && output.state !== 'canceled') await output.cancel().catch(() => {});
    throw job.signal.aborted ? new Cancelled() : error;
  }
  return sink.blob(format.mimeType);
}
