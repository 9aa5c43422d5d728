// Bezier drawing from client-side arrays: the layout of BezierVertex is GL's T2F_V3F.
#include "gpu/bezier_draw.h"

#include <GL/glew.h>

static_assert(sizeof(BezierVertex) == 5 * sizeof(float), "BezierVertex must match GL_T2F_V3F");

void drawBezierStrips(const std::vector<BezierVertex>& vertices, int columns, int strips)
{
    // Strip r starts at vertex 2·columns·r. Nonpositive counts or too few vertices draw nothing.
    if (strips <= 0 || columns <= 0 || vertices.size() < static_cast<size_t>(strips) * columns * 2)
        return;
    // Any array buffer still bound would make this pointer an offset into that buffer; DrawStream
    // unbinds its own after each draw.
    glInterleavedArrays(GL_T2F_V3F, 0, vertices.data());
    const int stripVertices = 2 * columns;
    for (int r = 0; r < strips; ++r)
        glDrawArrays(GL_QUAD_STRIP, r * stripVertices, stripVertices);
    // glInterleavedArrays enabled these two client arrays. Disabling them keeps later draws from
    // reading this vector.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void drawBezierPatch(const BezierPatch& patch, int columns, int strips)
{
    std::vector<BezierVertex> vertices;
    tessellateBezierPatch(patch, columns, strips, vertices);
    drawBezierStrips(vertices, columns, strips);
}
