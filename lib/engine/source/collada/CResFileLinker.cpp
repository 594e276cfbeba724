#include "CResFileLinker.h"

#include "AnimationTrackSelection.h"
#include "core/engineMath.h"

namespace engine {
namespace collada {

namespace {

const s32 NONE = -1;

} // namespace

const c8* CResFileLinker::run(SCollada& root)
{
    const bool linked = animations(root) && imageLists(root) && materials(root) && morphTargets(root) && [&] {
        for (SEffect& effect : root.effects)
            if (!this->effect(effect, root))
                return false;
        return true;
    }();
    if (linked)
        return nullptr;
    if (m_refusal)
        return m_refusal;
    return m_mode == COLLECT ? "an index lies outside its list" : "a link leads outside its list";
}

void CResFileLinker::link()
{
    for (u32 i = 0; i < m_links.size(); ++i) {
        const Link& each = m_links[i];
        reinterpret_cast<Ptr<const u8>*>(each.field)->set(each.target);
    }
    m_links.clear();
}

// An optional field that names nothing becomes null with the other links.
bool CResFileLinker::linkNone(s32& field)
{
    m_links.push_back(Link{ &field, nullptr });
    return true;
}

// The field names element index of list (none: -1, when optional).
template <class T>
bool CResFileLinker::entry(Ptr<T>& field, const res::vector<T>& list, bool optional)
{
    const s32 index = field.raw();
    switch (m_mode) {
    case COLLECT:
        if (optional && index == NONE)
            return linkNone(field.raw());
        if (index < 0 || index >= list.count)
            return false;
        m_links.push_back(Link{ &field.raw(), list.data.get() + index });
        return true;
    case CHECK_LINKS:
        if (!field)
            return optional;
        const s64 first = m_block.targetOf(list.data.raw());
        const s64 offset = m_block.targetOf(field.raw()) - first;
        return list.count > 0 && offset >= 0 && offset % s64(sizeof(T)) == 0 && offset / s64(sizeof(T)) < list.count;
    }
    return false;
}

// Source indices count from the animation's first source; the sources have
// no count, so a source is good when its record lies in the block.
bool CResFileLinker::source(Ptr<SSource>& field, const SAnimation& animation, bool optional)
{
    const s32 index = field.raw();
    switch (m_mode) {
    case COLLECT:
        if (optional && index == NONE)
            return linkNone(field.raw());
        if (index < 0 || !animation.sources ||
            !m_block.array(m_block.targetOf(animation.sources.raw()), s64(index) + 1, sizeof(SSource)))
            return false;
        m_links.push_back(Link{ &field.raw(), animation.sources.get() + index });
        return true;
    case CHECK_LINKS:
        return m_block.record(field.raw(), sizeof(SSource), optional);
    }
    return false;
}

// The source a checked field leads to: an index before linking.
const SSource& CResFileLinker::linked(const Ptr<SSource>& field, const SAnimation& animation) const
{
    return m_mode == COLLECT ? animation.sources.get()[field.raw()] : *field.get();
}

// The values of a source lie in the block: count scalars of scalarBytes,
// 4-byte aligned unless they are bytes. Absent values leave the animation
// to be refused when its track is built.
bool CResFileLinker::values(const SSource& source, u32 scalarBytes) const
{
    if (!source.values)
        return true;
    const s64 at = m_block.targetOf(source.values.raw());
    return source.count >= 0 && (scalarBytes == 1 || at % 4 == 0) && m_block.holds(at, s64(source.count) * scalarBytes);
}

// Key times are 32-bit; key values are what the animation's kind reads
// (bytes when it has none).
bool CResFileLinker::sampler(SSampler& sampler, const SAnimation& animation, u32 valueBytes)
{
    return source(sampler.input, animation, false) && source(sampler.output, animation, false) &&
        source(sampler.inTangent, animation, true) && source(sampler.outTangent, animation, true) &&
        values(linked(sampler.input, animation), 4) && values(linked(sampler.output, animation), valueBytes);
}

// Each sampler the kind reads (the first, or every channel's for texture
// transforms) holds at least keys x the kind's stride values. A sampler that
// is missing, or has no keys, is left to the track's own refusal.
bool CResFileLinker::keyValues(const SAnimation& animation, const STrackLayout& layout) const
{
    const s32 read = core::min_(layout.everyChannel ? animation.channels.count : 1, animation.samplers.count);
    for (s32 i = 0; i < read; ++i) {
        const SSampler& each = animation.samplers[i];
        if (s64(linked(each.output, animation).count) < s64(linked(each.input, animation).count) * layout.perKey)
            return false;
    }
    return true;
}

bool CResFileLinker::animations(SCollada& root)
{
    for (SAnimation& animation : root.animations) {
        const STrackLayout* layout = animation_track::getTrackLayout(animation);
        for (SSampler& each : animation.samplers)
            if (!sampler(each, animation, layout ? layout->scalarBytes : 1))
                return false;
        if (layout && !keyValues(animation, *layout)) {
            m_refusal = "an animation holds fewer key values than its keys need";
            return false;
        }
    }
    return true;
}

// A flip-book's first sampler leads to its key times and texture slots; its
// tangents are not used.
bool CResFileLinker::imageLists(SCollada& root)
{
    for (SImage& image : root.images) {
        if (!image.isFileList || image.fileList->animation.samplers.count == 0)
            continue;
        SAnimation& animation = image.fileList->animation;
        SSampler& first = animation.samplers[0];
        if (!source(first.input, animation, false) || !source(first.output, animation, false) ||
            !values(linked(first.input, animation), 4) || !values(linked(first.output, animation), 4))
            return false;
    }
    return true;
}

bool CResFileLinker::materials(SCollada& root)
{
    for (SMaterial& material : root.materials)
        if (!entry(material.effect, root.effects, false) || !entry(material.overrideImage, root.images, true) ||
            !entry(material.reflectionImage, root.images, true))
            return false;
    return true;
}

// Emission textures stay indices: nothing reads them.
bool CResFileLinker::effect(SEffect& effect, SCollada& root)
{
    for (Ptr<Ptr<SImage>>& sampler : effect.samplers)
        if (!entry(sampler, effect.surfaces, false))
            return false;
    for (Ptr<SImage>& surface : effect.surfaces)
        if (!entry(surface, root.images, false))
            return false;
    return textureRefs(effect.ambient, effect) && textureRefs(effect.diffuse, effect) &&
        textureRefs(effect.reflective, effect) && textureRefs(effect.specular, effect) &&
        textureRefs(effect.transparent, effect);
}

bool CResFileLinker::textureRefs(SEffectSlot& slot, SEffect& effect)
{
    if (slot.kind != SEffectSlot::TEXTURE || !slot.data)
        return true;
    for (STextureRef& ref : *slot.textures())
        if (!entry(ref.sampler, effect.samplers, false))
            return false;
    return true;
}

bool CResFileLinker::morphTargets(SCollada& root)
{
    for (SController& controller : root.controllers) {
        if (controller.type != SController::MORPH)
            continue;
        for (Ptr<SGeometry>& target : controller.morph()->targets)
            if (!entry(target, root.geometries, false))
                return false;
    }
    return true;
}

} // namespace collada
} // namespace engine
