#pragma once
// Numbers the materials of the render lists' entries so that equal
// materials share one number, whatever their addresses: meshes that each
// own an equal material (every buffer of a scene file without a bound
// material, equal materials of two scenes) then sort as one material
// without their fields being compared again at every step of the sort.
// Numbers start at 1 and hold until clear(); the materials numbered must
// live until then.

#include "core/array.h"

namespace engine {
namespace video {
class SMaterial;
}
namespace scene {

class CMaterialClasses
{
public:
    // The number of material, whose up-to-date sort key is key: the number
    // of an equal material numbered before, else a new one.
    u32 classOf(const video::SMaterial& material, u32 key);
    // Forgets every number; the storage is kept.
    void clear();

private:
    struct Class
    {
        const video::SMaterial* material;
        u32 key;
        u32 next; // the next class of the same bucket + 1, 0 at the end
    };

    u32 bucketOf(u32 key) const;
    // count empty buckets.
    void resetBuckets(u32 count);
    // Twice the buckets, the classes filed again.
    void grow();

    core::array<Class> m_classes;
    // Per bucket, the first class + 1; 0 when empty. A power of two long.
    core::array<u32> m_buckets;
};

} // namespace scene
} // namespace engine
