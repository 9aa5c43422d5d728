// drawBezierPatch: evaluates every vertex afresh; rows shared by two strips are evaluated twice.
#include "gpu/bezier_draw.h"

#include "geometry/bezier_patch.h"

#include <GL/glew.h>

void drawBezierPatch(const BezierPatch& patch, int columns, int strips)
{
    if (strips <= 0)
        return;
    // A single column has no step; it sits at u = 0 rather than dividing by zero.
    const float du = columns > 1 ? 1.0f / static_cast<float>(columns - 1) : 0.0f;
    const float dv = 1.0f / static_cast<float>(strips);
    for (int r = 0; r < strips; ++r) {
        const float vA = static_cast<float>(r) * dv;
        const float vB = vA + dv;
        glBegin(GL_QUAD_STRIP);
        for (int c = 0; c < columns; ++c) {
            const float u = static_cast<float>(c) * du;
            const Vec3 pA = patch.evaluate(u, vA);
            const Vec3 pB = patch.evaluate(u, vB);
            glTexCoord2f(u, vA);
            glVertex3f(pA.x, pA.y, pA.z);
            glTexCoord2f(u, vB);
            glVertex3f(pB.x, pB.y, pB.z);
        }
        glEnd();
    }
}
