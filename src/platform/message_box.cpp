// MessageBox: the Yes/No question through SDL's message box, which needs no window of ours.
// SDL's own SIGINT and SIGTERM handlers only queue a quit event, and nothing reads events
// until the box is answered; so while it is shown, handlers of ours end the program instead.
// On X11, SDL shows the box from a child process it forks; that child is made to die with us.
#include "platform/message_box.h"

#include <SDL.h>

#include <csignal>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int noButton = 0;
constexpr int yesButton = 1;
constexpr int endingSignals[] = {SIGINT, SIGTERM};

volatile sig_atomic_t asking = 0;   // the question is being shown
pid_t askingProcess = 0;

// In a child forked while the question is shown: gone when this process is.
extern "C" void dieWithParent()
{
    if (!asking)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != askingProcess)   // the parent went before the line above
        _exit(0);
}

extern "C" void endAtOnce(int)
{
    // Nothing is open yet but the question: no display mode, window, sound or file to restore.
    _exit(0);
}

// While it lives, SIGINT and SIGTERM end the program; the previous handlers come back after.
class SignalsEndProgram {
public:
    SignalsEndProgram()
    {
        struct sigaction action {};
        action.sa_handler = endAtOnce;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 2; ++i)
            installed[i] = sigaction(endingSignals[i], &action, &previous[i]) == 0;
    }
    ~SignalsEndProgram()
    {
        for (int i = 0; i < 2; ++i)
            if (installed[i])
                sigaction(endingSignals[i], &previous[i], nullptr);
    }
    SignalsEndProgram(const SignalsEndProgram&) = delete;
    SignalsEndProgram& operator=(const SignalsEndProgram&) = delete;

private:
    struct sigaction previous[2] {};
    bool installed[2] = {false, false};
};

}

bool askYesNo(const char* text, const char* caption)
{
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, yesButton, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, noButton, "No"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = caption;
    box.message = text;
    box.numbuttons = 2;
    box.buttons = buttons;
    static const bool childrenWatched = pthread_atfork(nullptr, nullptr, dieWithParent) == 0;
    (void)childrenWatched;
    int chosen = -1;
    int shown = -1;
    {
        askingProcess = getpid();
        asking = 1;
        const SignalsEndProgram signalsEndProgram;
        shown = SDL_ShowMessageBox(&box, &chosen);
        asking = 0;
    }
    if (shown != 0)
        return false;
    return chosen == yesButton;
}
