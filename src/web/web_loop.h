// WebLoop: the page's frame loop, one call per browser frame in the phase the page is in:
// loading, waiting for the start button, running the show, benchmarking, or over. Also the
// start button's way in (pellumStart), which plays the show, again after its end too.
#pragma once

#include "web/web_link.h"

namespace WebLoop {

// Hands the browser's frames to the loop for what the link asked (WebStartup begun for it);
// start-up comes first (WebStartup's steps), then loading.
void start(const WebLink::Request& request);

}
