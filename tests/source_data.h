// Where the show's data files sit in the source tree, as an absolute path fixed at build time,
// so that a test program finds them from whatever folder it is started.
#pragma once

inline const char* sourceDataFolder() { return PELLUM_SOURCE_DATA; }
