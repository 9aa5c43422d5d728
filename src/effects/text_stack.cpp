// Text stack: the one the host handed over, and the measures it gave, kept by line.
#include "effects/text_stack.h"

#include <map>

namespace {

constexpr size_t keptMeasures = 512;   // more than a greeting's 30 lines many times over

struct State {
    const TextStack* stack = nullptr;
    std::map<std::string, StackLineMeasure> measures;
} state;

}

void useTextStack(const TextStack* stack)
{
    state.stack = stack;
    state.measures.clear();
}

const TextStack* textStack() { return state.stack; }

bool measureStackLine(const std::string& line, StackLineMeasure* out, std::string* error)
{
    if (!state.stack) {
        *error = "no text stack";
        return false;
    }
    const auto kept = state.measures.find(line);
    if (kept != state.measures.end()) {
        *out = kept->second;
        return true;
    }
    if (!state.stack->measure(line, out, error))
        return false;
    // A page's drafts ask for ever new lines: the kept ones are forgotten now and then.
    if (state.measures.size() >= keptMeasures)
        state.measures.clear();
    state.measures.emplace(line, *out);
    return true;
}
