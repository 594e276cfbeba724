// The GL driver's state cache: viewport, scissor and global states, materials,
// matrices and lights; only changes reach GL.
#include "CCommonGLDriverShared.h"

#include "os/Printer.h"
#include "scene/CBatchBuffer.h"
#include "video/GLCheck.h"
#include "video/IMaterialRenderer.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace video {

using namespace commongl;

namespace {

// Holds GL's fixed-function state on the driver's side and delays much of it until a draw needs
// it. A material goes from setMaterial into the dynamic batch, and the render mode calls then pass
// it through handOverMaterial, which compares it with LastMaterial before its renderer sends
// anything. ResetRenderStates overrides that comparison when GL may no longer match the cache.
// Matrices are stored by setTransform with a bit in MatrixDirty and loaded later by
// applyMatricesChanges, which builds different matrices for batched and direct draws. Several
// setters call flush first, so that vertices already queued are drawn under the state they were
// queued with.
constexpr u16 DirtyView = 1u << ETS_VIEW;
constexpr u16 DirtyWorld = 1u << ETS_WORLD;
constexpr u16 DirtyProjection = 1u << ETS_PROJECTION;
// Four neighbouring bits, one per texture matrix. This and the 1u << (ETS_TEXTURE_0 + i) tests
// below rely on the ETS_TEXTURE_ values being consecutive.
constexpr u16 DirtyTextures = 0xFu << ETS_TEXTURE_0;
constexpr u16 DirtyMatrices = 0x7F;

// Indexed directly by the material's depth function in setBasicRenderStates, without a range
// check, so that value must stay within 0 to 7 and the order here must follow its numbering.
const GLenum ZBufferFuncMap[8] = {
    GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS
};

void toFloats(SColor color, GLfloat* out)
{
    out[0] = color.getRed() / 255.0f;
    out[1] = color.getGreen() / 255.0f;
    out[2] = color.getBlue() / 255.0f;
    out[3] = color.getAlpha() / 255.0f;
}

void setEnabled(GLenum capability, bool on)
{
    if (on)
        GL_CHECK(glEnable(capability));
    else
        GL_CHECK(glDisable(capability));
}

} // namespace

// Viewport, scissor and global states ---------------------------------------------

const core::dimension2d<s32>& CCommonGLDriver::getCurrentRenderTargetSize() const
{
    // A width of 0 stands for no render target, and the screen's size is used instead. The height
    // is not looked at.
    return RenderTargetSize.Width ? RenderTargetSize : ScreenSize;
}

// Clips the area to the current target and turns it to GL's bottom-left origin. On an 800x480
// target, (-10, 20)-(900, 120) becomes (0, 20)-(800, 120), and GL gets x 0, y 480 - 120 = 360,
// width 800, height 100.
void CCommonGLDriver::setViewPort(const core::rect<s32>& area)
{
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    core::rect<s32> clamped = area;
    clamped.UpperLeftCorner.X = std::max(clamped.UpperLeftCorner.X, 0);
    clamped.UpperLeftCorner.Y = std::max(clamped.UpperLeftCorner.Y, 0);
    clamped.LowerRightCorner.X = std::min(clamped.LowerRightCorner.X, size.Width);
    clamped.LowerRightCorner.Y = std::min(clamped.LowerRightCorner.Y, size.Height);
    // An area wholly outside would otherwise end up with its upper left corner past the lower
    // right one. With a width of 800, X from 900 to 1000 is first cut to 900 and 800, then to 800
    // and 800, so the width is 0 and not -100.
    clamped.UpperLeftCorner.X = std::min(clamped.UpperLeftCorner.X, clamped.LowerRightCorner.X);
    clamped.UpperLeftCorner.Y = std::min(clamped.UpperLeftCorner.Y, clamped.LowerRightCorner.Y);
    const s32 width = clamped.LowerRightCorner.X - clamped.UpperLeftCorner.X;
    const s32 height = clamped.LowerRightCorner.Y - clamped.UpperLeftCorner.Y;
    // An empty area is remembered in ViewPort, but GL keeps its previous viewport.
    if (width > 0 && height > 0)
        GL_CHECK(glViewport(clamped.UpperLeftCorner.X, size.Height - clamped.LowerRightCorner.Y, width, height));
    ViewPort = clamped;
}

void CCommonGLDriver::OnResize(const core::dimension2d<s32>& size)
{
    CNullDriver::OnResize(size);
    GL_CHECK(glViewport(0, 0, size.Width, size.Height));
}

