#include "CBillboardSceneNode.h"

#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"

#include <cmath>

namespace engine {
namespace collada {

namespace {

using core::matrix4;
using core::vector3df;

// Normalised, unless of length exactly 0.
vector3df unit(vector3df v)
{
    return v.normalize();
}

// The matrix that maps the unit axes to x, y and z.
matrix4 frame(const vector3df& x, const vector3df& y, const vector3df& z)
{
    matrix4 m;
    const vector3df axes[3] = { x, y, z };
    for (u32 i = 0; i < 3; ++i) {
        m[4 * i] = axes[i].X;
        m[4 * i + 1] = axes[i].Y;
        m[4 * i + 2] = axes[i].Z;
    }
    return m;
}

// The rotation by angle about the unit axis (right-handed).
matrix4 rotationAbout(const vector3df& axis, f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    const auto turn = [&](const vector3df& v) {
        return v * c + axis.crossProduct(v) * s + axis * (axis.dotProduct(v) * (1 - c));
    };
    return frame(turn(vector3df(1, 0, 0)), turn(vector3df(0, 1, 0)), turn(vector3df(0, 0, 1)));
}

} // namespace

matrix4 CBillboardSceneNode::facing(const matrix4& parentRotation, const vector3df& position,
                                    const scene::ICameraSceneNode& camera) const
{
    const SBillboard& record = *m_record->billboard;
    const matrix4& view = camera.getViewMatrix();
    const vector3df right(view[0], view[4], view[8]);
    const vector3df up(view[1], view[5], view[9]);
    const vector3df forward(view[2], view[6], view[10]);

    vector3df a(record.axisA[0], record.axisA[1], record.axisA[2]);
    vector3df b(record.axisB[0], record.axisB[1], record.axisB[2]);
    parentRotation.rotateVect(a);
    parentRotation.rotateVect(b);
    a = unit(a);
    b = unit(b);
    // The rest frame: z along A, y as close to B as A allows.
    const vector3df x = unit(b.crossProduct(a));
    const vector3df y = unit(a.crossProduct(x));
    const bool alongView = record.directionMode == SBillboard::VIEW_DIRECTION;
    const vector3df d = alongView ? -forward : unit(camera.getAbsolutePosition() - position);

    if (record.rotationMode == SBillboard::AXIAL) {
        // A and d with their parts along B removed; turn one onto the other.
        const vector3df from = unit(x.crossProduct(b));
        const vector3df to = unit(b.crossProduct(d).crossProduct(b));
        const f32 angle = std::acos(core::clamp(from.dotProduct(to), -1.0f, 1.0f));
        return rotationAbout(b, from.crossProduct(to).dotProduct(b) < 0 ? -angle : angle);
    }
    const matrix4 rest = frame(x, y, a);
    const matrix4 target = alongView ? frame(right, up, -forward)
                                     : frame(unit(up.crossProduct(d)), unit(d.crossProduct(up).crossProduct(d)), d);
    // A degenerate record (A along B, a zero axis) keeps its singular frame.
    matrix4 inverse;
    if (!rest.getInverse(inverse))
        inverse = rest;
    return target * inverse;
}

void CBillboardSceneNode::updateAbsolutePosition(bool recursive)
{
    scene::ICameraSceneNode* camera = m_sceneManager ? m_sceneManager->getActiveCamera() : nullptr;
    if (camera && m_parent && m_record && m_record->billboard) {
        matrix4 parentRotation = m_parent->getAbsoluteTransformation();
        const vector3df position = parentRotation.getTranslation();
        parentRotation.setTranslation(vector3df());
        matrix4 placed;
        placed.setTranslation(position);
        setAbsoluteTransformation(placed * facing(parentRotation, position, *camera) * parentRotation *
                                  getRelativeTransformation());
    }
    if (recursive)
        for (scene::ISceneNode* child : getChildren())
            child->updateAbsolutePosition(true);
}

} // namespace collada
} // namespace engine
