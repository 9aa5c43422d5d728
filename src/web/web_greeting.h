// WebGreeting: the greeting the page hands over as UTF-8 bytes (from the link at start-up, or
// from the Make your own text box to be checked), read as a greeting file is read and either
// shown or refused with its one line on the page.
#pragma once

namespace WebGreeting {

enum class Outcome { None, Shown, Refused };

// The link's greeting, if the page has one: shown from the first frame on, or refused with one
// line on stderr and the same line on the page.
Outcome takeLinkGreeting();
// For a video of the Make your own panel's draft: the draft is shown in place of the show's
// greeting (false, nothing changed, when the page has no draft or the draft is refused) until
// showOwnGreeting puts the show's back.
bool showDraftGreeting();
void showOwnGreeting();

}
