// The GL driver's stencil shadows: volumes and the darkening quad.
#include "CCommonGLDriverShared.h"

#include "video/GLCheck.h"
#include "video/IMaterialRenderer.h"

namespace engine {
namespace video {

using namespace commongl;

// Stencil shadows ------------------------------------------------------------------------

namespace {

// The GL states the shadow operations change, noted before and put back after.
struct SShadowStates
{
    // Reads the states back from GL, not from the driver's cache, so that whatever was really set
    // is put back. The object must be created before the first state is changed.
    SShadowStates()
    {
        for (u32 i = 0; i < Count; ++i)
            Enabled[i] = GL_CHECK(glIsEnabled(Capabilities[i]));
        GL_CHECK(glGetBooleanv(GL_DEPTH_WRITEMASK, &DepthMask));
        GL_CHECK(glGetBooleanv(GL_COLOR_WRITEMASK, ColorMask));
        GL_CHECK(glGetIntegerv(GL_DEPTH_FUNC, &DepthFunc));
        GL_CHECK(glGetIntegerv(GL_STENCIL_FUNC, &StencilFunc));
        GL_CHECK(glGetIntegerv(GL_STENCIL_REF, &StencilRef));
        GL_CHECK(glGetIntegerv(GL_STENCIL_VALUE_MASK, &StencilMask));
        GL_CHECK(glGetIntegerv(GL_STENCIL_FAIL, &StencilFail));
        GL_CHECK(glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &StencilDepthFail));
        GL_CHECK(glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &StencilPass));
        GL_CHECK(glGetIntegerv(GL_CULL_FACE_MODE, &CullFace));
        GL_CHECK(glGetIntegerv(GL_SHADE_MODEL, &ShadeModel));
        GL_CHECK(glGetIntegerv(GL_FRONT_FACE, &FrontFace));
        GL_CHECK(glGetIntegerv(GL_BLEND_SRC, &BlendSource));
        GL_CHECK(glGetIntegerv(GL_BLEND_DST, &BlendTarget));
    }
    // Runs when the drawing method returns, after its last GL call, so the states are put back
    // without a separate step.
    ~SShadowStates()
    {
        for (u32 i = 0; i < Count; ++i) {
            if (Enabled[i])
                GL_CHECK(glEnable(Capabilities[i]));
            else
                GL_CHECK(glDisable(Capabilities[i]));
        }
        GL_CHECK(glDepthMask(DepthMask));
        GL_CHECK(glColorMask(ColorMask[0], ColorMask[1], ColorMask[2], ColorMask[3]));
        GL_CHECK(glDepthFunc(GLenum(DepthFunc)));
        GL_CHECK(glStencilFunc(GLenum(StencilFunc), StencilRef, GLuint(StencilMask)));
        GL_CHECK(glStencilOp(GLenum(StencilFail), GLenum(StencilDepthFail), GLenum(StencilPass)));
        GL_CHECK(glCullFace(GLenum(CullFace)));
        GL_CHECK(glShadeModel(GLenum(ShadeModel)));
        GL_CHECK(glFrontFace(GLenum(FrontFace)));
        GL_CHECK(glBlendFunc(GLenum(BlendSource), GLenum(BlendTarget)));
    }
    // A copy would put the states back a second time, possibly over changes made in between.
    SShadowStates(const SShadowStates&) = delete;
    SShadowStates& operator=(const SShadowStates&) = delete;

    // Enabled[i] belongs to Capabilities[i], so a switch added to the list needs Count raised with
    // it.
    static constexpr u32 Count = 6;
    static constexpr GLenum Capabilities[Count] = { GL_LIGHTING,  GL_FOG,   GL_STENCIL_TEST,
                                                    GL_CULL_FACE, GL_BLEND, GL_POLYGON_OFFSET_FILL };
    GLboolean Enabled[Count];
    GLboolean DepthMask = GL_TRUE;
    GLboolean ColorMask[4] = { GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE };
    // The starting values here and around are GL's own defaults. A glGet call that fails leaves
    // its target untouched, and the destructor then sets a valid value.
    GLint DepthFunc = GL_LESS, StencilFunc = GL_ALWAYS, StencilRef = 0, StencilMask = -1;
    GLint StencilFail = GL_KEEP, StencilDepthFail = GL_KEEP, StencilPass = GL_KEEP;
    GLint CullFace = GL_BACK, ShadeModel = GL_SMOOTH, FrontFace = GL_CCW;
    GLint BlendSource = GL_ONE, BlendTarget = GL_ZERO;
};

} // namespace

