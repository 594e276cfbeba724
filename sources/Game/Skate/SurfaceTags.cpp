/*
 * Reads tags through a pointer borrowed from the collision object, without copying them, so the
 * record must outlive this view.
 */
#include "Game/Skate/SurfaceTags.h"

#include "Game/World/colObjectProperty.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>

SurfaceTags::SurfaceTags(const btCollisionObject* object)
    : m_property(object ? static_cast<const colObjectProperty*>(object->getUserPointer()) : nullptr)
{
}

int SurfaceTags::Count() const
{
    return m_property ? static_cast<int>(m_property->m_tags.size()) : 0;
}

int SurfaceTags::At(int i) const
{
    // The level writes tags as signed bytes.
    return i >= 0 && i < Count() ? static_cast<int8_t>(m_property->m_tags[i]) : kNone;
}

bool SurfaceTags::FirstIn(int low, int high) const
{
    const int first = First();
    // Without the kNone test, a range reaching down to -1000 would match an object that has no
    // tags.
    return first != kNone && first >= low && first <= high;
}

bool SurfaceTags::AnyIn(int low, int high) const
{
    for (int i = 0; i < Count(); ++i) {
        if (At(i) >= low && At(i) <= high)
            return true;
    }
    return false;
}
