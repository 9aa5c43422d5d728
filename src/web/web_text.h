// WebText: the browser's Canvas 2D text handed to the module as its text stack
// (effects/text_stack.h), so the page draws greetings in any script and with any emoji the
// browser has. The browser cannot count glyphs no face has: every line is drawn with what it
// has, and the module applies all its other rules.
#pragma once

namespace WebText {

// Installs it; before the link's greeting is read.
void use();

}
