// Show greeting: a copy held for the program's life; no greeting unless one is set.
#include "effects/show_greeting.h"

namespace {

struct State {
    Greeting greeting;
    bool set = false;
} state;

}

void setShowGreeting(const Greeting& greeting)
{
    state.greeting = greeting;
    state.set = true;
}

void clearShowGreeting()
{
    state.greeting = Greeting();
    state.set = false;
}

const Greeting* showGreeting() { return state.set ? &state.greeting : nullptr; }
