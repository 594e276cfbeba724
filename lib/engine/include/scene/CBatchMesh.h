#pragma once
// The batch mesh over a segment record type: the engine uses SBoundedSegment,
// the world its own record, which derives from it and adds fields that start
// from their defaults and are copied member by member.

#include "scene/CBatchMeshBase.h"

#include <type_traits>

namespace engine {
namespace scene {

template <class Segment>
class CBatchMesh : public detail::CBatchMeshBase
{
    static_assert(std::is_base_of<SBoundedSegment, Segment>::value, "segment records extend SBoundedSegment");

public:
    ~CBatchMesh() override { release(); }

    void* getSegmentData(u32 batch, u32 segment) override { return &Segments[getBatchFirstSegment(batch) + segment]; }
    const void* getSegmentData(u32 batch, u32 segment) const override
    {
        return &Segments[getBatchFirstSegment(batch) + segment];
    }

protected:
    u32 getTotalSegmentCount() const override { return Segments.size(); }
    SBoundedSegment& segmentAt(u32 index) override { return Segments[index]; }
    const SBoundedSegment& segmentAt(u32 index) const override { return Segments[index]; }
    SBoundedSegment& appendSegment() override
    {
        Segments.push_back(Segment());
        return Segments.getLast();
    }
    void permuteSegments(u32 first, u32 count, const u32* source) override
    {
        core::array<Segment> moved(count);
        for (u32 j = 0; j < count; ++j)
            moved.push_back(Segments[first + source[j]]);
        for (u32 j = 0; j < count; ++j)
            Segments[first + j] = moved[j];
    }
    void clearSegments() override { Segments.clear(); }

private:
    core::array<Segment> Segments;
};

} // namespace scene
} // namespace engine
