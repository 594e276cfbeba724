/*
 * Keeps a projection, a stack of model-view matrices and a viewport on the CPU, in the manner of
 * GL ES 1.1. translate, scale and rotate change the top of the stack, and push and pop bracket
 * such changes. GL sees none of this until apply or loadModelView hands it over, while gluProject
 * computes from the same matrices without GL.
 */
#include "VUV/VUVTransform.h"
#include "core/engineMath.h"
#include "glesext/GlCheck.h"

#include <GLES/gl.h>

#include <cassert>
#include <cmath>

namespace vuv {

namespace {

// Nested pushes in the catalogue go one or two deep; more means a missing pop.
constexpr size_t kMaxDepth = 32;

} // namespace

VUVTransform::Matrix VUVTransform::identity()
{
    return { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
}

VUVTransform::Matrix VUVTransform::multiply(const Matrix& a, const Matrix& b)
{
    Matrix out;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            // Elements are stored column by column, as glLoadMatrixf expects. In the product, b
            // acts on a point first and a second.
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
    }
    return out;
}

VUVTransform::Matrix VUVTransform::frustum(float left, float right, float bottom, float top, float near, float far)
{
    Matrix m{};
    m[0] = 2 * near / (right - left);
    m[5] = 2 * near / (top - bottom);
    m[8] = (right + left) / (right - left);
    m[9] = (top + bottom) / (top - bottom);
    m[10] = -(far + near) / (far - near);
    // Puts -z into w, so the later division shrinks what is farther away. Depth -near then maps to
    // -1 and -far to 1; near and far must differ.
    m[11] = -1;
    m[14] = -2 * far * near / (far - near);
    return m;
}

VUVTransform::Matrix VUVTransform::ortho(float left, float right, float bottom, float top, float near, float far)
{
    Matrix m = identity();
    // w stays 1, so size does not depend on depth. With left 0 and right 320, x = 320 gives 320 /
    // 160 - 1 = 1.
    m[0] = 2 / (right - left);
    m[5] = 2 / (top - bottom);
    m[10] = -2 / (far - near);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(far + near) / (far - near);
    return m;
}

// The stack starts with one matrix, so there is a top before any push.
VUVTransform::VUVTransform() : m_projection(identity()), m_stack{ identity() }, m_viewport{ 0, 0, 320, 480 } { }

void VUVTransform::push()
{
    assert(m_stack.size() < kMaxDepth && "model-view pushes without pops");
    m_stack.push_back(m_stack.back());
}

void VUVTransform::pop()
{
    assert(m_stack.size() > 1 && "model-view pop without a push");
    // Where asserts are compiled out, this still keeps the last matrix, which push and the drawing
    // need.
    if (m_stack.size() > 1)
        m_stack.pop_back();
}

void VUVTransform::translate(float x, float y, float z)
{
    Matrix m = identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    multiplyTop(m);
}

void VUVTransform::scale(float x, float y, float z)
{
    Matrix m = identity();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    multiplyTop(m);
}

void VUVTransform::rotate(float degrees, float x, float y, float z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    // An axis of length 0 has no direction; the matrix stays as it is instead of filling with NaN.
    if (length == 0)
        return;
    x /= length;
    y /= length;
    z /= length;
    const float radians = degrees * engine::core::PI / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    // Written column by column. For 90 degrees about y the first column is (0, 0, -1), so the
    // point (1, 0, 0) goes to (0, 0, -1).
    const Matrix m = { t * x * x + c,
                       t * x * y + s * z,
                       t * x * z - s * y,
                       0,
                       t * x * y - s * z,
                       t * y * y + c,
                       t * y * z + s * x,
                       0,
                       t * x * z + s * y,
                       t * y * z - s * x,
                       t * z * z + c,
                       0,
                       0,
                       0,
                       0,
                       1 };
    multiplyTop(m);
}

void VUVTransform::apply() const
{
    GL_CHECK(glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]));
    GL_CHECK(glMatrixMode(GL_PROJECTION));
    GL_CHECK(glLoadMatrixf(m_projection.data()));
    // Comes last and leaves GL in model-view mode.
    loadModelView();
}

void VUVTransform::loadModelView() const
{
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    GL_CHECK(glLoadMatrixf(modelView().data()));
}

bool VUVTransform::gluProject(float x, float y, float z, float window[3]) const
{
    const Matrix m = multiply(m_projection, modelView());
    float clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    // Only a w of exactly 0 fails, as it cannot be divided by; window is then left unwritten.
    if (clip[3] == 0)
        return false;
    // Maps -1..1 to the viewport. With the constructor's values the origin lands at (160, 240)
    // with depth 0.5, y counted from the bottom.
    window[0] = float(m_viewport[0]) + (1 + clip[0] / clip[3]) * float(m_viewport[2]) / 2;
    window[1] = float(m_viewport[1]) + (1 + clip[1] / clip[3]) * float(m_viewport[3]) / 2;
    window[2] = (1 + clip[2] / clip[3]) / 2;
    return true;
}

} // namespace vuv
