#!/usr/bin/python3
"""Writes the show's music as a Standard MIDI File: an arrangement of the traditional
Welsh carol "Deck the Halls" (public domain) for glockenspiel, flute, strings, celesta,
choir, brass, bass and light percussion.

Usage: music_midi.py OUT.mid [--only CHANNEL]
--only keeps one channel (plus the tempo track) so each voice can be measured alone.

Time plan at 144 beats per minute (one 4/4 bar = 1.6667 s):
  bars  1-6   intro (0-10 s): the logo fades in and out, so pads and celesta only;
  bars  7-22  verse 1 (10 s), glockenspiel and flute lead;
  bars 23-38  verse 2 (36.7 s), strings lead, celesta counter-line, choir;
  bars 39-54  verse 3 (63.3 s), up a tone, everyone;
  bars 55-58  coda (90 s), the last "fa la la" and a held chord under the fade-out.
"""
import random
import struct
import sys

TICKS = 480                      # per quarter note
TEMPO_US = 416667                # microseconds per quarter: 144 bpm
BAR = 4 * TICKS
SEED = 2004

# Melody in F major: (MIDI note, length in beats), one list per bar.
MELODY = [
    [(72, 1.5), (70, .5), (69, 1), (67, 1)],
    [(65, 1), (67, 1), (69, 1), (65, 1)],
    [(67, .5), (69, .5), (70, .5), (67, .5), (69, 1.5), (67, .5)],
    [(65, 1), (64, 1), (65, 2)],
] * 2 + [
    [(67, 1.5), (69, .5), (70, 1), (67, 1)],
    [(69, 1.5), (70, .5), (72, 1), (67, 1)],
    [(69, .5), (71, .5), (72, 1), (74, .5), (76, .5), (77, 1)],
    [(76, 1), (74, 1), (72, 2)],
    [(72, 1.5), (70, .5), (69, 1), (67, 1)],
    [(65, 1), (67, 1), (69, 1), (65, 1)],
    [(74, .5), (74, .5), (74, .5), (74, .5), (72, 1.5), (70, .5)],
    [(69, 1), (67, 1), (65, 2)],
]

# Harmony per bar: (beat, chord) changes.
HARMONY = [
    [(0, 'F')], [(0, 'Bb'), (2, 'F')], [(0, 'C7'), (2, 'F')], [(0, 'C7'), (2, 'F')],
    [(0, 'F')], [(0, 'Bb'), (2, 'F')], [(0, 'C7'), (2, 'F')], [(0, 'C7'), (2, 'F')],
    [(0, 'C'), (2, 'C7')], [(0, 'F'), (2, 'C')], [(0, 'Am'), (2, 'G7')],
    [(0, 'C'), (1, 'G7'), (2, 'C')],
    [(0, 'F'), (2, 'Dm')], [(0, 'Bb'), (2, 'F')], [(0, 'Bb'), (2, 'C7')],
    [(0, 'F'), (1, 'C7'), (2, 'F')],
]
INTRO_HARMONY = [[(0, 'F')], [(0, 'Dm')], [(0, 'Gm')], [(0, 'C7')], [(0, 'Bb')], [(0, 'C7')]]

# Chord tones as pitch classes, root first.
CHORDS = {
    'F': [5, 9, 0], 'Bb': [10, 2, 5], 'C': [0, 4, 7], 'C7': [0, 4, 7, 10],
    'Dm': [2, 5, 9], 'Am': [9, 0, 4], 'G7': [7, 11, 2, 5], 'Gm': [7, 10, 2],
}

# Channel: (GM program, volume, pan, reverb send, chorus send).
GLOCK, FLUTE, STRINGS, BASS, CELESTA, BRASS, CHOIR, LEAD_STRINGS, DRUMS = 0, 1, 2, 3, 4, 5, 6, 7, 9
SETUP = {
    GLOCK: (9, 92, 76, 60, 0),
    FLUTE: (73, 88, 54, 50, 20),
    STRINGS: (48, 80, 40, 70, 30),
    BASS: (32, 86, 64, 20, 0),
    CELESTA: (8, 76, 92, 60, 0),
    BRASS: (61, 70, 70, 50, 10),
    CHOIR: (52, 70, 86, 80, 30),
    LEAD_STRINGS: (49, 80, 60, 60, 20),
    DRUMS: (0, 96, 64, 35, 0),
}
KICK, SIDE_STICK, SNARE, CLOSED_HAT, TAMBOURINE, CRASH, TRIANGLE = 36, 37, 38, 42, 54, 49, 81