void CCommonGLDriver::setScissor(const core::rect<s32>& area)
{
    // Queued draws belong to the old clipping, so they go out before the rectangle changes.
    flush();
    GL_CHECK(glEnable(GL_SCISSOR_TEST));
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const s32 x0 = area.UpperLeftCorner.X, y0 = area.UpperLeftCorner.Y;
    const s32 x1 = area.LowerRightCorner.X, y1 = area.LowerRightCorner.Y;
    const s32 w = x1 - x0, h = y1 - y0;
    // The area is given in the turned screen's coordinates, while GL counts from the bottom left
    // of the unturned target. For (10, 20)-(110, 70) on 800x480, the default case gives (10, 410,
    // 100, 50), EOO_90 gives (20, 10, 50, 100), EOO_180 gives (690, 20, 100, 50) and EOO_270 gives
    // (730, 370, 50, 100). The quarter turns swap width and height.
    switch (Orientation3D) {
    case EOO_90:
        GL_CHECK(glScissor(y0, x0, h, w));
        break;
    case EOO_180:
        GL_CHECK(glScissor(size.Width - x1, y0, w, h));
        break;
    case EOO_270:
        GL_CHECK(glScissor(size.Width - y1, size.Height - x1, h, w));
        break;
    default:
        GL_CHECK(glScissor(x0, size.Height - y1, w, h));
        break;
    }
}

void CCommonGLDriver::resetScissor()
{
    GL_CHECK(glDisable(GL_SCISSOR_TEST));
}

void CCommonGLDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
                             bool rangeFog)
{
    CNullDriver::setFog(color, linearFog, start, end, density, pixelFog, rangeFog);
    GL_CHECK(glFogf(GL_FOG_MODE, GLfloat(linearFog ? GL_LINEAR : GL_EXP)));
    // Linear fog reads start and end, exponential fog reads density, so just the values of the
    // chosen mode are sent. rangeFog goes no further than the base class call.
    if (linearFog) {
        GL_CHECK(glFogf(GL_FOG_START, start));
        GL_CHECK(glFogf(GL_FOG_END, end));
    } else {
        GL_CHECK(glFogf(GL_FOG_DENSITY, density));
    }
    GL_CHECK(glHint(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST));
    GLfloat rgba[4];
    toFloats(color, rgba);
    GL_CHECK(glFogfv(GL_FOG_COLOR, rgba));
}

void CCommonGLDriver::setAmbientLight(const SColorf& color)
{
    CNullDriver::setAmbientLight(color);
    const GLfloat rgba[4] = { color.r, color.g, color.b, color.a };
    GL_CHECK(glLightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba));
}

void CCommonGLDriver::setColorMask(bool red, bool green, bool blue, bool alpha)
{
    // The mask applies when pixels are written, so queued draws must reach GL before it changes.
    flush();
    GL_CHECK(glColorMask(red, green, blue, alpha));
}

void CCommonGLDriver::setDepthRange(f32 zNear, f32 zFar)
{
    flush();
    GL_CHECK(glDepthRangef(zNear, zFar));
}

bool CCommonGLDriver::setClipPlane(u32 index, const core::plane3df& plane, bool enable)
{
    if (index >= MaxUserClipPlanes)
        return false;
    // Stored before enableClipPlane runs, because sendClipPlane reads the equation from this
    // array.
    UserClipPlanes[index] = plane;
    enableClipPlane(index, enable);
    return true;
}

void CCommonGLDriver::enableClipPlane(u32 index, bool enable)
{
    if (index >= MaxUserClipPlanes)
        return;
    flush();
    if (enable) {
        // A plane that is already on is not sent again here; applyMatricesChanges sends the
        // enabled planes whenever it loads a new model-view matrix.
        if (UserClipPlaneEnabled[index])
            return;
        sendClipPlane(index);
        GL_CHECK(glEnable(GL_CLIP_PLANE0 + index));
    } else {
        GL_CHECK(glDisable(GL_CLIP_PLANE0 + index));
    }
    UserClipPlaneEnabled[index] = enable;
}

// GL transforms the equation by the model-view matrix current at this call and keeps the result.
// The same stored plane therefore has to be sent again after that matrix changes.
void CCommonGLDriver::sendClipPlane(u32 index)
{
    const core::plane3df& plane = UserClipPlanes[index];
    const GLfloat equation[4] = { plane.Normal.X, plane.Normal.Y, plane.Normal.Z, plane.D };
    GL_CHECK(glClipPlanef(GL_CLIP_PLANE0 + index, equation));
}

// Materials ----------------------------------------------------------------------

const SMaterial& CCommonGLDriver::getCurrentMaterial() const
{
    // The batch owns the current material, for direct draws too: handOverMaterial and the render
    // target checks read it from here.
    return DynamicBatch->getMaterial();
}

