#pragma once
// Checks that every record, list and text that the runtime reads from a
// relocated scene-file block lies inside the block, 4-byte aligned where it
// is a record, with texts terminated inside it, and that the node trees are
// no deeper and no larger than a block of that size can hold. Pointer fields
// are read as offsets and never followed before they are checked, so a
// hostile block is refused without a read outside it. Each refusal names
// the rule that failed.

#include "collada/ColladaRecords.h"

namespace engine {
namespace collada {

class CResFileChecker
{
public:
    enum
    {
        MAX_NODE_DEPTH = 256
    };

    CResFileChecker(const u8* block, u32 size);

    // Null when the block holds every record the scene runtime reads from
    // root, else the reason it does not. Index fields are left to
    // CResFileLinker.
    const c8* check(const SCollada& root);

    // Whether bytes at offset lie in the block.
    bool holds(s64 offset, s64 bytes) const { return offset >= 0 && bytes >= 0 && offset <= m_size - bytes; }
    // The block offset of an address inside the block.
    s64 offsetOf(const void* address) const { return static_cast<const u8*>(address) - m_block; }
    // The block offset a pointer field leads to.
    s64 targetOf(const s32& field) const { return offsetOf(&field) + field; }
    // A record of bytes at the field's target, 4-byte aligned; a null field
    // passes when optional.
    bool record(const s32& field, s64 bytes, bool optional = true) const;
    // count records of bytes each at offset, 4-byte aligned.
    bool array(s64 offset, s64 count, s64 bytes) const;

private:
    template <class T>
    bool list(const res::vector<T>& list) const;
    bool text(const String& text) const;
    bool texts(const res::vector<String>& list) const;

    bool checkVisualScenes(const SCollada& root);
    bool checkNode(const SNode& node, u32 depth);
    bool checkInstance(const SInstance& instance) const;
    bool checkBoundInstance(const SInstanceGeometry& instance) const;
    bool checkModularSkin(const SInstanceModularSkin& skin) const;
    bool checkCamerasAndLights(const SCollada& root) const;
    bool checkImage(const SImage& image) const;
    bool checkEffect(const SEffect& effect) const;
    bool checkEffectSlot(const SEffectSlot& slot) const;
    bool checkMeshes(const SCollada& root) const;
    bool checkMorph(const SController& controller) const;
    bool checkSkin(const SController& controller) const;
    bool checkMesh(const SMesh& mesh) const;
    bool checkMeshBuffer(const SMesh& mesh, const SMeshBuffer& buffer) const;
    // The stream's entry and, for a known type, its data for scalars per
    // vertex; an absent stream (negative number) passes.
    bool checkStream(const SMesh& mesh, s32 stream, s32 scalars) const;
    bool checkAnimation(const SAnimation& animation) const;
    bool checkChannels(const SAnimation& animation) const;
    bool checkEvents(const SCollada& root) const;

    const u8* m_block;
    s64 m_size;
    s64 m_nodeBudget = 0;
    bool fail(const c8* why) const;

    mutable const c8* m_failure = nullptr;
};

} // namespace collada
} // namespace engine
