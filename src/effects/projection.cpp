// Projection helpers: orthographic and perspective set-ups with a fresh model-view matrix.
#include "effects/projection.h"

#include <GL/glew.h>
#include <GL/glu.h>

void setOrtho(int left, int bottom, int right, int top)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setPerspective(float fovy, float aspect, float zNear, float zFar)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovy, aspect, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
