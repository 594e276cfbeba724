/*
 * Saves a set of fixed-function OpenGL state on construction and puts it back on destruction, so
 * that drawing code can change it in between. Texture state hangs on the selected unit: the
 * constructor records the selection, walks the units and leaves unit 0 selected for the remaining
 * reads, and the destructor selects unit 0 again before writing and restores the selection last.
 * disableAll() switches off the recorded capabilities in between. The same context must be current
 * throughout.
 */
#include "platform/graphics/GlStateGuard.h"

#include "glesext/GlCheck.h"
#include "glesext/GlStateCalls.h"

#include <cstddef>

namespace platform {

using glesext::loadMatrix;
using glesext::setCapability;
using glesext::setClientState;

namespace {

// GL_TEXTURE_2D is a per-unit switch; read with unit 0 active, its entry here stands for unit 0
// alone.
const GLenum CAPABILITIES[] = { GL_BLEND, GL_DEPTH_TEST,   GL_CULL_FACE,    GL_LIGHTING,       GL_ALPHA_TEST,
                                GL_FOG,   GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_COLOR_LOGIC_OP, GL_TEXTURE_2D };

GLint integer(GLenum name)
{
    GLint value = 0;
    GL_CHECK(glGetIntegerv(name, &value));
    return value;
}

} // namespace

// The buffer is read along with the pointer because the pointer is an offset into it when the
// buffer is not 0, and a memory address otherwise.
GlStateGuard::ClientArray GlStateGuard::readArray(GLenum array, GLenum size, GLenum type, GLenum stride, GLenum buffer,
                                                  GLenum pointer)
{
    ClientArray a{ array,  GL_CHECK(glIsEnabled(array)), integer(size), integer(type), integer(stride), integer(buffer),
                   nullptr };
    GL_CHECK(glGetPointerv(pointer, &a.pointer));
    return a;
}

void GlStateGuard::writeArray(const ClientArray& a)
{
    // The pointer calls below take the buffer bound at that moment as the array's source, so the
    // binding must come first.
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(a.buffer)));
    if (a.array == GL_VERTEX_ARRAY)
        GL_CHECK(glVertexPointer(a.size, static_cast<GLenum>(a.type), a.stride, a.pointer));
    else if (a.array == GL_COLOR_ARRAY)
        GL_CHECK(glColorPointer(a.size, static_cast<GLenum>(a.type), a.stride, a.pointer));
    else
        GL_CHECK(glTexCoordPointer(a.size, static_cast<GLenum>(a.type), a.stride, a.pointer));
    setClientState(a.array, a.enabled);
}

GlStateGuard::GlStateGuard()
{
    // Both selections must be read before the calls below change them.
    m_activeTexture = integer(GL_ACTIVE_TEXTURE);
    m_clientActiveTexture = integer(GL_CLIENT_ACTIVE_TEXTURE);
    // Texturing on every unit, then the rest as unit 0 has it.
    const GLint units = integer(GL_MAX_TEXTURE_UNITS);
    for (GLint unit = 0; unit < units; ++unit) {
        GL_CHECK(glActiveTexture(GL_TEXTURE0 + unit));
        m_unitTexturing.push_back(GL_CHECK(glIsEnabled(GL_TEXTURE_2D)));
    }
    GL_CHECK(glActiveTexture(GL_TEXTURE0));
    // Texture coordinate arrays follow the client unit, which is selected apart from the active
    // one; this makes m_texCoords describe unit 0.
    GL_CHECK(glClientActiveTexture(GL_TEXTURE0));
    for (GLenum name : CAPABILITIES)
        m_capabilities.push_back({ name, GL_CHECK(glIsEnabled(name)) });
    // Clip planes have consecutive names and join the same list, so disableAll() and the
    // destructor need no separate code for them.
    const GLint planes = integer(GL_MAX_CLIP_PLANES);
    for (GLint plane = 0; plane < planes; ++plane)
        m_capabilities.push_back({ GLenum(GL_CLIP_PLANE0 + plane), GL_CHECK(glIsEnabled(GL_CLIP_PLANE0 + plane)) });

    m_vertices = readArray(GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE,
                           GL_VERTEX_ARRAY_BUFFER_BINDING, GL_VERTEX_ARRAY_POINTER);
    m_colours = readArray(GL_COLOR_ARRAY, GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE, GL_COLOR_ARRAY_STRIDE,
                          GL_COLOR_ARRAY_BUFFER_BINDING, GL_COLOR_ARRAY_POINTER);
    m_texCoords =
        readArray(GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE,
                  GL_TEXTURE_COORD_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING, GL_TEXTURE_COORD_ARRAY_POINTER);
    m_arrayBuffer = integer(GL_ARRAY_BUFFER_BINDING);
    m_elementBuffer = integer(GL_ELEMENT_ARRAY_BUFFER_BINDING);

    m_texture = integer(GL_TEXTURE_BINDING_2D);
    GL_CHECK(glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &m_envMode));
    m_blendSource = integer(GL_BLEND_SRC);
    m_blendDestination = integer(GL_BLEND_DST);
    m_unpackAlignment = integer(GL_UNPACK_ALIGNMENT);
    GL_CHECK(glGetIntegerv(GL_VIEWPORT, m_viewport));
    GL_CHECK(glGetIntegerv(GL_SCISSOR_BOX, m_scissor));
    GL_CHECK(glGetBooleanv(GL_COLOR_WRITEMASK, m_colourMask));
    GL_CHECK(glGetFloatv(GL_CURRENT_COLOR, m_colour));
    m_matrixMode = integer(GL_MATRIX_MODE);
    // Matrix queries give just the top of each stack, so a push made under the guard must be
    // popped before it ends.
    GL_CHECK(glGetFloatv(GL_PROJECTION_MATRIX, m_projection));
    GL_CHECK(glGetFloatv(GL_MODELVIEW_MATRIX, m_modelView));
    GL_CHECK(glGetFloatv(GL_TEXTURE_MATRIX, m_textureMatrix));
}