class Song:
    def __init__(self):
        self.events = {ch: [] for ch in SETUP}
        self.rng = random.Random(SEED)

    def note(self, ch, tick, key, beats, vel, gate=0.92):
        vel = max(1, min(127, vel + self.rng.randint(-4, 4)))
        length = max(1, int(beats * TICKS * gate))
        self.events[ch].append((tick, 1, bytes([0x90 | ch, key, vel])))
        self.events[ch].append((tick + length, 0, bytes([0x80 | ch, key, 0])))

    def control(self, ch, tick, number, value):
        self.events[ch].append((tick, 0, bytes([0xB0 | ch, number, value])))


def bar_tick(bar):
    return bar * BAR


def chord_spans(harmony):
    """(start beat, length in beats, chord) for each change in a bar."""
    spans = []
    for i, (beat, name) in enumerate(harmony):
        end = harmony[i + 1][0] if i + 1 < len(harmony) else 4
        spans.append((beat, end - beat, name))
    return spans


def voicing(name, low, transpose):
    """Chord tones at or above `low`, close position."""
    keys = []
    for pc in CHORDS[name]:
        k = low + ((pc + transpose - low) % 12)
        keys.append(k)
    return sorted(keys)


def play_melody(song, ch, first_bar, transpose, octave, vel):
    for b, bar in enumerate(MELODY):
        tick = bar_tick(first_bar + b)
        for key, beats in bar:
            accent = 8 if tick % BAR == 0 else 0
            song.note(ch, tick, key + transpose + 12 * octave, beats, vel + accent)
            tick += int(beats * TICKS)


def play_pad(song, ch, first_bar, harmony, transpose, vel, low=55):
    for b, bar in enumerate(harmony):
        for beat, length, name in chord_spans(bar):
            tick = bar_tick(first_bar + b) + int(beat * TICKS)
            for key in voicing(name, low, transpose):
                song.note(ch, tick, key, length, vel, gate=0.98)


def play_bass(song, first_bar, harmony, transpose, vel, walking):
    """Root and fifth in half notes, or walking quarters (root, fifth, octave, fifth)."""
    for b, bar in enumerate(harmony):
        for beat, length, name in chord_spans(bar):
            tick = bar_tick(first_bar + b) + int(beat * TICKS)
            root = 36 + ((CHORDS[name][0] + transpose) % 12)
            fifth = root + 7
            if walking:
                steps = [(root, 1), (fifth, 1), (root + 12, 1), (fifth, 1)]
            else:
                steps = [(root, 2), (fifth, 2)]
            at = 0
            for key, beats in steps:
                if at >= length:
                    break
                song.note(BASS, tick + int(at * TICKS), key, min(beats, length - at),
                          vel - (10 if at % 2 else 0))
                at += beats


def play_arpeggio(song, ch, first_bar, harmony, transpose, vel, low=72):
    """Eighth-note broken chords, up and back down."""
    for b, bar in enumerate(harmony):
        for beat, length, name in chord_spans(bar):
            keys = voicing(name, low, transpose)
            keys = keys + [keys[0] + 12]
            pattern = keys + keys[-2:0:-1]
            for i in range(int(length * 2)):
                tick = bar_tick(first_bar + b) + int((beat + i * 0.5) * TICKS)
                song.note(ch, tick, pattern[i % len(pattern)], 0.5, vel - (6 if i % 2 else 0))


