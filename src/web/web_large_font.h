// WebLargeFont: the large face's atlas for the page, which its module does not carry: fetched
// as lossless WebP (its alpha the coverage) when a large picture first asks for it (or at once,
// for the stepped modes that wait for it), decoded by the browser off the main thread
// (createImageBitmap), and uploaded into the show's large atlas at the next large picture after
// it has arrived. Until then, and for good if it cannot be had (one console
// warning), text draws with the small face.
#pragma once

namespace WebLargeFont {

// Makes the show's large atlas come from the fetch (effects/show_resources.h's maker).
void use();
// Starts the fetch; again, nothing.
void fetch();
// Arrived and decoded (uploaded or not yet), or found not to be had.
bool settled();

}