namespace {

// The sort key as the batch sees it. A lit draw whose diffuse colour stands
// for its vertex colours has that colour baked in and the colour-material
// setting turned on in the batch's copy; the caller's material counts as
// having it too, or every such draw would flush the batch.
u32 batchKey(const SMaterial& material)
{
    // Both flags must be set for the lowest bit to be forced on. A key ending in 0 then equals the
    // batch copy's key ending in 1, while for other materials that bit still tells them apart.
    const bool baked = material.getFlag(EMF_LIGHTING) && material.getFlag(EMF_COLOR_MATERIAL);
    return material.getHashValue() | (baked ? 1u : 0u);
}

} // namespace

// Decides whether new geometry may join the queued vertices. Texture matrices are left out of the
// comparison because the batch holds coordinates that are already transformed;
// isSameRenderMaterial does compare them.
bool CCommonGLDriver::isSameBatchMaterial(const SMaterial& a, const SMaterial& b) const
{
    if (batchKey(a) != batchKey(b) || a.getMaterialType() != b.getMaterialType() ||
        a.getAmbientColor() != b.getAmbientColor() || a.getEmissiveColor() != b.getEmissiveColor() ||
        a.getSpecularColor() != b.getSpecularColor() || a.getShininess() != b.getShininess() ||
        a.getThickness() != b.getThickness() || a.getFlags() != b.getFlags() ||
        a.getZBufferFuncWord() != b.getZBufferFuncWord() || a.getMaterialTypeParam() != b.getMaterialTypeParam() ||
        a.getMaterialTypeParam2() != b.getMaterialTypeParam2())
        return false;
    // With colour material on, the diffuse colour may differ between draws of one batch. Testing
    // the flag on one side is enough, since the flags were found equal above.
    if (a.getDiffuseColor() != b.getDiffuseColor() && !a.getFlag(EMF_COLOR_MATERIAL))
        return false;
    for (u32 i = 0; i < SMaterial::MaxTextureLayers; ++i) {
        if (a.getTexture(i) != b.getTexture(i))
            return false;
    }
    return true;
}

// Decides whether GL already has this material's states. It is stricter than the batch test: the
// diffuse colour always counts, and so do the texture matrices where both layers have one.
bool CCommonGLDriver::isSameRenderMaterial(const SMaterial& a, const SMaterial& b)
{
    if (a.getHashValue() != b.getHashValue() || a.getMaterialType() != b.getMaterialType() ||
        a.getAmbientColor() != b.getAmbientColor() || a.getDiffuseColor() != b.getDiffuseColor() ||
        a.getEmissiveColor() != b.getEmissiveColor() || a.getSpecularColor() != b.getSpecularColor() ||
        a.getShininess() != b.getShininess() || a.getThickness() != b.getThickness() || a.getFlags() != b.getFlags() ||
        a.getZBufferFuncWord() != b.getZBufferFuncWord() || a.getMaterialTypeParam() != b.getMaterialTypeParam() ||
        a.getMaterialTypeParam2() != b.getMaterialTypeParam2())
        return false;
    for (u32 i = 0; i < SMaterial::MaxTextureLayers; ++i) {
        const SMaterialLayer& la = a.getLayer(i);
        const SMaterialLayer& lb = b.getLayer(i);
        if (la.getTexture() != lb.getTexture())
            return false;
        // A layer without a matrix matches any matrix.
        if (la.hasTextureMatrix() && lb.hasTextureMatrix()) {
            const core::matrix4& ma = la.getTextureMatrix();
            const core::matrix4& mb = lb.getTextureMatrix();
            // The cheap tests come first: the same object, or two matrices both flagged as
            // identity, need no comparison of the 16 floats. The comparison is bytewise, so 0.0
            // and -0.0 count as different, which costs at most a needless update.
            if (&ma != &mb && !(isFlaggedIdentity(ma) && isFlaggedIdentity(mb)) &&
                std::memcmp(ma.pointer(), mb.pointer(), sizeof(f32) * 16) != 0)
                return false;
        }
    }
    return true;
}

