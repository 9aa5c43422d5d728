// WebGreeting: the page keeps the bytes (pellumPage.linkGreeting, pellumPage.draftGreeting);
// small hooks in web_greeting.js copy them into the module and give the page its verdict.
#include "web/web_greeting.h"

#include "effects/greeting.h"
#include "effects/show_greeting.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

// web_greeting.js; fromLink is 1 for the link's greeting, 0 for the draft.
extern "C" {
int pageGreetingSize(int fromLink);
void pageGreetingCopy(int fromLink, unsigned char* to);
void pageGreetingVerdict(int fromLink, const char* refusal);
}

namespace {

enum class Source { Link, Draft };

int fromLink(Source source) { return source == Source::Link ? 1 : 0; }

// The show's own greeting while a draft's is shown.
struct {
    bool drafting = false;
    bool had = false;
    Greeting own;
} kept;

// False when the page holds no greeting from `source`; otherwise parses it, with "" or the
// reason it is refused in `error`.
bool readGreeting(Source source, Greeting* greeting, std::string* error)
{
    const int size = pageGreetingSize(fromLink(source));
    if (size < 0)
        return false;
    error->clear();
    // The same limits as a file's, checked before anything is copied.
    if (size == 0) {
        *error = "empty";
        return true;
    }
    if (size > greetingMaxBytes) {
        *error = "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(greetingMaxBytes) + ")";
        return true;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    pageGreetingCopy(fromLink(source), bytes.data());
    parseGreeting(bytes.data(), bytes.size(), greeting, error);
    return true;
}

}

namespace WebGreeting {

Outcome takeLinkGreeting()
{
    Greeting greeting;
    std::string error;
    if (!readGreeting(Source::Link, &greeting, &error))
        return Outcome::None;
    pageGreetingVerdict(fromLink(Source::Link), error.c_str());
    if (!error.empty()) {
        std::fprintf(stderr, "pellum: greeting: %s\n", error.c_str());
        return Outcome::Refused;
    }
    setShowGreeting(greeting);
    return Outcome::Shown;
}

bool showDraftGreeting()
{
    Greeting draft;
    std::string error;
    if (!readGreeting(Source::Draft, &draft, &error) || !error.empty())
        return false;
    if (!kept.drafting) {
        const Greeting* own = showGreeting();
        kept.had = own != nullptr;
        kept.own = own ? *own : Greeting();
        kept.drafting = true;
    }
    setShowGreeting(draft);
    return true;
}

void showOwnGreeting()
{
    if (!kept.drafting)
        return;
    if (kept.had)
        setShowGreeting(kept.own);
    else
        clearShowGreeting();
    kept.drafting = false;
}

}

// Called by the page's Make your own panel for each draft: the page hears "" or the reason it
// would be refused. The show's own greeting stays as it is; the preview draws the draft.
extern "C" EMSCRIPTEN_KEEPALIVE void pellumCheckGreeting()
{
    Greeting greeting;
    std::string error;
    if (readGreeting(Source::Draft, &greeting, &error))
        pageGreetingVerdict(fromLink(Source::Draft), error.c_str());
}
