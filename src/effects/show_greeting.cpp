// Show greeting: a copy held for the program's life; no greeting unless one is set.
#include "effects/show_greeting.h"

namespace {

struct State {
    Greeting greeting;
    bool set = false;
    int version = 0;
} state;

}

void setShowGreeting(const Greeting& greeting)
{
    state.greeting = greeting;
    state.set = true;
    ++state.version;
}

void clearShowGreeting()
{
    state.greeting = Greeting();
    state.set = false;
    ++state.version;
}

const Greeting* showGreeting() { return state.set ? &state.greeting : nullptr; }

int showGreetingVersion() { return state.version; }