void CCommonGLDriver::setMaterial(const SMaterial& material)
{
    SMaterial& current = DynamicBatch->getMaterial();
    // Must run before the assignment below, because flush draws the queued vertices with the
    // material stored in the batch, and that is the object about to be overwritten.
    if (getOption(EDO_BATCHING) && !isSameBatchMaterial(material, current))
        flush();
    current = material;

    // The vertex components the batch has to store depend on the material, so the layout is
    // changed only when the mask differs from the batch's present one.
    const u32 mask = scene::CBatchBuffer::getMaterialVertexMask(this, current);
    if (mask != DynamicBatch->getComponentMask())
        DynamicBatch->commitMaterialChanges(mask);

    for (u32 i = 0; i < MaxStages; ++i) {
        // A stage without texture coordinates keeps its stored matrix. Stage 1, for example, is
        // tested with EVA_TEXCOORD0 << 1 and uses ETS_TEXTURE_1.
        if (!(mask & (EVA_TEXCOORD0 << i)))
            continue;
        const E_TRANSFORMATION_STATE state = E_TRANSFORMATION_STATE(ETS_TEXTURE_0 + i);
        const SMaterialLayer& layer = current.getLayer(i);
        // A layer without a matrix must not inherit the previous material's, so the stored one is
        // set back to identity. For a render target this happens even when identity is already
        // stored, because setTransform then clears the identity flag and marks the stage for the
        // flip. The cleared flag also brings the next ordinary texture through here, which removes
        // the flip again.
        if (layer.hasTextureMatrix())
            setTransform(state, layer.getTextureMatrix());
        else if (!isFlaggedIdentity(Matrices[state]) || isRenderTarget(layer.getTexture()))
            setTransform(state, core::IdentityMatrix);
    }
}

// Makes the current material ready for a 3D draw. Coming from another mode, blending is put into a
// known state, the view, world and projection matrices are marked for loading, and
// ResetRenderStates makes the next accepted material send its states in full. When the mode is
// already 3D, the material comparison alone decides what is sent.
void CCommonGLDriver::setRenderStates3DMode()
{
    if (CurrentRenderMode != ERM_3D) {
        GL_CHECK(glDisable(GL_BLEND));
        GL_CHECK(glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR));
        MatrixDirty |= DirtyView | DirtyWorld | DirtyProjection;
        ResetRenderStates = true;
    }
    handOverMaterial();
    CurrentRenderMode = ERM_3D;
}

void CCommonGLDriver::setRenderStates2DMode()
{
    handOverMaterial();
}

// Marks the three matrices because the mode changes what has to be loaded: getTurnedProjection
// turns the projection in 2D mode only.
void CCommonGLDriver::enter2DMode()
{
    CurrentRenderMode = ERM_2D;
    MatrixDirty |= DirtyView | DirtyWorld | DirtyProjection;
}

void CCommonGLDriver::leave2DMode()
{
    CurrentRenderMode = ERM_3D;
    // The 2D pass may have left states that LastMaterial does not describe, so the next material
    // is sent without trusting the comparison.
    ResetRenderStates = true;
}

// Passes the current material to its renderer. A change runs onUnsetMaterial on the old type, then
// onSetMaterial on the new one; onRender follows even when nothing changed.
void CCommonGLDriver::handOverMaterial()
{
    const SMaterial& material = getCurrentMaterial();
    const u32 type = u32(material.getMaterialType());
    IMaterialRenderer* renderer = type < getMaterialRendererCount() ? getMaterialRenderer(type) : nullptr;
    // A type without a renderer, or one that cannot draw, sends nothing: GL
    // keeps the last material's states, and so does the cache, which holds
    // only what was sent. The refusal is told at every change of material.
    if (!renderer || renderer->getRenderCapability() != 0) {
        // Keeps a refused material from being reported at every draw. After an accepted material
        // RefusingMaterial is false, so the same refused one is reported again when it returns.
        if (!RefusingMaterial || !isSameRenderMaterial(RefusedMaterial, material)) {
            if (renderer)
                renderer->onSetMaterial(material, LastMaterial, ResetRenderStates, this);
            else
                os::Printer::log("Material type without a renderer, drawn with the last material's states",
                                 ELL_WARNING);
            RefusedMaterial = material;
        }
        // LastMaterial and ResetRenderStates are left alone. If A is drawn, then a refused B, then
        // A again, the second A still equals LastMaterial and needs no new states, while a pending
        // reset waits for the next accepted material.
        RefusingMaterial = true;
        return;
    }
    RefusingMaterial = false;
    if (ResetRenderStates || !isSameRenderMaterial(LastMaterial, material)) {
        const u32 lastType = u32(LastMaterial.getMaterialType());
        // The old renderer undoes its own states before the new one sets its states; the other way
        // round, it could undo what was just set. Changes within one type skip this step.
        if (type != lastType && lastType < getMaterialRendererCount())
            getMaterialRenderer(lastType)->onUnsetMaterial();
        renderer->onSetMaterial(material, LastMaterial, ResetRenderStates, this);
        // Recorded after onSetMaterial, which needs the previous material to work out the
        // differences.
        LastMaterial = material;
        ResetRenderStates = false;
    }
    renderer->onRender(this, EVT_STANDARD);
}

