// The GL driver's stencil shadows: volumes and the darkening quad.
#include "CCommonGLDriverShared.h"

#include "video/IMaterialRenderer.h"

namespace engine {
namespace video {

using namespace commongl;

// Stencil shadows ------------------------------------------------------------------------

namespace {

// The GL states the shadow operations change, noted before and put back after.
struct SShadowStates
{
    SShadowStates()
    {
        for (u32 i = 0; i < Count; ++i)
            Enabled[i] = glIsEnabled(Capabilities[i]);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &DepthMask);
        glGetBooleanv(GL_COLOR_WRITEMASK, ColorMask);
        glGetIntegerv(GL_DEPTH_FUNC, &DepthFunc);
        glGetIntegerv(GL_STENCIL_FUNC, &StencilFunc);
        glGetIntegerv(GL_STENCIL_REF, &StencilRef);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &StencilMask);
        glGetIntegerv(GL_STENCIL_FAIL, &StencilFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &StencilDepthFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &StencilPass);
        glGetIntegerv(GL_CULL_FACE_MODE, &CullFace);
        glGetIntegerv(GL_SHADE_MODEL, &ShadeModel);
        glGetIntegerv(GL_FRONT_FACE, &FrontFace);
        glGetIntegerv(GL_BLEND_SRC, &BlendSource);
        glGetIntegerv(GL_BLEND_DST, &BlendTarget);
    }
    ~SShadowStates()
    {
        for (u32 i = 0; i < Count; ++i) {
            if (Enabled[i])
                glEnable(Capabilities[i]);
            else
                glDisable(Capabilities[i]);
        }
        glDepthMask(DepthMask);
        glColorMask(ColorMask[0], ColorMask[1], ColorMask[2], ColorMask[3]);
        glDepthFunc(GLenum(DepthFunc));
        glStencilFunc(GLenum(StencilFunc), StencilRef, GLuint(StencilMask));
        glStencilOp(GLenum(StencilFail), GLenum(StencilDepthFail), GLenum(StencilPass));
        glCullFace(GLenum(CullFace));
        glShadeModel(GLenum(ShadeModel));
        glFrontFace(GLenum(FrontFace));
        glBlendFunc(GLenum(BlendSource), GLenum(BlendTarget));
    }
    SShadowStates(const SShadowStates&) = delete;
    SShadowStates& operator=(const SShadowStates&) = delete;

    static constexpr u32 Count = 6;
    static constexpr GLenum Capabilities[Count] = { GL_LIGHTING,  GL_FOG,   GL_STENCIL_TEST,
                                                    GL_CULL_FACE, GL_BLEND, GL_POLYGON_OFFSET_FILL };
    GLboolean Enabled[Count];
    GLboolean DepthMask = GL_TRUE;
    GLboolean ColorMask[4] = { GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE };
    GLint DepthFunc = GL_LESS, StencilFunc = GL_ALWAYS, StencilRef = 0, StencilMask = -1;
    GLint StencilFail = GL_KEEP, StencilDepthFail = GL_KEEP, StencilPass = GL_KEEP;
    GLint CullFace = GL_BACK, ShadeModel = GL_SMOOTH, FrontFace = GL_CCW;
    GLint BlendSource = GL_ONE, BlendTarget = GL_ZERO;
};

} // namespace

void CCommonGLDriver::drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail)
{
    if (!StencilBuffer || !triangles || count <= 0)
        return;
    // Draws queued before the volume stay before it.
    flush();
    applyMatricesChanges(false);
    if (CurrentRenderMode == ERM_3D) {
        const u32 type = u32(getCurrentMaterial().getMaterialType());
        if (type < getMaterialRendererCount())
            getMaterialRenderer(type)->onUnsetMaterial();
        ResetRenderStates = true;
    }

    const SShadowStates saved;
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 1.0f);
    setupArrayEnables(EVA_POSITION);
    glVertexPointer(3, GL_FLOAT, sizeof(core::vector3df), triangles);
    glStencilMask(~0u);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glEnable(GL_CULL_FACE);
    countDraw(u32(count) / 3, false);
    if (!zfail) {
        // Depth pass: front faces in front of the scene count in, back faces out.
        glCullFace(GL_BACK);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glCullFace(GL_FRONT);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        glDrawArrays(GL_TRIANGLES, 0, count);
    } else {
        // Depth fail: back faces behind the scene count in, front faces out.
        glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
        glCullFace(GL_FRONT);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
        glCullFace(GL_BACK);
        glDrawArrays(GL_TRIANGLES, 0, count);
    }
}

void CCommonGLDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
                                        SColor leftDownEdge, SColor rightDownEdge)
{
    if (!StencilBuffer)
        return;
    flush();
    disableTextures(0);

    const SShadowStates saved;
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDepthMask(GL_FALSE);
    // The overlay lies over the whole scene, whatever its depth.
    glDepthFunc(GL_ALWAYS);
    glShadeModel(GL_FLAT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    countDraw(2, false);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // 10 % beyond every edge of the screen, in device coordinates.
    const GLfloat positions[12] = { -1.1f, 1.1f, 0.9f, -1.1f, -1.1f, 0.9f, 1.1f, 1.1f, 0.9f, 1.1f, -1.1f, 0.9f };
    const SColor colors[4] = { leftUpEdge, leftDownEdge, rightUpEdge, rightDownEdge };
    setupArrayEnables(EVA_POSITION | EVA_COLOR);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (clearStencilBuffer)
        glClear(GL_STENCIL_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace video
} // namespace engine
