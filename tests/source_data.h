// Where the show's data files and the project's other files sit in the source tree, as absolute
// paths fixed at build time, so that a test program finds them from whatever folder it is started.
#pragma once

inline const char* sourceDataFolder() { return PELLUM_SOURCE_DATA; }
inline const char* sourceFolder() { return PELLUM_SOURCE_FOLDER; }