// Sends a colour only when it differs from the cached one. The cache must therefore describe GL's
// value, or an update is wrongly skipped; setBasicRenderStates repairs the case where colour
// material has overwritten it.
void CCommonGLDriver::setMaterialColor(GLenum parameter, SColor& cached, SColor color)
{
    if (cached == color)
        return;
    GLfloat rgba[4];
    toFloats(color, rgba);
    GL_CHECK(glMaterialfv(GL_FRONT_AND_BACK, parameter, rgba));
    cached = color;
}

// Sends the states shared by material types, as differences from lastMaterial. With reset set, the
// flag states are sent whatever lastMaterial holds, while the colours and the shininess are still
// compared with their own caches.
void CCommonGLDriver::setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial, bool reset)
{
    const u32 flags = material.getFlags();
    // The exclusive or leaves a bit set where a flag differs: 0101 against 0100 gives 0001, so one
    // state is sent. A reset sets all bits, which makes each flag test below succeed.
    const u32 changed = reset ? ~0u : flags ^ lastMaterial.getFlags();

    // GL ignores material colours while lighting is off, so an unlit material leaves them and
    // their caches as they are.
    if (reset || (flags & EMF_LIGHTING)) {
        setMaterialColor(GL_AMBIENT, CachedAmbient, material.getAmbientColor());
        if (!(flags & EMF_COLOR_MATERIAL)) {
            setMaterialColor(GL_DIFFUSE, CachedDiffuse, material.getDiffuseColor());
            if (ColorMaterialEnabled) {
                // Colour material overwrote both colours in GL: send the cached ones again.
                GL_CHECK(glDisable(GL_COLOR_MATERIAL));
                ColorMaterialEnabled = false;
                GLfloat rgba[4];
                toFloats(CachedAmbient, rgba);
                GL_CHECK(glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, rgba));
                toFloats(CachedDiffuse, rgba);
                GL_CHECK(glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, rgba));
            }
        } else {
            if (!ColorMaterialEnabled) {
                GL_CHECK(glEnable(GL_COLOR_MATERIAL));
                ColorMaterialEnabled = true;
            }
            // With colour material on, GL takes the diffuse colour from the vertices. The cache
            // still follows the material here, and so can differ from GL until the branch above
            // sends it again on switching off.
            CachedDiffuse = material.getDiffuseColor();
        }
        if (CachedShininess != material.getShininess()) {
            GL_CHECK(glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.getShininess()));
            CachedShininess = material.getShininess();
        }
        // Without shininess the specular colour is not sent, and CachedSpecular keeps the last one
        // that was. A later shiny material thus still compares against what GL holds.
        if (material.getShininess() != 0.0f)
            setMaterialColor(GL_SPECULAR, CachedSpecular, material.getSpecularColor());
        setMaterialColor(GL_EMISSION, CachedEmissive, material.getEmissiveColor());
    }

    if (changed & EMF_GOURAUD_SHADING)
        GL_CHECK(glShadeModel((flags & EMF_GOURAUD_SHADING) ? GL_SMOOTH : GL_FLAT));
    if (changed & EMF_LIGHTING)
        setEnabled(GL_LIGHTING, flags & EMF_LIGHTING);
    if (changed & EMF_ZBUFFER)
        setEnabled(GL_DEPTH_TEST, flags & EMF_ZBUFFER);
    if (reset || material.getZBufferFunc() != lastMaterial.getZBufferFunc())
        GL_CHECK(glDepthFunc(ZBufferFuncMap[material.getZBufferFunc()]));

    IMaterialRenderer* renderer = getMaterialRenderer(u32(material.getMaterialType()));
    const bool transparent = renderer && renderer->isTransparent();
    // Depth writing needs the material's flag. A transparent renderer turns it off as well, unless
    // EDO_TRANSPARENT_KEEPS_DEPTH_WRITE is set, so that surfaces drawn later behind a transparent
    // one are not hidden by it.
    updateDepthMask((flags & EMF_ZWRITE_ENABLE) && !(transparent && !getOption(EDO_TRANSPARENT_KEEPS_DEPTH_WRITE)));

    // The two flags share one switch and one mode in GL, so a change of either works out both
    // again. With both set, triangles vanish altogether while lines and points are still drawn.
    if (changed & (EMF_BACK_FACE_CULLING | EMF_FRONT_FACE_CULLING)) {
        const bool back = flags & EMF_BACK_FACE_CULLING;
        const bool front = flags & EMF_FRONT_FACE_CULLING;
        if (!back && !front) {
            GL_CHECK(glDisable(GL_CULL_FACE));
        } else {
            GL_CHECK(glCullFace(back && front ? GL_FRONT_AND_BACK : (back ? GL_BACK : GL_FRONT)));
            GL_CHECK(glEnable(GL_CULL_FACE));
        }
    }

    if (changed & EMF_FOG_ENABLE)
        setEnabled(GL_FOG, flags & EMF_FOG_ENABLE);
    if (changed & EMF_NORMALIZE_NORMALS)
        setEnabled(GL_NORMALIZE, flags & EMF_NORMALIZE_NORMALS);
    // GL refuses sizes that are not positive.
    if ((reset || material.getThickness() != lastMaterial.getThickness()) && material.getThickness() > 0.0f) {
        GL_CHECK(glPointSize(material.getThickness()));
        GL_CHECK(glLineWidth(material.getThickness()));
    }

    // Leaves unit 0 active, so that texture calls that follow do not land on whichever unit was
    // used last.
    selectActiveTexture(GL_TEXTURE0);
}

