/*
 * Sets a fixed GL state in whichever context is current, with Init doing the work and InvertAspect
 * repeating it.
 */
#include "Gles/COrvixGlRenderer.h"

#include "glesext/GlCheck.h"

#include <GLES/gl.h>

namespace orvix {

bool COrvixGlRenderer::Init(COrvix* /*owner*/, COrvixMutableImage* target)
{
    m_target = target;
    GL_CHECK(glShadeModel(GL_SMOOTH));
    GL_CHECK(glDisable(GL_DEPTH_TEST));
    BackFaceCulling(true);
    PerspectiveCorrection(true);
    GL_CHECK(glViewport(0, 0, 320, 480));
    GL_CHECK(glDisable(GL_LIGHTING));
    GL_CHECK(glDisable(GL_BLEND));
    GL_CHECK(glMatrixMode(GL_PROJECTION));
    GL_CHECK(glLoadIdentity());
    // Only selected, not reset: the modelview matrix keeps what it held.
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    return true;
}

bool COrvixGlRenderer::InvertAspect(COrvix* owner, COrvixMutableImage* target)
{
    // Despite the name nothing is swapped; the viewport stays 320 wide and 480 high.
    return Init(owner, target);
}

void COrvixGlRenderer::BackFaceCulling(bool enable)
{
    if (enable)
        GL_CHECK(glEnable(GL_CULL_FACE));
    else
        GL_CHECK(glDisable(GL_CULL_FACE));
}

void COrvixGlRenderer::PerspectiveCorrection(bool nicest)
{
    GL_CHECK(glHint(GL_PERSPECTIVE_CORRECTION_HINT, nicest ? GL_NICEST : GL_FASTEST));
}

} // namespace orvix