// Counts the volume's faces into the stencil buffer without touching colour or depth.
// drawStencilShadow later darkens the pixels whose count is not 0. Without a stencil buffer or any
// vertices nothing happens, and the material states stay as they are.
void CCommonGLDriver::drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail)
{
    if (!StencilBuffer || !triangles || count <= 0)
        return;
    // Draws queued before the volume stay before it.
    flush();
    // Changed matrices are loaded late, so they must be brought to GL before the volume is drawn.
    applyMatricesChanges(false);
    if (CurrentRenderMode == ERM_3D) {
        const u32 type = u32(getCurrentMaterial().getMaterialType());
        // The material's renderer takes back its states before they are noted below.
        // ResetRenderStates then makes the next material send its states in full.
        if (type < getMaterialRendererCount())
            getMaterialRenderer(type)->onUnsetMaterial();
        ResetRenderStates = true;
    }

    const SShadowStates saved;
    GL_CHECK(glDisable(GL_LIGHTING));
    GL_CHECK(glDisable(GL_FOG));
    GL_CHECK(glDepthFunc(GL_LEQUAL));
    GL_CHECK(glDepthMask(GL_FALSE));
    // The volume itself must stay invisible: with colour and depth writes off, its fragments leave
    // a mark in the stencil buffer only.
    GL_CHECK(glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE));
    GL_CHECK(glEnable(GL_STENCIL_TEST));
    GL_CHECK(glEnable(GL_POLYGON_OFFSET_FILL));
    GL_CHECK(glPolygonOffset(0.0f, 1.0f));
    setupArrayEnables(EVA_POSITION);
    // GL reads the caller's array while drawing, so it has to stay valid until this method
    // returns.
    GL_CHECK(glVertexPointer(3, GL_FLOAT, sizeof(core::vector3df), triangles));
    GL_CHECK(glStencilMask(~0u));
    GL_CHECK(glStencilFunc(GL_ALWAYS, 0, ~0u));
    GL_CHECK(glEnable(GL_CULL_FACE));
    // Three vertices make a triangle, so 36 vertices count as 12. Both passes below draw them, but
    // they are counted once.
    countDraw(u32(count) / 3, false);
    // Scene points inside the volume end with a count above 0 in either method. In the first, a
    // point inside has the front face before it, +1, and the back face hidden behind it, so 1
    // remains; a point beyond the volume gets +1 and -1. Incrementing goes first because GL_DECR
    // stops at 0, so a decrement on an empty pixel would be lost and leave a false 1.
    if (!zfail) {
        // Depth pass: front faces in front of the scene count in, back faces out.
        GL_CHECK(glCullFace(GL_BACK));
        GL_CHECK(glStencilOp(GL_KEEP, GL_KEEP, GL_INCR));
        GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, count));
        GL_CHECK(glCullFace(GL_FRONT));
        GL_CHECK(glStencilOp(GL_KEEP, GL_KEEP, GL_DECR));
        GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, count));
    } else {
        // Depth fail: back faces behind the scene count in, front faces out.
        GL_CHECK(glStencilOp(GL_KEEP, GL_INCR, GL_KEEP));
        // Culling front faces leaves the back faces to be counted first. This method still counts
        // correctly with the eye inside the volume, if the volume is closed at both ends.
        GL_CHECK(glCullFace(GL_FRONT));
        GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, count));
        GL_CHECK(glStencilOp(GL_KEEP, GL_DECR, GL_KEEP));
        GL_CHECK(glCullFace(GL_BACK));
        GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, count));
    }
}

void CCommonGLDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
                                        SColor leftDownEdge, SColor rightDownEdge)
{
    if (!StencilBuffer)
        return;
    // Queued draws are part of the scene to be darkened, so they must be on screen before the
    // overlay.
    flush();
    disableTextures(0);

    const SShadowStates saved;
    GL_CHECK(glDisable(GL_LIGHTING));
    GL_CHECK(glDisable(GL_FOG));
    GL_CHECK(glDepthMask(GL_FALSE));
    // The overlay lies over the whole scene, whatever its depth.
    GL_CHECK(glDepthFunc(GL_ALWAYS));
    GL_CHECK(glShadeModel(GL_FLAT));
    GL_CHECK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    GL_CHECK(glEnable(GL_BLEND));
    // The overlay's alpha sets the strength of the shadow: black with alpha 127 leaves about half
    // of the scene's colour, 1 - 127 / 255 = 0.502.
    GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    GL_CHECK(glEnable(GL_STENCIL_TEST));
    // Passes where the volumes left a count other than 0, so lit pixels keep their colour. GL_KEEP
    // below leaves the counts unchanged while the quad is drawn.
    GL_CHECK(glStencilFunc(GL_NOTEQUAL, 0, ~0u));
    GL_CHECK(glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP));
    countDraw(2, false);

    // With both matrices at identity the positions are device coordinates, independent of the
    // camera. Pushing and popping leaves the driver's loaded matrices in place, so MatrixDirty
    // stays true to GL.
    GL_CHECK(glMatrixMode(GL_PROJECTION));
    GL_CHECK(glPushMatrix());
    GL_CHECK(glLoadIdentity());
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    GL_CHECK(glPushMatrix());
    GL_CHECK(glLoadIdentity());

    // 10 % beyond every edge of the screen, in device coordinates.
    const GLfloat positions[12] = { -1.1f, 1.1f, 0.9f, -1.1f, -1.1f, 0.9f, 1.1f, 1.1f, 0.9f, 1.1f, -1.1f, 0.9f };
    // The order has to follow the positions above: left top, left bottom, right top, right bottom,
    // which as a strip makes two triangles covering the screen.
    const SColor colors[4] = { leftUpEdge, leftDownEdge, rightUpEdge, rightDownEdge };
    setupArrayEnables(EVA_POSITION | EVA_COLOR);
    GL_CHECK(glVertexPointer(3, GL_FLOAT, 0, positions));
    // GL reads four bytes per vertex as red, green, blue and alpha, so this relies on SColor being
    // laid out that way in memory.
    GL_CHECK(glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors));
    GL_CHECK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
    // Cleared after the quad, which still needs the counts. Without clearing, the next volumes add
    // to the counts left here.
    if (clearStencilBuffer)
        GL_CHECK(glClear(GL_STENCIL_BUFFER_BIT));

    // The matrix stacks are separate, so each is popped in its own mode. Model-view comes last,
    // because applyMatricesChanges expects that mode on entry.
    GL_CHECK(glMatrixMode(GL_PROJECTION));
    GL_CHECK(glPopMatrix());
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    GL_CHECK(glPopMatrix());
}

} // namespace video
} // namespace engine