// Matrices -------------------------------------------------------------------------

void CCommonGLDriver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& matrix)
{
    switch (state) {
    case ETS_VIEW:
    case ETS_PROJECTION:
        // Queued vertices have not been through these two matrices yet, so they must be drawn
        // before the values change. World and texture matrices need no flush, because the batch's
        // vertices already include them.
        flush();
        Matrices[state] = matrix;
        MatrixDirty |= u16(1u << state);
        break;
    case ETS_WORLD:
        // The batch holds vertices already moved by the world matrix.
        Matrices[state] = matrix;
        // In 2D mode the world matrix is stored without being marked, so setting it does not cause
        // a load.
        if (CurrentRenderMode != ERM_2D)
            MatrixDirty |= DirtyWorld;
        break;
    case ETS_TEXTURE_0:
    case ETS_TEXTURE_1:
    case ETS_TEXTURE_2:
    case ETS_TEXTURE_3: {
        // The flag is the quick answer; isIdentity compares the values for a matrix nobody
        // flagged. Storing the result lets later code skip products and loads.
        const bool identity = isFlaggedIdentity(matrix) || matrix.isIdentity();
        const u32 layer = u32(state - ETS_TEXTURE_0);
        Matrices[state] = matrix;
        // A render target needs the flip matrix even under an identity.
        Matrices[state].setDefinitelyIdentityMatrix(identity &&
                                                    !isRenderTarget(getCurrentMaterial().getTexture(layer)));
        MatrixDirty |= u16(1u << state);
        break;
    }
    default:
        break;
    }
}

const core::matrix4& CCommonGLDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
    // The cast turns a negative state into a large number, so one comparison rejects both ends of
    // the range.
    return u32(state) < ETS_COUNT ? Matrices[state] : core::IdentityMatrix;
}

// Gives the projection as stored, except in 2D mode with a turned screen. There the turn stands on
// the right of the product, so a point is first turned in pixels and then projected.
core::matrix4 CCommonGLDriver::getTurnedProjection() const
{
    core::matrix4 projection = Matrices[ETS_PROJECTION];
    if (CurrentRenderMode != ERM_2D || OrthoOrientation == EOO_0)
        return projection;
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const f32 w = f32(size.Width), h = f32(size.Height);
    // Pixel centres and depth offset go: the turn lands on whole pixels.
    projection[12] = -1.0f;
    projection[13] = 1.0f;
    projection[14] = 0.0f;
    core::matrix4 turn;
    // Elements 0, 1, 4 and 5 hold the rotation, 12 and 13 the shift that brings the result back on
    // screen. For EOO_90 with a height of 480, (10, 20) becomes x = 20 and y = 480 - 10 = 470.
    switch (OrthoOrientation) {
    case EOO_90: // (x, y) -> (y, H - x)
        turn[0] = 0.0f, turn[1] = -1.0f, turn[4] = 1.0f, turn[5] = 0.0f, turn[13] = h;
        break;
    case EOO_180: // (x, y) -> (W - x, H - y)
        turn[0] = -1.0f, turn[5] = -1.0f, turn[12] = w, turn[13] = h;
        break;
    default: // (x, y) -> (W - y, x)
        turn[0] = 0.0f, turn[1] = 1.0f, turn[4] = -1.0f, turn[5] = 0.0f, turn[12] = w;
        break;
    }
    return projection * turn;
}

