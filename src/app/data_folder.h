// DataFolder: where the show's four data files are read from. The places are tried in a fixed
// order, and the first one that holds any of the files is used; a file missing from it is then
// reported by name rather than looked for elsewhere.
#pragma once

#include <string>
#include <vector>

struct DataSearch {
    std::string given;              // --data DIR; when set, the only place
    std::string executableFolder;   // empty when unknown
    std::string installedFolder;    // <prefix>/share/pellum/data, fixed at build time
};

// The file names the show reads from its data folder.
extern const char* const showDataFiles[4];

// In order: the given folder alone; else data under the working directory, <exe>/data,
// <exe>/../data, <exe>/../share/pellum/data (an installed tree moved elsewhere), then the
// installed folder. Duplicates are left out.
std::vector<std::string> dataFolderCandidates(const DataSearch& search);

// The folder to read from; false with one line for the user in `error` ("<what>: <why>").
bool findDataFolder(const DataSearch& search, std::string* folder, std::string* error);
