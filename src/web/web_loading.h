// WebLoading: what the page loads before the show can start: the three images, decoded by the
// browser into their textures, and the music: its first seconds for the live show, all of it for
// a video. The live show starts on what its first seconds draw (the logo) where the surface
// images, drawn from the sheet's start on, are due soon; until they have come the show's time
// stops short of the sheet.
#pragma once

namespace WebLoading {

enum class Progress { Loading, Loaded, Failed };
// Stills and the benchmark run on a stepped clock without music.
enum class Music { None, Start, Whole };

// Starts loading into the show's textures (the context must be current), and the music; the
// live show starts at startMs (ms), and one that starts on the sheet waits for its images.
void start(Music music, int startMs);
// Failed once an image could not load, also after the show started. Music that cannot be had
// counts as loaded: the show then runs without it.
Progress progress();
// The show time (ms) the live show may not yet reach: the sheet's start while the surface images
// are still coming, else none (INT_MAX).
int unreachableFromMs();

}
