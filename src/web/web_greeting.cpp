// WebGreeting: the page keeps the bytes (pellumPage.linkGreeting, pellumPage.draftGreeting);
// small EM_JS hooks copy them into the module and give the page its verdict.
#include "web/web_greeting.h"

#include "effects/greeting.h"
#include "effects/show_greeting.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum Source { linkSource = 0, draftSource = 1 };

EM_JS(int, pageGreetingSize, (int source), {
    var page = window.pellumPage;
    var bytes = page && (source === 0 ? page.linkGreeting : page.draftGreeting);
    return bytes ? bytes.length : -1;
});

EM_JS(void, pageGreetingCopy, (int source, unsigned char* to), {
    var page = window.pellumPage;
    HEAPU8.set(source === 0 ? page.linkGreeting : page.draftGreeting, to);
});

EM_JS(void, pageGreetingVerdict, (int source, const char* refusal), {
    if (window.pellumPage) window.pellumPage.greetingVerdict(source, UTF8ToString(refusal));
});

// False when the page holds no greeting from `source`; otherwise parses it, with "" or the
// reason it is refused in `error`.
bool readGreeting(Source source, Greeting* greeting, std::string* error)
{
    const int size = pageGreetingSize(source);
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
    pageGreetingCopy(source, bytes.data());
    parseGreeting(bytes.data(), bytes.size(), greeting, error);
    return true;
}

}

namespace WebGreeting {

Outcome takeLinkGreeting()
{
    Greeting greeting;
    std::string error;
    if (!readGreeting(linkSource, &greeting, &error))
        return Outcome::None;
    pageGreetingVerdict(linkSource, error.c_str());
    if (!error.empty()) {
        std::fprintf(stderr, "pellum: greeting: %s\n", error.c_str());
        return Outcome::Refused;
    }
    setShowGreeting(greeting);
    return Outcome::Shown;
}

}

// Called by the page's Make your own panel for each draft: the page hears "" or the reason it
// would be refused. The show's own greeting stays as it is; the preview draws the draft.
extern "C" EMSCRIPTEN_KEEPALIVE void pellumCheckGreeting()
{
    Greeting greeting;
    std::string error;
    if (readGreeting(draftSource, &greeting, &error))
        pageGreetingVerdict(draftSource, error.c_str());
}
