#pragma once
// Keeps the GL state the view renderer changes and puts it back when it
// goes out of scope, so that whoever drew before (the engine's driver, which
// caches what it set) finds its state as it left it: capabilities, blending,
// the client arrays with their pointers and buffers, the texture units'
// 2D texturing, unit 0's texture and environment, the three matrices of unit
// 0, viewport, scissor box, colour mask, current colour and unpack alignment.

#include <GLES/gl.h>

#include <vector>

namespace platform {

class GlStateGuard
{
public:
    GlStateGuard();
    ~GlStateGuard();

    // Switches off every capability kept, and texturing on the units above 0.
    void disableAll() const;
    GlStateGuard(const GlStateGuard&) = delete;
    GlStateGuard& operator=(const GlStateGuard&) = delete;

private:
    struct Capability
    {
        GLenum name;
        GLboolean enabled;
    };
    struct ClientArray
    {
        GLenum array;
        GLboolean enabled;
        GLint size, type, stride, buffer;
        void* pointer;
    };

    static ClientArray readArray(GLenum array, GLenum size, GLenum type, GLenum stride, GLenum buffer, GLenum pointer);
    static void writeArray(const ClientArray& a);

    std::vector<Capability> m_capabilities;
    ClientArray m_vertices, m_colours, m_texCoords;
    std::vector<GLboolean> m_unitTexturing;
    GLint m_activeTexture, m_clientActiveTexture, m_texture, m_envMode, m_matrixMode;
    GLint m_blendSource, m_blendDestination, m_arrayBuffer, m_elementBuffer, m_unpackAlignment;
    GLint m_viewport[4], m_scissor[4];
    GLboolean m_colourMask[4];
    GLfloat m_colour[4];
    GLfloat m_projection[16], m_modelView[16], m_textureMatrix[16];
};

} // namespace platform
