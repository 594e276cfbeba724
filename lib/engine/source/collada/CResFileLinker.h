#pragma once
// The index fields of a scene-file block (materials naming effects and
// images, effects naming surfaces and samplers, samplers naming sources,
// morph targets naming geometries) and their conversion to pointers. One walk
// serves three uses: checking every index of a fresh block against its list,
// converting them (only after the check passed, so a refused block is left
// unchanged), and checking the pointers of a block processed before.

#include "CResFileChecker.h"

namespace engine {
namespace collada {

class CResFileLinker {
public:
    enum Mode { CHECK_INDICES, LINK, CHECK_LINKS };

    CResFileLinker(const CResFileChecker& block, Mode mode) : m_block(block), m_mode(mode) {}

    // False when an index (or a link) lies outside its list.
    bool run(SCollada& root);

private:
    template <class T>
    bool entry(Ptr<T>& field, const res::vector<T>& list, bool optional);
    bool source(Ptr<SSource>& field, const SAnimation& animation, bool optional);
    bool sampler(SSampler& sampler, const SAnimation& animation);
    bool animations(SCollada& root);
    bool imageLists(SCollada& root);
    bool materials(SCollada& root);
    bool effect(SEffect& effect, SCollada& root);
    bool textureRefs(SEffectSlot& slot, SEffect& effect);
    bool morphTargets(SCollada& root);

    const CResFileChecker& m_block;
    Mode m_mode;
};

} // namespace collada
} // namespace engine
