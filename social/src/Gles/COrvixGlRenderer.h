#pragma once
// Puts the GL state into a known condition whenever the overlay's entry
// object sets up its screen; the 2D layer sets the rest at every frame.

namespace orvix {

class COrvix;
class COrvixMutableImage;

class COrvixGlRenderer
{
public:
    // Both store the target (null in this system) and set: smooth shading,
    // depth test off, back faces culled, nicest perspective correction, the
    // 320 x 480 viewport, lighting and blending off, an identity projection,
    // and the modelview matrix selected. They return true.
    bool Init(COrvix* owner, COrvixMutableImage* target);
    bool InvertAspect(COrvix* owner, COrvixMutableImage* target);

    void BackFaceCulling(bool enable);
    // GL_NICEST when set, else GL_FASTEST.
    void PerspectiveCorrection(bool nicest);

    COrvixMutableImage* GetTarget() const { return m_target; }

private:
    COrvixMutableImage* m_target = nullptr;
};

} // namespace orvix
