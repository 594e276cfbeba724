#pragma once
// The catalogue's GL transform, kept on the CPU: the projection, a model-view
// stack and the viewport. Drawing loads the matrices with glLoadMatrixf, so a
// cover's hit box is projected with exactly the matrices it was drawn with,
// and can be computed without GL. Matrices are column-major, as GL takes them.

#include <array>
#include <vector>

namespace vuv {

class VUVTransform
{
public:
    using Matrix = std::array<float, 16>;

    static Matrix identity();
    // a x b: b applied first.
    static Matrix multiply(const Matrix& a, const Matrix& b);
    static Matrix frustum(float left, float right, float bottom, float top, float near, float far);
    static Matrix ortho(float left, float right, float bottom, float top, float near, float far);

    VUVTransform();

    void setProjection(const Matrix& projection) { m_projection = projection; }
    const Matrix& projection() const { return m_projection; }
    // x, y, width, height in window pixels.
    void setViewport(int x, int y, int width, int height) { m_viewport = { x, y, width, height }; }
    const std::array<int, 4>& viewport() const { return m_viewport; }

    // The model-view stack: the top is what draws use.
    const Matrix& modelView() const { return m_stack.back(); }
    void loadIdentity() { m_stack.back() = identity(); }
    void push();
    // Pops one level; the last level stays.
    void pop();
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    // Angle in degrees about the axis (x, y, z), which need not be unit length.
    void rotate(float degrees, float x, float y, float z);

    // Sends the viewport, the projection and the model-view matrix to GL.
    void apply() const;
    // Sends the model-view matrix alone.
    void loadModelView() const;

    // Window coordinates of an object-space point through the model-view,
    // projection and viewport, as the GL utility library's gluProject gives
    // them (y up, z in 0..1); false when the point's clip w is 0.
    bool gluProject(float x, float y, float z, float window[3]) const;

private:
    void multiplyTop(const Matrix& m) { m_stack.back() = multiply(m_stack.back(), m); }

    Matrix m_projection;
    std::vector<Matrix> m_stack;
    std::array<int, 4> m_viewport;
};

} // namespace vuv
