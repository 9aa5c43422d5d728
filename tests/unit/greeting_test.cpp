// Greeting files: what a sender may write is read into the title and nine slots; everything the
// show cannot draw is refused with the one line the user sees, naming the line (and column).
#include "app/greeting_file.h"
#include "effects/greeting.h"
#include "effects/text_fit.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// Paragraphs "Title", "Line 1", ... "Line n", one line each, with blank lines between.
std::string numberedParagraphs(int lines, const char* lineEnd = "\n")
{
    std::string text = std::string("Title") + lineEnd;
    for (int i = 1; i <= lines; ++i)
        text += std::string(lineEnd) + "Line " + std::to_string(i) + lineEnd;
    return text;
}

// The error is compared exactly; the title and slots are checked only when it is empty.
struct ParseCase {
    const char* what;
    std::string file;
    const char* error;                 // "" when the file is accepted
    const char* title;                 // then: the title and the slots that follow
    std::vector<std::string> slots;    // the rest must be empty
};

// Three paragraphs follow the title: a run of blank lines separates paragraphs like a single blank
// line, and lines within a paragraph are kept, joined by "\n".
const std::string validFile =
    "Joyeux Noël, Zoë!\n"
    "\n"
    "Für Jürgen, Søren\n"
    "und Małgorzata\n"
    "\n"
    "\n"
    "“Feliz Navidad” – señor Núñez…\n"
    "\n"
    "Boldog karácsonyt, Gődény Ágnes\n"
    "Hyvää joulua, Åsa\n"
    "Veselé Vánoce, Žofie\n";

