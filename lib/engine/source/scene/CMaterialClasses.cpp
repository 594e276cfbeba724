#include "scene/CMaterialClasses.h"

#include "video/SMaterial.h"

namespace engine {
namespace scene {

namespace {

constexpr u32 FirstBucketCount = 64;

} // namespace

u32 CMaterialClasses::bucketOf(u32 key) const
{
    // Keys differ mostly in their top bits (the type) and middle bits (the
    // textures and parameters): a multiplicative hash folded in half mixes
    // both into the low bits.
    const u32 hash = key * 0x9E3779B1u;
    return (hash ^ hash >> 16) & (m_buckets.size() - 1);
}

u32 CMaterialClasses::classOf(const video::SMaterial& material, u32 key)
{
    if (m_buckets.empty())
        resetBuckets(FirstBucketCount);
    u32& first = m_buckets[bucketOf(key)];
    for (u32 c = first; c; c = m_classes[c - 1].next) {
        const Class& known = m_classes[c - 1];
        if (known.key == key && (known.material == &material || *known.material == material))
            return c;
    }
    m_classes.push_back(Class{ &material, key, first });
    first = m_classes.size();
    const u32 number = first;
    if (2 * m_classes.size() > m_buckets.size())
        grow();
    return number;
}

void CMaterialClasses::clear()
{
    for (u32 c = 0; c < m_classes.size(); ++c)
        m_buckets[bucketOf(m_classes[c].key)] = 0;
    m_classes.set_used(0);
}

void CMaterialClasses::resetBuckets(u32 count)
{
    m_buckets.set_used(count);
    for (u32 b = 0; b < count; ++b)
        m_buckets[b] = 0;
}

void CMaterialClasses::grow()
{
    resetBuckets(2 * m_buckets.size());
    for (u32 c = 1; c <= m_classes.size(); ++c) {
        u32& first = m_buckets[bucketOf(m_classes[c - 1].key)];
        m_classes[c - 1].next = first;
        first = c;
    }
}

} // namespace scene
} // namespace engine