// Client arrays, buffer bindings and matrices stay as they are, and unit 0 ends up active.
void GlStateGuard::disableAll() const
{
    // Starts at 1 because unit 0's texturing is among m_capabilities; with 4 units this covers 1
    // to 3.
    for (std::size_t unit = 1; unit < m_unitTexturing.size(); ++unit) {
        GL_CHECK(glActiveTexture(GLenum(GL_TEXTURE0 + unit)));
        GL_CHECK(glDisable(GL_TEXTURE_2D));
    }
    GL_CHECK(glActiveTexture(GL_TEXTURE0));
    for (const Capability& c : m_capabilities)
        GL_CHECK(glDisable(c.name));
}

GlStateGuard::~GlStateGuard()
{
    // Unit 0 first, with everything that is per unit.
    GL_CHECK(glActiveTexture(GL_TEXTURE0));
    GL_CHECK(glClientActiveTexture(GL_TEXTURE0));
    for (const Capability& c : m_capabilities)
        setCapability(c.name, c.enabled);
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture)));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m_envMode));
    loadMatrix(GL_TEXTURE, m_textureMatrix);
    loadMatrix(GL_PROJECTION, m_projection);
    loadMatrix(GL_MODELVIEW, m_modelView);
    // Set after the loads, so that it overrides whatever mode they leave.
    GL_CHECK(glMatrixMode(static_cast<GLenum>(m_matrixMode)));
    writeArray(m_vertices);
    writeArray(m_colours);
    writeArray(m_texCoords);
    // Must follow writeArray(), whose last call leaves the texture coordinate array's buffer
    // bound.
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(m_arrayBuffer)));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(m_elementBuffer)));

    GL_CHECK(glBlendFunc(static_cast<GLenum>(m_blendSource), static_cast<GLenum>(m_blendDestination)));
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, m_unpackAlignment));
    GL_CHECK(glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]));
    GL_CHECK(glScissor(m_scissor[0], m_scissor[1], m_scissor[2], m_scissor[3]));
    GL_CHECK(glColorMask(m_colourMask[0], m_colourMask[1], m_colourMask[2], m_colourMask[3]));
    GL_CHECK(glColor4f(m_colour[0], m_colour[1], m_colour[2], m_colour[3]));

    for (std::size_t unit = 1; unit < m_unitTexturing.size(); ++unit) {
        GL_CHECK(glActiveTexture(GLenum(GL_TEXTURE0 + unit)));
        setCapability(GL_TEXTURE_2D, m_unitTexturing[unit]);
    }
    // Comes after the loop, which moves the active unit.
    GL_CHECK(glActiveTexture(static_cast<GLenum>(m_activeTexture)));
    GL_CHECK(glClientActiveTexture(static_cast<GLenum>(m_clientActiveTexture)));
}

} // namespace platform
