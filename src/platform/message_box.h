// MessageBox: the one question the show asks before it opens its window.
#pragma once

// Shows a Yes/No box; Return chooses Yes, Escape chooses No. A box that cannot be shown,
// or is closed without a choice, answers No. SIGINT or SIGTERM while it is shown end the
// program at once with exit code 0, as Escape does during the show.
bool askYesNo(const char* text, const char* caption);
