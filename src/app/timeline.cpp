// Timeline: phase selection by show time. Keeps no state between frames.
#include "app/timeline.h"

#include "audio/level_meter.h"
#include "effects/logo_overlay.h"
#include "effects/sheet_composite.h"
#include "effects/show_constants.h"
#include "effects/text_sequence.h"
#include "gpu/gl_api.h"

namespace Timeline {

bool isOver(float positionMs)
{
    return positionMs * 0.001f > showEnd;
}

bool frame(const FrameLayout& layout)
{
    const float positionMs = LevelMeter::query(PositionMs);
    const float showTime = positionMs * 0.001f;   // seconds

    // The clear comes before the end check, so even a frame refused past the end is left blank in
    // the framebuffer.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    setClearDepth(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (isOver(positionMs))
        return false;

    // Before the sheet starts, only the logo fading in and the text are drawn.
    if (showTime >= 0.0f && showTime < sheetStart) {
        drawLogoOverlay(showTime, logoFadeDuration, FadeIn, layout);
        drawTextSequence(showTime, 0.0f, layout);
        return true;
    }

    // The sheet and the logo's fade-out are timed from the sheet's start, while the text keeps the
    // show's own time.
    const float sheetTime = showTime - sheetStart;
    drawSheetComposite(sheetTime, layout);
    // After logoFadeOutEnd the logo is no longer drawn at all.
    if (showTime < logoFadeOutEnd)
        drawLogoOverlay(sheetTime, logoFadeDuration, FadeOut, layout);
    drawTextSequence(showTime, 0.0f, layout);
    return true;
}

}
