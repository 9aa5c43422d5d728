// Projection helpers used by every pass. Each loads the projection matrix and leaves the
// model-view matrix mode active with an identity matrix.
#pragma once

// Orthographic bounds in the order left, bottom, right, top (not glOrtho's order); near −1, far 1.
void setOrtho(int left, int bottom, int right, int top);
// `fovy` in degrees.
void setPerspective(float fovy, float aspect, float zNear, float zFar);
