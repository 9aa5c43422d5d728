// Process: what rendering to a file and timing the show need of the operating system: a child
// program fed through a pipe, finding programs on the search path, whether a stream is a
// terminal, and this process's age and its memory now and at its peak.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A program started without a shell, reading what we write to its standard input. It runs in
// a process group of its own, so a Ctrl+C at the terminal reaches us and not it: we then close
// its input and let it finish its file.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { finish(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // arguments[0] is the program, looked up on the search path.
    bool start(const std::vector<std::string>& arguments);
    // False once the child has stopped reading.
    bool write(const void* data, size_t size);
    // Closes its input and waits for it; its exit code, or −1 when it did not exit normally
    // or never started.
    int finish();

private:
    int pid = -1;
    int input = -1;   // write end of the child's standard input
};

namespace Process {

// The full path of an executable found on PATH (or the name itself when it holds a '/' and is
// executable); empty when there is none.
std::string findProgram(const std::string& name);
// True when this process may create files in the folder.
bool canWriteTo(const std::string& folder);
// True when standard error is a terminal.
bool stderrIsTerminal();
// Seconds since this process started, as the system counts it.
double secondsSinceStart();
// Largest resident set so far, in KiB.
long peakResidentKiB();
// Resident set now, in KiB; 0 when the system does not say.
long residentKiB();
// Resident set in KiB after the allocator has given back the free pages it keeps for reuse, so
// that two readings compare what is held, not how a burst of allocations happened to fall.
long residentHeldKiB();
// Bytes the allocator has handed out and not had back, in KiB: what a leak or a growing cache
// shows as, without the pages the allocator keeps for reuse.
long heapInUseKiB();

}
