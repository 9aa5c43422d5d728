// Scene pass: the rotating torus, textured by the product of the two tiling surface images,
// drawn into whatever render target is current (the 1024 × 512 scene target).
#pragma once

// `t` is the effect time in seconds.
void drawScenePass(float t);
