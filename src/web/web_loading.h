// WebLoading: what the page loads before the show can start: the three images, decoded by the
// browser into their textures, and for the live show the music.
#pragma once

namespace WebLoading {

enum class Progress { Loading, Loaded, Failed };

// Starts loading into the show's textures (the context must be current); the music too when
// withMusic (stills and the benchmark run on a stepped clock without it).
void start(bool withMusic);
// Failed once an image could not load. Music that cannot be had counts as loaded: the show then
// runs without it.
Progress progress();

}
