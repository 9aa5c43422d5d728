// Pass state: set piece by piece, since the GL has no way to push and pop it in WebGL.
#include "gpu/pass_state.h"

#include "gpu/gl_api.h"
#include "gpu/shader_program.h"

void endPassState()
{
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    for (int unit = 3; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint attribute : {positionAttribute, texcoordAttribute, normalAttribute})
        glDisableVertexAttribArray(attribute);
}
