// Show greeting: the greeting the text sequence shows in place of its own texts, if the user
// gave one. Set once at start-up, before the first frame.
#pragma once

#include "effects/greeting.h"

// From now on the text sequence shows this greeting.
void setShowGreeting(const Greeting& greeting);
// The greeting to show; null for the show's own texts.
const Greeting* showGreeting();
