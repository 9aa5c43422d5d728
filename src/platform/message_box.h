// MessageBox: the one question the show asks before it opens its window.
#pragma once

// Shows a Yes/No box; Return chooses Yes, Escape chooses No. A box that cannot be shown,
// or is closed without a choice, answers No.
bool askYesNo(const char* text, const char* caption);
