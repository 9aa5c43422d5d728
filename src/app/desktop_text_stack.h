// Desktop text stack: the platform's Pango line text (platform/line_text.h) handed to the
// effects as their text stack, only once a greeting is read, so the show's own texts never
// start it.
#pragma once

// Installs it (text_stack.h's useTextStack); its fonts are freed at exit.
void useDesktopTextStack();