TEST(Greeting, TableOfFiles)
{
    const ParseCase cases[] = {
        {"valid, with accents, blank runs and a three-line paragraph", validFile, "", "Joyeux Noël, Zoë!",
         {"Für Jürgen, Søren\nund Małgorzata", "“Feliz Navidad” – señor Núñez…",
          "Boldog karácsonyt, Gődény Ágnes\nHyvää joulua, Åsa\nVeselé Vánoce, Žofie"}},
        {"fewer than nine: the other slots stay empty", numberedParagraphs(2), "", "Title", {"Line 1", "Line 2"}},
        {"a title alone", "Only a title\n", "", "Only a title", {}},
        {"exactly nine", numberedParagraphs(9), "", "Title",
         {"Line 1", "Line 2", "Line 3", "Line 4", "Line 5", "Line 6", "Line 7", "Line 8", "Line 9"}},
        {"more than nine", numberedParagraphs(10), "line 21: more than nine paragraphs after the title", "", {}},
        {"CRLF line ends and a byte-order mark", "\xEF\xBB\xBF" + numberedParagraphs(2, "\r\n"), "", "Title",
         {"Line 1", "Line 2"}},
        {"no line end at the end, blank lines before and after", "\n\n  \nTitle\n\n\nEnd", "", "Title", {"End"}},
        {"tabs count as spaces; spaces and tabs at line ends go", "A\tB \t\n\nC  \n", "", "A B", {"C"}},
        {"a line too wide for the screen is kept (it is fitted when drawn)",
         "Title\n\n" + std::string(40, 'm'), "", "Title", {std::string(40, 'm')}},
        {"a line too wide to read even when shrunk", "Title\n\n" + std::string(57, 'm') + "\n" + std::string(59, 'm'),
         "line 4: too long to read on screen (1003 units wide, at most 976)", "", {}},
        {"four lines in a paragraph", "Title\n\na\nb\nc\nd\n", "line 6: a paragraph of more than three lines", "", {}},
        {"a character the font lacks, an emoji of none of its pictures", "Title\n\nMerry\nChristmas \xF0\x9F\xA6\x84\n",
         "line 4: the font has no character U+1F984", "", {}},
        {"a control character", "Title\x07\n", "line 1: the font has no character U+0007", "", {}},
        {"a lone carriage return", "Title\rMore\n", "line 1: the font has no character U+000D", "", {}},
        {"invalid UTF-8: a Latin-1 byte", "Title\n\nNo\xEBl\n", "line 3, column 3: not UTF-8 (a character cut short)", "",
         {}},
        {"invalid UTF-8: C0, which only an overlong starts", "Title\n\nA/\xC0\xAF\n", "line 3, column 3: not UTF-8 (a byte that never occurs in UTF-8)",
         "", {}},
        {"invalid UTF-8: a three-byte overlong after accents", "Tïtlé \xE0\x80\xAF\n",
         "line 1, column 7: not UTF-8 (an overlong encoding)", "", {}},
        {"invalid UTF-8: a surrogate", "Title\n\n\xED\xA0\x80\n", "line 3, column 1: not UTF-8 (a UTF-16 surrogate)", "",
         {}},
        {"invalid UTF-8: a stray continuation byte", "\x80",
         "line 1, column 1: not UTF-8 (a continuation byte with no character to continue)", "", {}},
        {"a byte-order mark in the middle", "Title\n\xEF\xBB\xBF\n", "line 2: the font has no character U+FEFF", "", {}},
        {"only blank lines", "\xEF\xBB\xBF\r\n \n\t\n", "holds no text", "", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        Greeting greeting;
        std::string error;
        // Columns count characters: "Tïtlé " is six characters in eight bytes, so the overlong
        // sequence after it is column 7.
        const bool accepted =
            parseGreeting(reinterpret_cast<const unsigned char*>(c.file.data()), c.file.size(), &greeting, &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(accepted, *c.error == '\0');
        if (!accepted)
            continue;
        EXPECT_EQ(greeting.title, c.title);
        // Slots past the expected ones must be empty, up to greetingSlotCount.
        for (int i = 0; i < greetingSlotCount; ++i)
            EXPECT_EQ(greeting.slots[i], i < static_cast<int>(c.slots.size()) ? c.slots[i] : "") << "slot " << i + 1;
    }
}

// The test's files, in a scratch folder under TMPDIR.
struct TempFolder {
    // scratch is declared before path, so it is built first; path refers to scratch.path and must
    // stay after it in member order.
    ScratchFolder scratch{"pellum-greeting"};
    const std::string& path = scratch.path;

    std::string write(const std::string& name, const std::string& text) const
    {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete once write returns its path.
        std::ofstream(path + "/" + name, std::ios::binary) << text;
        return path + "/" + name;
    }
};

TEST(Greeting, FilesAreReadOnlyWhenRegularAndSmall)
{
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string valid = folder.write("greeting.txt", validFile);
    const std::string empty = folder.write("empty.txt", "");
    // "Title\n" is 6 bytes, so largest is exactly 16384 bytes and large, one space longer, is
    // 16385: the two sides of the size limit.
    const std::string largest = folder.write("largest.txt", "Title\n" + std::string(16384 - 6, ' '));
    const std::string large = folder.write("large.txt", "Title\n" + std::string(16384 - 5, ' '));
    const std::string unicorn = folder.write("unicorn.txt", "Title\n\nMerry\n\nChristmas \xF0\x9F\xA6\x84\n");
    // mkdir and mkfifo return 0 on success; without these asserts a failure would turn the folder
    // and FIFO cases into tests of a missing path.
    ASSERT_EQ(::mkdir((folder.path + "/folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((folder.path + "/fifo").c_str(), 0644), 0);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {valid, ""},
        {largest, ""},
        {empty, empty + ": empty"},
        {large, large + ": too large (16385 bytes, at most 16384)"},
        {unicorn, unicorn + ": line 5: the font has no character U+1F984"},
        {folder.path + "/folder", folder.path + "/folder: not a regular file (a folder)"},
        {folder.path + "/fifo", folder.path + "/fifo: not a regular file (a FIFO)"},
        {"/dev/zero", "/dev/zero: not a regular file (a device)"},
        {folder.path + "/none.txt", folder.path + "/none.txt: missing"},
    };
    for (const auto& c : cases) {
        Greeting greeting;
        std::string error;
        // The return is true exactly when error stays empty, and every error begins with the path.
        EXPECT_EQ(loadGreetingFile(c.path, &greeting, &error), c.error.empty()) << c.path;
        EXPECT_EQ(error, c.error);
    }
    Greeting greeting;
    std::string error;
    ASSERT_TRUE(loadGreetingFile(valid, &greeting, &error));
    // slots[1] is the second paragraph after the title.
    EXPECT_EQ(greeting.slots[1], "“Feliz Navidad” – señor Núñez…");
}

TEST(Greeting, TextsAreNumberedAsTheSequenceNumbersThem)
{
    Greeting greeting;
    greeting.title = "T";
    for (int i = 0; i < greetingSlotCount; ++i)
        greeting.slots[i] = std::to_string(i + 1);
    // Number 0 is the title and number n is slot n - 1, so the texts after the title are numbered
    // from 1.
    EXPECT_EQ(greetingText(greeting, 0), "T");
    for (int number = 1; number <= greetingSlotCount; ++number)
        EXPECT_EQ(greetingText(greeting, number), std::to_string(number));
}

TEST(Greeting, LinesArePlacedByTheFitRule)
{
    // A short line keeps its pen; the continuation lines start at the same x, 28 lower.
    std::vector<PlacedLine> lines = placeTextLines("Zoë\nÅsa", Vec2{40, 140});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Zoë");
    EXPECT_EQ(lines[1].text, "Åsa");
    EXPECT_FLOAT_EQ(lines[0].penX, 40);
    EXPECT_FLOAT_EQ(lines[1].penX, 40);
    EXPECT_FLOAT_EQ(lines[0].baseline, 140);
    // A continuation line sits 28 below the one before: 140 + 28 = 168.
    EXPECT_FLOAT_EQ(lines[1].baseline, 168);
    EXPECT_FLOAT_EQ(lines[0].scale, 1);

    // 40 m's are 40 x 17 = 680 units: from the left margin, shrunk to end at the right one.
    lines = placeTextLines(std::string(40, 'm'), Vec2{40, 140});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].penX, textFitMargin);
    // With 488 units between the margins, the scale is 488 / 680, about 0.72, so the 680-unit line
    // ends at the right margin.
    EXPECT_FLOAT_EQ(lines[0].scale, (textSpaceWidth - 2 * textFitMargin) / 680.0f);

    // Empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(placeTextLines("", Vec2{40, 140}).empty());
}

}
