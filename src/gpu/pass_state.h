// Pass state: the one GL state that every pass leaves behind, whatever it found, so that no
// pass depends on what ran before it: no program, blending, depth test and culling off, depth
// writes on, counter-clockwise front faces, texture unit 0 active and units 0 to 3 unbound,
// no buffers bound and the attribute arrays off. The framebuffer and viewport are the ones
// the pass was called with.
#pragma once

void endPassState();