// Loads the marked matrices, or everything with force. A batched draw needs the view alone as
// model-view, since its vertices are in world space; a direct draw needs view times world. The
// model-view matrix mode must be current on entry, and each branch that changes the mode puts it
// back.
void CCommonGLDriver::applyMatricesChanges(bool force)
{
    // Switching between batched and direct draws changes what GL must hold even if no matrix was
    // set, so the model-view is marked here.
    if (DrawingBatch != DrawingBatchBefore) {
        MatrixDirty |= DirtyView;
        if (!DrawingBatch && !isFlaggedIdentity(Matrices[ETS_WORLD]))
            MatrixDirty |= DirtyWorld;
        DrawingBatchBefore = DrawingBatch;
    }
    if (!force && !(MatrixDirty & DirtyMatrices))
        return;

    // A changed world matrix alone causes no load during a batched draw.
    if (force || (MatrixDirty & DirtyView) || ((MatrixDirty & DirtyWorld) && !DrawingBatch)) {
        const core::matrix4& view = Matrices[ETS_VIEW];
        const core::matrix4& world = Matrices[ETS_WORLD];
        // The identity flags save a matrix product. In the product the world matrix is on the
        // right, so it acts on the vertex first.
        if (DrawingBatch || isFlaggedIdentity(world))
            GL_CHECK(glLoadMatrixf(view.pointer()));
        else if (isFlaggedIdentity(view))
            GL_CHECK(glLoadMatrixf(world.pointer()));
        else
            GL_CHECK(glLoadMatrixf((view * world).pointer()));
        MatrixDirty &= u16(~(DirtyView | DirtyWorld));
        // GL keeps clip planes in eye space: send them under the new matrix.
        for (u32 i = 0; i < UserClipPlaneEnabled.size(); ++i) {
            if (UserClipPlaneEnabled[i])
                sendClipPlane(i);
        }
    }

    if (force || (MatrixDirty & DirtyProjection)) {
        GL_CHECK(glMatrixMode(GL_PROJECTION));
        GL_CHECK(glLoadMatrixf(getTurnedProjection().pointer()));
        GL_CHECK(glMatrixMode(GL_MODELVIEW));
        MatrixDirty &= u16(~DirtyProjection);
    }

    if (!DrawingBatch) {
        // A batched draw left identity or flip matrices in the texture units. The stored matrices
        // are therefore all marked again, even those nobody has set since.
        if (force || (MatrixDirty & BatchTextureMatricesLoaded))
            MatrixDirty = u16((MatrixDirty | DirtyTextures) & ~BatchTextureMatricesLoaded);
        if (!(MatrixDirty & DirtyTextures))
            return;
        GL_CHECK(glMatrixMode(GL_TEXTURE));
        for (u32 i = 0; i < MaxTextureUnits; ++i) {
            const u16 bit = u16(1u << (ETS_TEXTURE_0 + i));
            if (!(MatrixDirty & bit))
                continue;
            selectActiveTexture(GL_TEXTURE0 + i);
            const core::matrix4& stored = Matrices[ETS_TEXTURE_0 + i];
            if (isFlaggedIdentity(stored)) {
                GL_CHECK(glLoadIdentity());
            } else {
                // The flip is on the right, so coordinates are flipped first and then go through
                // the layer's own matrix.
                loadTextureMatrix(isRenderTarget(getCurrentMaterial().getTexture(i)) ? stored * TextureFlipMatrix
                                                                                     : stored);
            }
        }
        GL_CHECK(glMatrixMode(GL_MODELVIEW));
        MatrixDirty &= u16(~DirtyTextures);
        return;
    }
    // The batch's coordinates are already transformed, all but the flip of
    // render targets, which GL holds upside down (the 2D pass flips its
    // coordinates itself).
    u32 flipped = 0;
    // One bit per stage that shows a render target: targets on stages 0 and 2 give 101, or 5. In
    // 2D mode the loop does not run and the mask stays 0.
    for (u32 i = 0; i < MaxTextureUnits && i < MaxStages && CurrentRenderMode != ERM_2D; ++i)
        flipped |= isRenderTarget(getCurrentMaterial().getTexture(i)) ? 1u << i : 0u;
    // The units already hold the right matrices if the last batched load flipped the same stages
    // and no direct draw came between.
    if (!force && (MatrixDirty & BatchTextureMatricesLoaded) && flipped == BatchFlippedStages)
        return;
    GL_CHECK(glMatrixMode(GL_TEXTURE));
    for (u32 i = 0; i < MaxTextureUnits; ++i) {
        selectActiveTexture(GL_TEXTURE0 + i);
        if (flipped & (1u << i))
            loadTextureMatrix(TextureFlipMatrix);
        else
            GL_CHECK(glLoadIdentity());
    }
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    BatchFlippedStages = flipped;
    // The new bit records that GL holds the batch's matrices and not the stored ones. It replaces
    // the texture bits, and the next direct draw trades it for a full reload.
    MatrixDirty = u16((MatrixDirty & ~DirtyTextures) | BatchTextureMatricesLoaded);
}

