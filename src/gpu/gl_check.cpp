// GL error check: drains the GL's error queue, so the next check starts clean.
#include "gpu/gl_check.h"

#ifndef NDEBUG
#include "platform/log.h"

#include "gpu/gl_api.h"

void checkGl(const char* pass)
{
    // glGetError keeps returning errors while there is no context; a bound keeps that finite.
    for (int reported = 0; reported < 8; ++reported) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        Log::debug("GL error 0x%04x after %s", error, pass);
    }
}
#endif
