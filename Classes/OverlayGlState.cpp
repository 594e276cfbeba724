/*
 * Saves the fixed-function GL state around the overlay's drawing and sets the state the overlay
 * starts from. capture() must run before prepareForOverlay(), which overwrites part of that state
 * and saves nothing, and restore() runs after the overlay's last frame. The same context has to be
 * current for all three. Without a capture, restore() would load the members' initial values,
 * among them all-zero matrices and an empty viewport.
 */
#include "OverlayGlState.h"

#include "glesext/GlCheck.h"
#include "glesext/GlStateCalls.h"

#include <algorithm>

using glesext::loadMatrix;
using glesext::setCapability;
using glesext::setClientState;

int OverlayGlState::unitCount() const
{
    // At least one unit and at most the kUnits held in m_units: a context with 8 units gives 4, a
    // reported 0 gives 1.
    return std::clamp(static_cast<int>(m_maxUnits), 1, kUnits);
}

void OverlayGlState::capture()
{
    // Read first, since unitCount() bounds the loop below by it.
    GL_CHECK(glGetIntegerv(GL_MAX_TEXTURE_UNITS, &m_maxUnits));
    // Both selectors are saved before the loop moves them from unit to unit.
    GL_CHECK(glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture));
    GL_CHECK(glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &m_clientActiveTexture));
    GL_CHECK(glGetIntegerv(GL_MATRIX_MODE, &m_matrixMode));
    for (int i = 0; i < unitCount(); ++i) {
        Unit& unit = m_units[i];
        GL_CHECK(glActiveTexture(GL_TEXTURE0 + i));
        GL_CHECK(glClientActiveTexture(GL_TEXTURE0 + i));
        GL_CHECK(glGetIntegerv(GL_TEXTURE_BINDING_2D, &unit.texture));
        unit.texturing = GL_CHECK(glIsEnabled(GL_TEXTURE_2D));
        GL_CHECK(glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &unit.envMode));
        unit.coordArray = GL_CHECK(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        GL_CHECK(glGetFloatv(GL_TEXTURE_MATRIX, unit.matrix));
    }
    // Back to the units found, so that capturing leaves the context as it was.
    GL_CHECK(glActiveTexture(GLenum(m_activeTexture)));
    GL_CHECK(glClientActiveTexture(GLenum(m_clientActiveTexture)));
    GL_CHECK(glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_arrayBuffer));
    GL_CHECK(glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &m_elementBuffer));
    m_vertexArray = GL_CHECK(glIsEnabled(GL_VERTEX_ARRAY));
    m_normalArray = GL_CHECK(glIsEnabled(GL_NORMAL_ARRAY));
    m_colourArray = GL_CHECK(glIsEnabled(GL_COLOR_ARRAY));
    // The same table drives restore(), so a capability added to it is both saved and put back.
    for (Capability& capability : m_capabilities)
        capability.enabled = GL_CHECK(glIsEnabled(capability.name));
    GL_CHECK(glGetIntegerv(GL_BLEND_SRC, &m_blendSource));
    GL_CHECK(glGetIntegerv(GL_BLEND_DST, &m_blendDestination));
    GL_CHECK(glGetIntegerv(GL_SHADE_MODEL, &m_shadeModel));
    GL_CHECK(glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &m_perspectiveHint));
    GL_CHECK(glGetIntegerv(GL_VIEWPORT, m_viewport));
    GL_CHECK(glGetFloatv(GL_PROJECTION_MATRIX, m_projection));
    GL_CHECK(glGetFloatv(GL_MODELVIEW_MATRIX, m_modelview));
    GL_CHECK(glGetFloatv(GL_CURRENT_COLOR, m_colour));
    GL_CHECK(glGetBooleanv(GL_DEPTH_WRITEMASK, &m_depthMask));
}

void OverlayGlState::restore() const
{
    for (int i = 0; i < unitCount(); ++i) {
        const Unit& unit = m_units[i];
        // Binding, environment and texture matrix go to the active unit, the coordinate array to
        // the client's, so both are selected first.
        GL_CHECK(glActiveTexture(GL_TEXTURE0 + i));
        GL_CHECK(glClientActiveTexture(GL_TEXTURE0 + i));
        GL_CHECK(glBindTexture(GL_TEXTURE_2D, GLuint(unit.texture)));
        setCapability(GL_TEXTURE_2D, unit.texturing);
        GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, unit.envMode));
        setClientState(GL_TEXTURE_COORD_ARRAY, unit.coordArray);
        loadMatrix(GL_TEXTURE, unit.matrix);
    }
    GL_CHECK(glActiveTexture(GLenum(m_activeTexture)));
    GL_CHECK(glClientActiveTexture(GLenum(m_clientActiveTexture)));
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, GLuint(m_arrayBuffer)));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(m_elementBuffer)));
    setClientState(GL_VERTEX_ARRAY, m_vertexArray);
    setClientState(GL_NORMAL_ARRAY, m_normalArray);
    setClientState(GL_COLOR_ARRAY, m_colourArray);
    for (const Capability& capability : m_capabilities)
        setCapability(capability.name, capability.enabled);
    GL_CHECK(glBlendFunc(GLenum(m_blendSource), GLenum(m_blendDestination)));
    GL_CHECK(glShadeModel(GLenum(m_shadeModel)));
    GL_CHECK(glHint(GL_PERSPECTIVE_CORRECTION_HINT, GLenum(m_perspectiveHint)));
    GL_CHECK(glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]));
    loadMatrix(GL_PROJECTION, m_projection);
    loadMatrix(GL_MODELVIEW, m_modelview);
    GL_CHECK(glColor4f(m_colour[0], m_colour[1], m_colour[2], m_colour[3]));
    GL_CHECK(glDepthMask(m_depthMask));
    // Last, because loading the matrices above goes through the matrix mode.
    GL_CHECK(glMatrixMode(GLenum(m_matrixMode)));
}

void OverlayGlState::prepareForOverlay()
{
    GLint units = 1;
    GL_CHECK(glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units));
    // Counts down from the highest unit the driver uses, leaving unit 0's texturing alone: 8 units
    // give 3, 2, 1, and a single unit skips the loop.
    for (int i = std::min(static_cast<int>(units), kUnits) - 1; i >= 1; --i) {
        GL_CHECK(glActiveTexture(GL_TEXTURE0 + i));
        GL_CHECK(glDisable(GL_TEXTURE_2D));
        GL_CHECK(glClientActiveTexture(GL_TEXTURE0 + i));
        GL_CHECK(glDisableClientState(GL_TEXTURE_COORD_ARRAY));
    }
    GL_CHECK(glActiveTexture(GL_TEXTURE0));
    GL_CHECK(glClientActiveTexture(GL_TEXTURE0));
    // The identity goes to the active unit's texture matrix, so unit 0 has to be selected already.
    GL_CHECK(glMatrixMode(GL_TEXTURE));
    GL_CHECK(glLoadIdentity());
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    // With a buffer bound, GL reads array pointers and indices as offsets into it instead of as
    // client memory.
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    GL_CHECK(glDisableClientState(GL_NORMAL_ARRAY));
    GL_CHECK(glDisableClientState(GL_COLOR_ARRAY));
    for (GLenum capability : { GL_FOG, GL_LIGHTING, GL_COLOR_MATERIAL, GL_ALPHA_TEST })
        GL_CHECK(glDisable(capability));
    GL_CHECK(glDepthMask(GL_TRUE));
}
