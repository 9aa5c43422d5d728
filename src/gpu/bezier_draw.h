// drawBezierPatch: immediate-mode emission of a Bézier patch as textured quad strips.
#pragma once

struct BezierPatch;

// Emits strips quad strips of columns vertex pairs, texture coordinate (u, v) with each point;
// u spans [0, 1] across the columns, v across the strips. Only primitives: no normals,
// colours or enables, so the call can be recorded into a display list.
void drawBezierPatch(const BezierPatch& patch, int columns, int strips);
