#pragma once
// The social overlay draws into the game's context, behind the back of the
// engine driver, whose caches describe GL as the game's last frame left it.
// This keeps that state over the overlay's life: taken as the overlay opens,
// put back after its last frame, so the driver's caches hold again for the
// game's next frame. It covers what the overlay changes (textures and
// texturing, client arrays, blending, capabilities, shading, viewport,
// matrices, the current colour) and what it needs in a known condition
// (buffer objects, texture units, the texture matrix, depth writes).

#include <GLES/gl.h>

class OverlayGlState
{
public:
    // Texture units the engine driver uses.
    static constexpr int kUnits = 4;

    // Reads the state from the current context.
    void capture();
    // Puts the captured state back into the current context.
    void restore() const;
    // What the overlay draws with: no buffer objects, unit 0 active for
    // server and client with an identity texture matrix, the other units'
    // texturing off, no normal or colour array, no fog, lighting, colour
    // material or alpha test, depth writes on.
    static void prepareForOverlay();

private:
    struct Unit
    {
        GLint texture = 0;
        GLboolean texturing = GL_FALSE;
        GLint envMode = GL_MODULATE;
        GLboolean coordArray = GL_FALSE;
        GLfloat matrix[16] = {};
    };
    struct Capability
    {
        GLenum name;
        GLboolean enabled;
    };

    int unitCount() const;

    Unit m_units[kUnits];
    GLint m_maxUnits = 1;
    GLint m_activeTexture = GL_TEXTURE0;
    GLint m_clientActiveTexture = GL_TEXTURE0;
    GLint m_arrayBuffer = 0;
    GLint m_elementBuffer = 0;
    GLboolean m_vertexArray = GL_FALSE;
    GLboolean m_normalArray = GL_FALSE;
    GLboolean m_colourArray = GL_FALSE;
    Capability m_capabilities[7] = { { GL_BLEND, GL_FALSE },         { GL_DEPTH_TEST, GL_FALSE },
                                     { GL_CULL_FACE, GL_FALSE },     { GL_ALPHA_TEST, GL_FALSE },
                                     { GL_LIGHTING, GL_FALSE },      { GL_FOG, GL_FALSE },
                                     { GL_COLOR_MATERIAL, GL_FALSE } };
    GLint m_blendSource = GL_ONE;
    GLint m_blendDestination = GL_ZERO;
    GLint m_shadeModel = GL_SMOOTH;
    GLint m_perspectiveHint = GL_DONT_CARE;
    GLint m_viewport[4] = {};
    GLfloat m_projection[16] = {};
    GLfloat m_modelview[16] = {};
    GLfloat m_colour[4] = {};
    GLboolean m_depthMask = GL_TRUE;
    GLint m_matrixMode = GL_MODELVIEW;
};