def play_drums(song, first_bar, bars, level, fill_last=True):
    """level 0: triangle and tambourine; 1: adds kick and side stick; 2: snare and hats."""
    for b in range(bars):
        base = bar_tick(first_bar + b)
        last = fill_last and b == bars - 1
        for eighth in range(8):
            tick = base + eighth * TICKS // 2
            on_beat = eighth % 2 == 0
            song.note(DRUMS, tick, TAMBOURINE, 0.5, (58 if on_beat else 44) + 6 * level)
            if level >= 2:
                song.note(DRUMS, tick, CLOSED_HAT, 0.5, 60 if on_beat else 46)
        if level == 0:
            song.note(DRUMS, base, TRIANGLE, 1, 70)
            continue
        song.note(DRUMS, base, KICK, 1, 96)
        song.note(DRUMS, base + 2 * TICKS, KICK, 1, 88)
        back = SNARE if level >= 2 else SIDE_STICK
        if last:
            for s in range(8):
                song.note(DRUMS, base + 2 * TICKS + s * TICKS // 4, SNARE, 0.25, 60 + 6 * s)
            song.note(DRUMS, base + TICKS, back, 1, 78)
        else:
            song.note(DRUMS, base + TICKS, back, 1, 80)
            song.note(DRUMS, base + 3 * TICKS, back, 1, 80)


def arrange():
    song = Song()
    for ch, (program, volume, pan, reverb, chorus) in SETUP.items():
        if ch != DRUMS:
            song.events[ch].append((0, 0, bytes([0xC0 | ch, program])))
        song.control(ch, 0, 7, volume)
        song.control(ch, 0, 10, pan)
        song.control(ch, 0, 91, reverb)
        song.control(ch, 0, 93, chorus)
        song.control(ch, 0, 11, 127)

    # Intro: strings swell in with the logo, celesta sparkles, triangle and bells.
    for i in range(16):
        song.control(STRINGS, i * BAR // 4, 11, 60 + i * 67 // 15)
    play_pad(song, STRINGS, 0, INTRO_HARMONY, 0, 76)
    play_arpeggio(song, CELESTA, 0, INTRO_HARMONY, 0, 78)
    play_bass(song, 2, INTRO_HARMONY[2:], 0, 84, walking=False)
    play_drums(song, 2, 2, 0, fill_last=False)
    play_drums(song, 4, 2, 1)

    # Verse 1, F major.
    play_melody(song, GLOCK, 6, 0, 1, 92)
    play_melody(song, FLUTE, 6, 0, 0, 80)
    play_pad(song, STRINGS, 6, HARMONY, 0, 70)
    play_bass(song, 6, HARMONY, 0, 92, walking=False)
    play_drums(song, 6, 16, 1)

    # Verse 2: strings take the tune, celesta and choir behind.
    play_melody(song, LEAD_STRINGS, 22, 0, 0, 92)
    play_arpeggio(song, CELESTA, 22, HARMONY, 0, 74, low=77)
    play_pad(song, CHOIR, 22, HARMONY, 0, 66, low=57)
    play_bass(song, 22, HARMONY, 0, 92, walking=True)
    play_drums(song, 22, 16, 2)

    # Verse 3 in G: bells, flute and brass on the tune over strings and choir.
    play_melody(song, GLOCK, 38, 2, 1, 96)
    play_melody(song, FLUTE, 38, 2, 0, 84)
    play_melody(song, BRASS, 38, 2, 0, 72)
    play_pad(song, STRINGS, 38, HARMONY, 2, 70)
    play_pad(song, CHOIR, 38, HARMONY, 2, 62, low=57)
    play_arpeggio(song, CELESTA, 38, HARMONY, 2, 66, low=79)
    play_bass(song, 38, HARMONY, 2, 96, walking=True)
    play_drums(song, 38, 16, 2)
    song.note(DRUMS, bar_tick(38), CRASH, 2, 90)

    # Coda: the last two bars of the tune again, then a held G major chord.
    tag = [[(74, .5)] * 4 + [(72, 1.5), (70, .5)], [(69, 1), (67, 1), (65, 2)]]
    for b, bar in enumerate(tag):
        tick = bar_tick(54 + b)
        for key, beats in bar:
            song.note(GLOCK, tick, key + 14, beats, 92)
            song.note(FLUTE, tick, key + 2, beats, 80)
            tick += int(beats * TICKS)
    coda = [[(0, 'Bb'), (2, 'C7')], [(0, 'F'), (1, 'C7'), (2, 'F')]]
    play_pad(song, STRINGS, 54, coda, 2, 70)
    play_bass(song, 54, coda, 2, 92, walking=False)
    play_drums(song, 54, 2, 1, fill_last=False)
    end = [[(0, 'F')], [(0, 'F')]]
    play_arpeggio(song, CELESTA, 56, end, 2, 70, low=79)
    for key in voicing('F', 55, 2):
        song.note(STRINGS, bar_tick(56), key, 8, 70, gate=1.0)
        song.note(CHOIR, bar_tick(56), key, 8, 62, gate=1.0)
    song.note(BASS, bar_tick(56), 31, 8, 90, gate=1.0)
    song.note(DRUMS, bar_tick(56), CRASH, 2, 80)
    song.note(DRUMS, bar_tick(56), TRIANGLE, 2, 70)
    return song


def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track(events, end_tick):
    data = b''
    now = 0
    for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        data += varlen(tick - now) + message
        now = tick
    data += varlen(max(0, end_tick - now)) + b'\xff\x2f\x00'
    return b'MTrk' + struct.pack('>I', len(data)) + data


def main():
    if len(sys.argv) not in (2, 4) or (len(sys.argv) == 4 and sys.argv[2] != '--only'):
        sys.exit(__doc__)
    song = arrange()
    only = int(sys.argv[3]) if len(sys.argv) == 4 else None
    # The file runs to bar 60 (100 s) so the renderer keeps the held chord's tail.
    end_tick = bar_tick(60)
    tempo = [(0, 0, b'\xff\x51\x03' + TEMPO_US.to_bytes(3, 'big')),
             (0, 0, b'\xff\x58\x04\x04\x02\x18\x08')]
    tracks = [track(tempo, end_tick)]
    for ch in sorted(song.events):
        if only is None or ch == only:
            tracks.append(track(song.events[ch], end_tick))
    header = b'MThd' + struct.pack('>IHHH', 6, 1, len(tracks), TICKS)
    with open(sys.argv[1], 'wb') as f:
        f.write(header + b''.join(tracks))


if __name__ == '__main__':
    main()
