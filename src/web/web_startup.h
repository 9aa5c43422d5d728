// WebStartup: the page's start-up after the link has been read, one step per call, so that the
// frame loop can run each in its own turn of the browser's event loop and none holds the page
// long: the WebGL context, then each of the show's render resources in the desktop's order,
// then the page's clock and the loading of the data. Each step's time goes to the browser's
// performance timeline as "pellum: <step>".
#pragma once

#include "web/web_link.h"

namespace WebStartup {

enum class Step { More, Done, Failed };

// Start-up for what the link asked; nothing runs yet.
void begin(const WebLink::Request& request);
// Runs the next step. Failed once a step failed (its line on stderr) or the context was lost,
// the page told.
Step next();

}
