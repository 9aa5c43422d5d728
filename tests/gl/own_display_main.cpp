// gl_tests' main(). The GL tests switch the display's mode and read back what they draw, so they
// never run on the user's display: unless PELLUM_GL_TESTS_OWN_DISPLAY says this process already
// has a display of its own, the program runs itself again under tests/e2e/own_display.sh on the
// "switchable" display (1280 x 1024 with a real 1024 x 768 mode), with Mesa's software renderer,
// whose pictures the tests expect. Listing the tests draws nothing, so test discovery stays here.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr char ownDisplayVariable[] = "PELLUM_GL_TESTS_OWN_DISPLAY";

bool onlyListsTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

// Returns only when the program could not be started again.
void runOnOwnDisplay(int argc, char** argv)
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "gl_tests: cannot find this program's own file: %s\n", std::strerror(errno));
        return;
    }
    self[length] = '\0';
    setenv(ownDisplayVariable, "1", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::string bash = "bash", script = PELLUM_OWN_DISPLAY_SCRIPT, screen = "switchable";
    std::vector<char*> command = {bash.data(), script.data(), screen.data(), self};
    command.insert(command.end(), argv + 1, argv + argc);
    command.push_back(nullptr);
    execvp("bash", command.data());
    std::fprintf(stderr, "gl_tests: cannot run bash %s: %s\n", script.c_str(), std::strerror(errno));
}

}

// AddressSanitizer's defaults for this program (harmless in other builds). The runtime of GCC 12
// takes a dynamic TLS block that malloc placed 16 bytes into a page for an old glibc's, reads a
// bogus range from the words before it, and the leak check crashes at exit (google/sanitizers
// issue 1322). Mesa's drivers use dynamic TLS, and on the tests' display one test's block lands
// there every time. Not intercepted, such a block is a plain heap block, which the leak check
// still reaches through glibc's own thread tables.
extern "C" __attribute__((used)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv)
{
    const char* own = std::getenv(ownDisplayVariable);
    if ((own == nullptr || *own == '\0') && !onlyListsTests(argc, argv)) {
        runOnOwnDisplay(argc, argv);
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
