// Data files: only regular files are read, anything else is refused at once with a reason
// (a FIFO with no writer must not block the open), and the data folder is found in its order.
#include "app/data_folder.h"
#include "platform/file_system.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TempFolder : public ScratchFolder {
public:
    TempFolder() : ScratchFolder("pellum-files") {}
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path + "/" + name, std::ios::binary) << text;
    }
    void makeFolder(const std::string& name) const { ::mkdir((path + "/" + name).c_str(), 0755); }
};

}

TEST(FileSystem, OnlyRegularFilesAreRead)
{
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    folder.write("song.ogg", "OggS and more");
    folder.write("empty", "");
    folder.makeFolder("folder");
    ASSERT_EQ(::mkfifo((folder.path + "/fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        long long maxBytes;
        bool reads;
        const char* reason;
    };
    const Case cases[] = {
        {folder.path + "/song.ogg", 100, true, ""},
        {folder.path + "/song.ogg", 5, false, "too large (13 bytes, at most 5)"},
        {folder.path + "/none", 100, false, "missing"},
        {folder.path + "/none/deeper", 100, false, "missing"},
        {folder.path + "/song.ogg/deeper", 100, false, "missing"},
        {folder.path + "/empty", 100, false, "empty"},
        {folder.path + "/folder", 100, false, "not a regular file (a folder)"},
        {folder.path + "/fifo", 100, false, "not a regular file (a FIFO)"},
        {"/dev/null", 100, false, "not a regular file (a device)"},
        {"", 100, false, "missing"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes;
        std::string why;
        EXPECT_EQ(readRegularFile(c.path.c_str(), c.maxBytes, &bytes, &why), c.reads) << c.path;
        EXPECT_EQ(why, c.reason) << c.path;
        if (c.reads) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "OggS and more");
        }
    }
}

TEST(FileSystem, PathKinds)
{
    TempFolder folder;
    folder.write("file", "x");
    EXPECT_EQ(pathKind(folder.path), PathKind::Folder);
    EXPECT_EQ(pathKind(folder.path + "/file"), PathKind::RegularFile);
    EXPECT_EQ(pathKind(folder.path + "/none"), PathKind::Missing);
    EXPECT_EQ(pathKind("/dev/null"), PathKind::Other);
}

TEST(DataFolder, CandidatesInOrder)
{
    struct Case {
        DataSearch search;
        std::vector<std::string> places;
    };
    const Case cases[] = {
        {{"", "/opt/p/bin", "/usr/share/pellum/data"},
         {"data", "/opt/p/bin/data", "/opt/p/bin/../data", "/opt/p/bin/../share/pellum/data",
          "/usr/share/pellum/data"}},
        {{"mine", "/opt/p/bin", "/usr/share/pellum/data"}, {"mine"}},
        {{"", "", "/usr/share/pellum/data"}, {"data", "/usr/share/pellum/data"}},
        {{"", "/usr/bin", "/usr/bin/../share/pellum/data"},
         {"data", "/usr/bin/data", "/usr/bin/../data", "/usr/bin/../share/pellum/data"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dataFolderCandidates(c.search), c.places);
}

// A folder counts when it holds any of the four files, so one with a file missing is still
// chosen (and the missing file named later), while an unrelated data folder is passed over.
TEST(DataFolder, FirstPlaceHoldingTheFilesIsUsed)
{
    TempFolder root;
    root.makeFolder("bin");
    root.makeFolder("bin/data");                 // unrelated: holds none of the files
    root.write("bin/data/notes.txt", "x");
    root.makeFolder("data");                     // <exe>/../data: holds one
    root.write("data/txr3.jpg", "x");
    root.makeFolder("share");
    root.makeFolder("share/pellum");
    root.makeFolder("share/pellum/data");
    for (const char* name : showDataFiles)
        root.write(std::string("share/pellum/data/") + name, "x");
    const std::string exe = root.path + "/bin";

    struct Case {
        DataSearch search;
        bool found;
        std::string result;   // the folder, or the error
    };
    const Case cases[] = {
        {{"", exe, "/nowhere/share/pellum/data"}, true, exe + "/../data"},
        {{root.path + "/share/pellum/data", exe, ""}, true, root.path + "/share/pellum/data"},
        {{root.path + "/bin/data", exe, ""}, true, root.path + "/bin/data"},
        {{root.path + "/none", exe, ""}, false, "data folder " + root.path + "/none: missing"},
        {{root.path + "/data/txr3.jpg", exe, ""}, false,
         "data folder " + root.path + "/data/txr3.jpg: not a folder"},
        {{"", root.path + "/nothing", "/nowhere"}, false,
         "no data folder found: none of data, " + root.path + "/nothing/data, " + root.path +
             "/nothing/../data, " + root.path + "/nothing/../share/pellum/data, /nowhere holds "
             "the show's files (use --data DIR)"},
    };
    // "data" under the working directory must not interfere: run from the temporary root's bin.
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(exe.c_str()), 0);
    for (const Case& c : cases) {
        std::string folder, error;
        EXPECT_EQ(findDataFolder(c.search, &folder, &error), c.found);
        EXPECT_EQ(c.found ? folder : error, c.result);
    }
    ASSERT_EQ(::chdir(previous), 0);
}
