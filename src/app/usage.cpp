// Usage: the text of --help, made from the option table: a synopsis line for each way to run
// the show, then each option with its value and its lines of help, then the keys.
#include "app/options.h"

#include <algorithm>

namespace {

constexpr size_t synopsisWidth = 104;   // wrap a synopsis before it passes this column
constexpr size_t helpColumn = 21;       // where an option's help starts

// "--size WxH"
std::string spelled(const OptionRow& row)
{
    return row.value ? std::string(row.name) + " " + row.value : row.name;
}

// One way to run: its own options first, then those of every way, in the table's order.
std::string synopsis(RunMode mode, const char* start)
{
    std::string head = std::string(start) + "pellum";
    std::vector<std::string> words;
    for (const OptionRow& row : optionTable()) {
        if (row.selects && row.modes == modeBit(mode))
            head += " " + spelled(row);
    }
    for (const bool everyWay : {false, true}) {
        for (const OptionRow& row : optionTable()) {
            if (row.selects || (row.modes & modeBit(mode)) == 0 || ((row.modes & runModes) == runModes) != everyWay)
                continue;
            if (row.join == Join::OrLast && !words.empty())
                words.back().insert(words.back().size() - 1, " | " + spelled(row));
            else if (row.join == Join::InLast && !words.empty())
                words.back().insert(words.back().size() - 1, " [" + spelled(row) + "]");
            else
                words.push_back("[" + spelled(row) + "]");
        }
    }
    const std::string indent(head.size() + 1, ' ');
    std::string text, line = head;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0 && line.size() + 1 + words[i].size() > synopsisWidth) {
            text += line + "\n";
            line = indent + words[i];
        } else {
            line += " " + words[i];
        }
    }
    return text + line + "\n";
}

std::string helpEntries()
{
    std::string text;
    for (const OptionRow& row : optionTable()) {
        std::string label = "  " + spelled(row);
        label.resize(std::max(helpColumn, label.size() + 1), ' ');
        text += label;
        for (const char c : row.help)
            text += c == '\n' ? "\n" + std::string(helpColumn, ' ') : std::string(1, c);
        text += "\n";
    }
    return text;
}

std::string usage()
{
    return synopsis(RunMode::Show, "usage: ") + synopsis(RunMode::Capture, "       ") +
           synopsis(RunMode::Benchmark, "       ") + helpEntries() +
           "keys while the show plays: Space pauses and resumes, Left and Right go 5 s back or on,\n"
           "  Home goes to the start, Escape quits, Alt+Enter or F11 toggles full screen\n";
}

}

const char* usageText()
{
    static const std::string text = usage();
    return text.c_str();
}
