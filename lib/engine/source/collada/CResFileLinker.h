#pragma once
// The index fields of a scene-file block (materials naming effects and
// images, effects naming surfaces and samplers, samplers naming sources,
// morph targets naming geometries) and their conversion to pointers, with
// the key data that samplers lead to. One walk serves two uses: checking
// every index of a fresh block against its list while collecting the
// pointer each becomes, and checking the pointers of a processed block. The collected links are written only after the walk, so
// a walk never reads a field that it has rewritten: records of a hostile
// block may overlap. The samplers' key values are counted against their keys
// here too, where the sources are reached: a track reads keys x its kind's
// stride scalars in place, unchecked.

#include "CResFileChecker.h"

#include "core/array.h"

namespace engine {
namespace collada {

struct STrackLayout;

class CResFileLinker
{
public:
    enum Mode
    {
        COLLECT,
        CHECK_LINKS
    };

    CResFileLinker(const CResFileChecker& block, Mode mode) : m_block(block), m_mode(mode) { }

    // Null when every index (or link) lies in its list and every animation
    // holds the key values its track kind reads, else the reason it does not.
    const c8* run(SCollada& root);
    // Writes the links that COLLECT gathered.
    void link();

private:
    struct Link
    {
        s32* field;
        const void* target;
    };

    bool linkNone(s32& field);
    template <class T>
    bool entry(Ptr<T>& field, const res::vector<T>& list, bool optional);
    bool source(Ptr<SSource>& field, const SAnimation& animation, bool optional);
    const SSource& linked(const Ptr<SSource>& field, const SAnimation& animation) const;
    bool values(const SSource& source, u32 scalarBytes) const;
    bool sampler(SSampler& sampler, const SAnimation& animation, u32 valueBytes);
    bool keyValues(const SAnimation& animation, const STrackLayout& layout) const;
    bool animations(SCollada& root);
    bool imageLists(SCollada& root);
    bool materials(SCollada& root);
    bool effect(SEffect& effect, SCollada& root);
    bool textureRefs(SEffectSlot& slot, SEffect& effect);
    bool morphTargets(SCollada& root);

    const CResFileChecker& m_block;
    Mode m_mode;
    const c8* m_refusal = nullptr;
    core::array<Link> m_links;
};

} // namespace collada
} // namespace engine