// Spreads the engine's 2D texture matrix over a 4x4 one. An offset of (0.5, 0.25) in elements 8
// and 9 lands in 12 and 13, so with unit scale u = 0.2 becomes 0.7. The texture matrix mode and
// the right unit must be selected beforehand.
void CCommonGLDriver::loadTextureMatrix(const core::matrix4& m)
{
    // The engine keeps 2D translation in 8 and 9; GL wants it in 12 and 13.
    const GLfloat gl[16] = { m[0], m[1], 0, 0, m[4], m[5], 0, 0, 0, 0, 1, 0, m[8], m[9], 0, 1 };
    GL_CHECK(glLoadMatrixf(gl));
}

// Lights ---------------------------------------------------------------------------

void CCommonGLDriver::addDynamicLight(const SLight& light)
{
    // LastLightIndex is -1 when there are no lights, so the next slot is one above it. When the
    // slots are used up the light is dropped, and the base class does not hear of it either.
    if (u32(LastLightIndex + 1) >= MaxLights)
        return;
    // GL takes the position in eye space under the current model-view.
    setTransform(ETS_WORLD, core::IdentityMatrix);
    // Loads the view without a world matrix, so the light's position and direction are read as
    // world coordinates. The world matrix stays at identity afterwards, so a caller that needs
    // another must set it again.
    applyMatricesChanges(false);
    ++LastLightIndex;
    CNullDriver::addDynamicLight(light);

    const GLenum id = GLenum(GL_LIGHT0 + LastLightIndex);
    GLfloat data[4];
    // Fills the shared array and returns a pointer to it. The next call overwrites the values,
    // which works because glLightfv copies them at once.
    const auto put = [&data](const core::vector3df& v, f32 w) {
        data[0] = v.X, data[1] = v.Y, data[2] = v.Z, data[3] = w;
        return data;
    };
    switch (light.Type) {
    case ELT_SPOT:
        GL_CHECK(glLightfv(id, GL_SPOT_DIRECTION, put(light.Direction, 0.0f)));
        GL_CHECK(glLightfv(id, GL_POSITION, put(light.Position, 1.0f)));
        GL_CHECK(glLightf(id, GL_SPOT_EXPONENT, light.Falloff));
        GL_CHECK(glLightf(id, GL_SPOT_CUTOFF, light.OuterCone));
        break;
    case ELT_DIRECTIONAL:
        // A w of 0 tells GL the light is infinitely far away: the vector is rotated by the view
        // but not moved, and attenuation does not apply.
        GL_CHECK(glLightfv(id, GL_POSITION, put(light.Direction, 0.0f)));
        GL_CHECK(glLightf(id, GL_SPOT_EXPONENT, 0.0f));
        // A cutoff of 180 means no cone. It has to be sent, because the slot may have held a spot
        // light before and GL keeps its old cone.
        GL_CHECK(glLightf(id, GL_SPOT_CUTOFF, 180.0f));
        break;
    case ELT_POINT:
        GL_CHECK(glLightfv(id, GL_POSITION, put(light.Position, 1.0f)));
        GL_CHECK(glLightf(id, GL_SPOT_EXPONENT, 0.0f));
        GL_CHECK(glLightf(id, GL_SPOT_CUTOFF, 180.0f));
        break;
    default:
        break;
    }
    const auto colour = [&data](const SColorf& c) {
        data[0] = c.r, data[1] = c.g, data[2] = c.b, data[3] = c.a;
        return data;
    };
    GL_CHECK(glLightfv(id, GL_DIFFUSE, colour(light.DiffuseColor)));
    GL_CHECK(glLightfv(id, GL_SPECULAR, colour(light.SpecularColor)));
    GL_CHECK(glLightfv(id, GL_AMBIENT, colour(light.AmbientColor)));
    GL_CHECK(glLightf(id, GL_CONSTANT_ATTENUATION, light.Attenuation.X));
    GL_CHECK(glLightf(id, GL_LINEAR_ATTENUATION, light.Attenuation.Y));
    GL_CHECK(glLightf(id, GL_QUADRATIC_ATTENUATION, light.Attenuation.Z));
    // Switched on last, once the slot no longer holds anything of its previous light.
    GL_CHECK(glEnable(id));
}

void CCommonGLDriver::deleteAllDynamicLights()
{
    // Switches off the slots in use: with LastLightIndex at 2 these are lights 0, 1 and 2, with -1
    // none. Their parameters stay in GL, and addDynamicLight overwrites them when a slot is used
    // again.
    for (s32 i = 0; i <= LastLightIndex; ++i)
        GL_CHECK(glDisable(GLenum(GL_LIGHT0 + i)));
    LastLightIndex = -1;
    CNullDriver::deleteAllDynamicLights();
}

} // namespace video
} // namespace engine
