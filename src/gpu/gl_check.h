// GL error check after a pass, in debug builds only: each error the GL has queued is logged as
// a DEBUG line naming the pass. Release builds compile it away, so a good run stays silent
// and no frame pays for the round trip.
#pragma once

#ifdef NDEBUG
inline void checkGl(const char*) {}
#else
void checkGl(const char* pass);
#endif
