// Process: POSIX spawning with a pipe, and /proc and getrusage for the figures.
#include "platform/process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Any earlier child is finished first, its input closed and waited for, so one object never holds
// two children. On any failure nothing is left running and false comes back.
bool ChildProcess::start(const std::vector<std::string>& arguments)
{
    finish();
    if (arguments.empty())
        return false;
    const std::string program = Process::findProgram(arguments[0]);
    if (program.empty())
        return false;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    // A child that stops reading must give us an error, not a fatal signal.
    std::signal(SIGPIPE, SIG_IGN);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe's read end becomes the child's standard input. Both original ends are then closed
    // in the child, so the write end kept here is the only writer and closing it gives the child
    // end of file.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group id of 0 makes the child lead a new group whose id is its own pid.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    const int result = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The read end now lives only in the child, so once it exits, writes fail with EPIPE instead
    // of blocking.
    close(pipeEnds[0]);
    if (result != 0) {
        close(pipeEnds[1]);
        return false;
    }
    pid = child;
    input = pipeEnds[1];
    return true;
}

bool ChildProcess::write(const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    // Partial writes carry on from where they stopped and EINTR is retried. A zero or failed write
    // returns false, and so does a child never started or already finished (input below 0).
    while (size > 0 && input >= 0) {
        const ssize_t written = ::write(input, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return input >= 0;
}

int ChildProcess::finish()
{
    // The input is closed before waiting: a child that reads to end of file would otherwise never
    // exit, and waitpid would hang.
    if (input >= 0)
        close(input);
    input = -1;
    if (pid < 0)
        return -1;
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    pid = -1;
    // A child ended by a signal, or a failed wait, gives −1.
    return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

bool isExecutableFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}

namespace Process {

std::string findProgram(const std::string& name)
{
    if (name.empty())
        return {};
    // A name with a slash is a path, relative to the working folder when it does not start with
    // one, and is not searched for.
    if (name.find('/') != std::string::npos)
        return isExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry means the current folder: with PATH "/usr/bin::/bin", "./name" is
        // tried second.
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

bool canWriteTo(const std::string& folder)
{
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

bool stderrIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

double secondsSinceStart()
{
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; the command
    // name (field 2) may hold blanks, so the fields are counted after its closing parenthesis.
    std::ifstream statFile("/proc/self/stat");
    std::string line;
    std::getline(statFile, line);
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return 0.0;
    // rfind finds the last ')', so a name holding ')' still parses. Skipping ") " leaves field 3
    // first.
    std::istringstream fields(line.substr(nameEnd + 2));
    std::string field;
    unsigned long long startTicks = 0;
    // With fewer fields, startTicks stays 0 and the result is the time since boot.
    for (int number = 3; number <= 22 && fields >> field; ++number)
        if (number == 22)
            startTicks = std::strtoull(field.c_str(), nullptr, 10);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    const double started = static_cast<double>(startTicks) / ticksPerSecond;
    // For example, at 100 ticks per second, 12345 ticks is 123.45 s after boot; at 200 s now, the
    // age is 76.55 s.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;   // KiB on Linux
}

long residentKiB()
{
    // The second field of /proc/self/statm is the resident set in pages.
    std::ifstream statm("/proc/self/statm");
    long sizePages = 0, residentPages = 0;
    if (!(statm >> sizePages >> residentPages))
        return 0;
    // With 4096-byte pages each page is 4 KiB: 1000 resident pages give 4000 KiB.
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

long residentHeldKiB()
{
    malloc_trim(0);   // every arena's free pages, not only the top of the main one
    return residentKiB();
}

long heapInUseKiB()
{
    const struct mallinfo2 info = mallinfo2();   // sums every arena, the GL's threads' too
    // uordblks is what the arenas have handed out and hblkhd what sits in separately mapped
    // blocks. For example, 3 MiB and 1 MiB give 4096 KiB.
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

}
