// MessageBox: the Yes/No question through SDL's message box, which needs no window of ours.
#include "platform/message_box.h"

#include <SDL.h>

namespace {

constexpr int noButton = 0;
constexpr int yesButton = 1;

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
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0)
        return false;
    return chosen == yesButton;
}
