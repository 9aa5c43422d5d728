// Show greeting: the greeting the text sequence shows in place of its own texts, if the user
// gave one. Set at start-up, before the first frame; the page's video maker sets a draft's for
// the frames it draws and then puts the show's back.
#pragma once

#include "effects/greeting.h"

// From now on the text sequence shows this greeting.
void setShowGreeting(const Greeting& greeting);
// From now on the text sequence shows the show's own texts.
void clearShowGreeting();
// The greeting to show; null for the show's own texts.
const Greeting* showGreeting();
// Counts the changes above, so that what is made for one greeting is known to be stale.
int showGreetingVersion();
