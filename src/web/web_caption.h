// WebCaption: the show's line on screen as text for screen readers. After each frame of the live
// show the page hears the line drawn strongest (the title, a line or the greeting's own), once
// each time it changes; web_caption.js hands it to index.html's aria-live region.
#pragma once

namespace WebCaption {

// After a frame of the live show: the line due at the music's position, told if it is new.
void frameShown();

}
