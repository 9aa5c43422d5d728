// DataFolder: a candidate "holds the files" when it is a folder with at least one of the four
// names in it, so an unrelated data/ folder in the working directory does not stop the search.
#include "app/data_folder.h"

#include "effects/show_constants.h"
#include "platform/file_system.h"

#include <algorithm>

// This fixes the order in which holdsShowFiles looks for the names.
const char* const showDataFiles[4] = {musicFile, surfaceImageFiles[0], surfaceImageFiles[1], logoImageFile};

namespace {

// Any kind other than Missing counts, so an entry with one of the names that is itself a folder
// also counts.
bool holdsShowFiles(const std::string& folder)
{
    if (pathKind(folder) != PathKind::Folder)
        return false;
    return std::any_of(std::begin(showDataFiles), std::end(showDataFiles), [&](const char* name) {
        return pathKind(folder + "/" + name) != PathKind::Missing;
    });
}

}

std::vector<std::string> dataFolderCandidates(const DataSearch& search)
{
    // The given folder is returned alone even when it does not exist; findDataFolder reports why
    // it cannot be used.
    if (!search.given.empty())
        return {search.given};
    // The relative "data" is resolved against the working directory and is tried first.
    std::vector<std::string> places = {"data"};
    if (!search.executableFolder.empty()) {
        const std::string& exe = search.executableFolder;
        places.push_back(exe + "/data");
        places.push_back(exe + "/../data");
        places.push_back(exe + "/../share/pellum/data");
    }
    if (!search.installedFolder.empty())
        places.push_back(search.installedFolder);
    // The first occurrence of each place is kept, in its original order. Places are compared as
    // strings, so "x/data" and "x/./data" both stay.
    std::vector<std::string> unique;
    for (const std::string& place : places)
        if (std::find(unique.begin(), unique.end(), place) == unique.end())
            unique.push_back(place);
    return unique;
}

bool findDataFolder(const DataSearch& search, std::string* folder, std::string* error)
{
    const std::vector<std::string> places = dataFolderCandidates(search);
    // A given folder only has to be a folder; it is not checked for the show's files, so a missing
    // file is reported later by name.
    if (!search.given.empty()) {
        const PathKind kind = pathKind(search.given);
        if (kind == PathKind::Folder) {
            *folder = search.given;
            return true;
        }
        *error = "data folder " + search.given + ": " +
                 (kind == PathKind::Missing ? "missing" : "not a folder");
        return false;
    }
    for (const std::string& place : places) {
        if (holdsShowFiles(place)) {
            *folder = place;
            return true;
        }
    }
    // The error names every place tried, in order, for example "data, /opt/bin/data".
    std::string list;
    for (const std::string& place : places)
        list += (list.empty() ? "" : ", ") + place;
    *error = "no data folder found: none of " + list + " holds the show's files (use --data DIR)";
    return false;
}
