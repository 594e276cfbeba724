/*
 * Walks a scene-file block from its root record and stops at the first thing that does not fit.
 * The small tests (record, array, list, text) judge a target from the raw offset in its field, and
 * the larger checks follow a pointer only after one of them has passed it, so the order of the &&
 * terms matters. The scene, camera, light and mesh checks leave their reason in m_failure through
 * fail; the others return plain false and check supplies the reason. One node budget, set in
 * check, is shared by all visual scenes.
 */
#include "CResFileChecker.h"

#include "AnimationTrackSelection.h"

#include "video/S3DVertexComponentArrays.h"

#include <cstring>

namespace engine {
namespace collada {

CResFileChecker::CResFileChecker(const u8* block, u32 size) : m_block(block), m_size(size) { }

// Keeps the first reason given, so an outer check cannot replace the more exact one from an inner
// check. The constant false lets callers write "return fail(...)" or "ok || fail(...)".
bool CResFileChecker::fail(const c8* why) const
{
    if (!m_failure)
        m_failure = why;
    return false;
}

// An offset of zero means null. Otherwise the offset counts from the field's own place: a field at
// block offset 40 that holds 24 leads to 64, which is aligned, and a 16-byte record there needs a
// block of at least 80 bytes. A negative offset may lead backwards, as long as the target is not
// before the block.
bool CResFileChecker::record(const s32& field, s64 bytes, bool optional) const
{
    if (!field)
        return optional;
    const s64 target = targetOf(field);
    return target % 4 == 0 && holds(target, bytes);
}

// Divides the room left instead of multiplying count by bytes, so a huge count cannot overflow.
// With a block of 100 bytes, offset 40 and 12-byte records, 60 / 12 allows up to 5. holds must
// come first, because it keeps m_size - offset from being negative. bytes must not be zero.
bool CResFileChecker::array(s64 offset, s64 count, s64 bytes) const
{
    return offset % 4 == 0 && count >= 0 && holds(offset, 0) && count <= (m_size - offset) / bytes;
}

// An empty list passes whatever its data field holds, so callers must not follow data when count
// is zero. A negative count is refused.
template <class T>
bool CResFileChecker::list(const res::vector<T>& list) const
{
    if (list.count == 0)
        return true;
    return list.count > 0 && list.data.raw() && array(targetOf(list.data.raw()), list.count, sizeof(T));
}

// A null text passes. Otherwise at least one byte must lie in the block before the search for the
// terminator starts, and the search stops at the block's end.
bool CResFileChecker::text(const String& text) const
{
    if (!text.raw())
        return true;
    const s64 start = targetOf(text.raw());
    return holds(start, 1) && std::memchr(m_block + start, 0, size_t(m_size - start)) != nullptr;
}

bool CResFileChecker::texts(const res::vector<String>& list) const
{
    // The entries themselves must lie in the block before the loop reads their offsets.
    if (!this->list(list))
        return false;
    for (const String& entry : list)
        if (!text(entry))
            return false;
    return true;
}

const c8* CResFileChecker::check(const SCollada& root)
{
    // Cleared so that a reason from an earlier call is not kept by fail.
    m_failure = nullptr;
    // The number of nodes that fit in the block without overlapping. If ten fit, the tenth visit
    // brings the budget to 0 and passes, and an eleventh is refused.
    m_nodeBudget = m_size / s64(sizeof(SNode));
    if (!holds(offsetOf(&root), sizeof(SCollada)))
        return "root record outside the block";
    // The loops below and in the helpers iterate these lists without testing them again, so this
    // has to come before them.
    if (!text(root.version) || !list(root.sceneInstances) || !list(root.visualScenes) || !list(root.cameras) ||
        !list(root.lights) || !list(root.images) || !list(root.effects) || !list(root.materials) ||
        !list(root.geometries) || !list(root.controllers) || !list(root.emitters) || !list(root.forces) ||
        !list(root.animations) || !list(root.clipLibrary.clips))
        return "root lists outside the block";
    for (const SAnimationClip& clip : root.clipLibrary.clips)
        if (!text(clip.name))
            return "clip name outside the block";
    // Every false return in these three must go through fail. One that did not would leave
    // m_failure null, and the caller would take that as a pass.
    if (!checkVisualScenes(root) || !checkCamerasAndLights(root) || !checkMeshes(root))
        return m_failure;
    for (const SImage& image : root.images)
        if (!checkImage(image))
            return "image outside the block";
    for (const SEffect& effect : root.effects)
        if (!checkEffect(effect))
            return "effect outside the block";
    for (const SMaterial& material : root.materials)
        if (!text(material.id))
            return "material id outside the block";
    for (const SAnimation& animation : root.animations)
        if (!checkAnimation(animation))
            return "animation outside the block";
    if (!checkEvents(root))
        return "event table outside the block";
    return nullptr;
}

// Scene graph ---------------------------------------------------------------

bool CResFileChecker::checkVisualScenes(const SCollada& root)
{
    for (const SInstance& instance : root.sceneInstances)
        if (!checkInstance(instance))
            return false;
    for (const SVisualScene& scene : root.visualScenes) {
        if (!text(scene.id) || !text(scene.name) || !list(scene.nodes))
            return fail("visual scene outside the block");
        // Top-level nodes count as depth 1, so a tree of MAX_NODE_DEPTH levels still passes.
        for (const SNode& node : scene.nodes)
            if (!checkNode(node, 1))
                return false;
    }
    return true;
}

// Every node is walked as often as construction will walk it, so lists that
// share nodes or lead back to an ancestor use up the budget and are refused.
bool CResFileChecker::checkNode(const SNode& node, u32 depth)
{
    // Bounds the recursion, and with it the stack used here, even when the budget of a large block
    // would allow a longer chain.
    if (depth > MAX_NODE_DEPTH)
        return fail("node tree too deep");
    if (--m_nodeBudget < 0)
        return fail("node lists repeat nodes");
    // The lists and optional records are tested before the code below follows them. A null
    // userProperty or billboard passes.
    if (!text(node.id) || !text(node.name) || !text(node.sid) || !list(node.children) || !list(node.instances) ||
        !record(node.userProperty.raw(), sizeof(SUserProperty)) || !record(node.billboard.raw(), sizeof(SBillboard)))
        return fail("node outside the block");
    if (node.userProperty && !text(node.userProperty->text))
        return fail("user properties outside the block");
    for (const SInstance& instance : node.instances)
        if (!checkInstance(instance))
            return false;
    for (const SNode& child : node.children)
        if (!checkNode(child, depth + 1))
            return false;
    return true;
}

// The type decides how large the record must be and which fields are read from it. A null record
// is refused for the types listed, while for any other type the record is not looked at.
bool CResFileChecker::checkInstance(const SInstance& instance) const
{
    bool ok = true;
    switch (instance.type) {
    case SInstance::CAMERA:
    case SInstance::LIGHT:
    case SInstance::VISUAL_SCENE:
    case SInstance::FORCE:
        ok = record(instance.record.raw(), sizeof(SInstanceUrl), false) && text(instance.record->file) &&
            text(instance.record->url);
        break;
    case SInstance::CONTROLLER:
    case SInstance::GEOMETRY:
        ok = record(instance.record.raw(), sizeof(SInstanceGeometry), false) &&
            checkBoundInstance(*instance.as<SInstanceGeometry>());
        break;
    case SInstance::EMITTER:
        // The record is first measured at the emitter's full size, then viewed as an
        // SInstanceGeometry for the file, url and material bindings. This relies on the emitter
        // record starting with the same fields.
        ok = record(instance.record.raw(), sizeof(SInstanceEmitter), false) &&
            checkBoundInstance(*instance.as<SInstanceGeometry>()) && texts(instance.as<SInstanceEmitter>()->forces);
        break;
    case SInstance::MODULAR_SKIN:
        ok = record(instance.record.raw(), sizeof(SInstanceModularSkin), false) &&
            checkModularSkin(*instance.as<SInstanceModularSkin>());
        break;
    default:
        break;
    }
    return ok || fail("instance outside the block");
}

bool CResFileChecker::checkModularSkin(const SInstanceModularSkin& skin) const
{
    // Categories and modules are a bare pointer with a separate count, not a res::vector, so list
    // cannot be used. A positive count needs a pointer, and a pointer that is set must be aligned
    // and inside the block even when the count is zero.
    if (skin.categoryCount < 0 || (skin.categoryCount > 0 && !skin.categories) ||
        (skin.categories && !array(targetOf(skin.categories.raw()), skin.categoryCount, sizeof(SModularSkinCategory))))
        return false;
    for (s32 c = 0; c < skin.categoryCount; ++c) {
        const SModularSkinCategory& category = skin.categories.get()[c];
        if (!text(category.name) || !text(category.defaultModule) || category.moduleCount < 0 ||
            (category.moduleCount > 0 && !category.modules) ||
            (category.modules &&
             !array(targetOf(category.modules.raw()), category.moduleCount, sizeof(SModularSkinModule))))
            return false;
        for (s32 m = 0; m < category.moduleCount; ++m) {
            const SModularSkinModule& module = category.modules.get()[m];
            // A module must have an instance; null is refused here, unlike in most record calls.
            if (!record(module.instance.raw(), sizeof(SInstanceController), false) ||
                !checkBoundInstance(*module.instance))
                return false;
        }
    }
    return true;
}

// Shared by geometry, controller and emitter instances and by the modules of a modular skin. The
// caller must already have checked the record itself.
bool CResFileChecker::checkBoundInstance(const SInstanceGeometry& instance) const
{
    if (!text(instance.file) || !text(instance.url) || !list(instance.materialBindings))
        return false;
    for (const SMaterialBinding& binding : instance.materialBindings)
        if (!text(binding.file) || !text(binding.url))
            return false;
    return true;
}

bool CResFileChecker::checkCamerasAndLights(const SCollada& root) const
{
    for (const SCamera& camera : root.cameras)
        if (!text(camera.id) || !text(camera.target))
            return fail("camera outside the block");
    // A light without parameters passes.
    for (const SLight& light : root.lights)
        if (!text(light.id) || !record(light.parameters.raw(), sizeof(SLightParameters)))
            return fail("light outside the block");
    return true;
}

// Materials -------------------------------------------------------------------

bool CResFileChecker::checkImage(const SImage& image) const
{
    if (!text(image.id) || !text(image.fileName))
        return false;
    // For a plain image the fileList field is not examined.
    if (!image.isFileList)
        return true;
    if (!record(image.fileList.raw(), sizeof(SImageFileList), false))
        return false;
    // Key times, texture slots and file names: one entry per key.
    const SAnimation& animation = image.fileList->animation;
    // The three sources lie next to each other, so they are measured as one record of three times
    // the size. Null is refused because all three are read below.
    if (!list(animation.samplers) || !checkChannels(animation) ||
        !record(animation.sources.raw(), 3 * sizeof(SSource), false))
        return false;
    const SSource* sources = animation.sources.get();
    // The first source's count is the number of keys and is applied to the other two, whose own
    // counts are not used here.
    const s32 count = sources[0].count;
    // Null values are accepted only when there are no keys.
    if (!record(sources[1].values.raw(), 4) || !record(sources[2].values.raw(), 4) ||
        (count > 0 && (!sources[1].values || !sources[2].values)))
        return false;
    if (count > 0 &&
        (!array(targetOf(sources[1].values.raw()), count, 4) || !array(targetOf(sources[2].values.raw()), count, 4)))
        return false;
    // The third source's values are read as text fields. They are used by reference in the block,
    // since a text offset counts from the field's own address and a copy elsewhere would lead to
    // the wrong place.
    const String* names = reinterpret_cast<const String*>(sources[2].values.get());
    for (s32 i = 0; i < count; ++i)
        if (!text(names[i]))
            return false;
    return true;
}

bool CResFileChecker::checkEffect(const SEffect& effect) const
{
    return text(effect.id) && list(effect.samplers) && list(effect.surfaces) && checkEffectSlot(effect.ambient) &&
        checkEffectSlot(effect.diffuse) && checkEffectSlot(effect.specular) && checkEffectSlot(effect.emission) &&
        checkEffectSlot(effect.reflective) && checkEffectSlot(effect.transparent);
}

// A texture slot leads to a list, so first the list's header and then its entries are checked. The
// header must pass before textures() is followed. A null slot passes for every kind.
bool CResFileChecker::checkEffectSlot(const SEffectSlot& slot) const
{
    if (slot.kind != SEffectSlot::TEXTURE)
        return record(slot.data.raw(), 4);
    return record(slot.data.raw(), sizeof(res::vector<STextureRef>)) && (!slot.data || list(*slot.textures()));
}

// Meshes and animations ---------------------------------------------------------

bool CResFileChecker::checkMeshes(const SCollada& root) const
{
    for (const SGeometry& geometry : root.geometries) {
        if (!text(geometry.id) || !record(geometry.mesh.raw(), sizeof(SMesh)))
            return fail("geometry outside the block");
        // record also passes a null mesh, so the pointer is tested again before it is followed.
        if (geometry.mesh && !checkMesh(*geometry.mesh))
            return fail("mesh data outside the block");
    }
    for (const SController& controller : root.controllers) {
        if (!text(controller.id))
            return fail("controller outside the block");
        // The type selects how the controller's data is read; for a type other than these two only
        // the id is checked.
        if (controller.type == SController::MORPH && !checkMorph(controller))
            return fail("morph controller outside the block");
        if (controller.type == SController::SKIN && !checkSkin(controller))
            return fail("skin controller outside the block");
    }
    for (const SEmitter& emitter : root.emitters)
        if (!text(emitter.id))
            return fail("emitter outside the block");
    for (const SForce& force : root.forces)
        if (!text(force.id))
            return fail("force outside the block");
    return true;
}

bool CResFileChecker::checkMorph(const SController& controller) const
{
    if (!record(controller.data.raw(), sizeof(SMorphData), false))
        return false;
    const SMorphData& morph = *controller.morph();
    // There is one f32 weight per target, so 3 targets need 12 bytes. targets is checked first,
    // which rules out a negative count in the product. Null weights pass.
    return text(morph.base) && list(morph.targets) &&
        record(morph.weights.raw(), s64(sizeof(f32)) * morph.targets.count);
}

// Whether the skin's lists lie in the block; whether their indices and
// counts agree with the joints and the source is the skin's own check.
bool CResFileChecker::checkSkin(const SController& controller) const
{
    // A skin without data is refused, because the next line follows the pointer.
    if (!record(controller.data.raw(), sizeof(SSkinData), false))
        return false;
    const SSkinData& skin = *controller.skin();
    return text(skin.source) && texts(skin.joints) && list(skin.inverseBindMatrices) && list(skin.weights) &&
        list(skin.influenceCounts) && list(skin.influences) && list(skin.jointBoxes);
}

bool CResFileChecker::checkMesh(const SMesh& mesh) const
{
    // vertices leads either to one interleaved descriptor or to an array of streams. For an array
    // this covers just the first entry; checkStream covers the entries that buffers name.
    const u32 descriptor = mesh.isInterleaved() ? sizeof(SInterleavedVertices) : sizeof(SMeshStream);
    if (!list(mesh.buffers) || !record(mesh.vertices.raw(), descriptor))
        return false;
    for (const SMeshBuffer& buffer : mesh.buffers)
        if (!checkMeshBuffer(mesh, buffer))
            return false;
    return true;
}

// Whether the buffer's indices and streams lie in the block; whether they
// agree with each other is the mesh's own check when it is built.
bool CResFileChecker::checkMeshBuffer(const SMesh& mesh, const SMeshBuffer& buffer) const
{
    if (buffer.indexCount < 0)
        return false;
    // Indices are 16-bit, so they need 2-byte alignment, and the 4-byte rule in array and record
    // would be too strict. Six indices take 12 bytes. With no indices the pointer is not examined.
    if (buffer.indexCount > 0) {
        const s64 indices = targetOf(buffer.indices.raw());
        if (!buffer.indices || indices % 2 != 0 || !holds(indices, 2 * s64(buffer.indexCount)))
            return false;
    }
    // The last argument is the scalars per vertex. It matters for interleaved vertices; a separate
    // stream states its own scalar count.
    return checkStream(mesh, buffer.positionStream, 3) && checkStream(mesh, buffer.normalStream, 3) &&
        checkStream(mesh, buffer.texCoord0Stream, 2) && checkStream(mesh, buffer.texCoord1Stream, 2) &&
        checkStream(mesh, buffer.colorStream, 4);
}

bool CResFileChecker::checkStream(const SMesh& mesh, s32 stream, s32 scalars) const
{
    if (stream < 0)
        return true;
    if (!mesh.vertices)
        return false;
    const s64 entries = targetOf(mesh.vertices.raw());
    if (!mesh.isInterleaved()) {
        // Stream 2 needs three entries, hence the + 1. It is added in 64 bits so that the largest
        // stream number does not overflow.
        if (!array(entries, s64(stream) + 1, sizeof(SMeshStream)))
            return false;
        const SMeshStream& entry = mesh.streams()[stream];
        const s32 size = video::getVertexComponentSize(entry.type);
        // A type without a size or a negative scalar count gives no extent to measure.
        return size == 0 || entry.scalarCount < 0 || record(entry.data.raw(), s64(entry.scalarCount) * size);
    }
    const SInterleavedVertices& vertices = *mesh.interleaved();
    // Offsets, types and dequantisations are parallel tables with one 4-byte entry per stream.
    // Null is refused, because each table is indexed by stream below.
    const auto perStream = [&](const s32& field) { return field && array(targetOf(field), s64(stream) + 1, 4); };
    if (!perStream(vertices.offsets.raw()) || !perStream(vertices.types.raw()) ||
        !perStream(vertices.dequantisations.raw()))
        return false;
    // The table's entry is itself a pointer and may be null for a stream.
    if (!record(vertices.dequantisations.get()[stream].raw(), sizeof(SDequantisation)))
        return false;
    const s32 size = video::getVertexComponentSize(vertices.types.get()[stream]);
    const s64 offset = vertices.offsets.get()[stream];
    if (size == 0 || vertices.vertexCount <= 0)
        return true;
    // The stream's last component ends inside the block.
    const s64 last = offset + s64(vertices.stride) * (vertices.vertexCount - 1);
    // With offset 12, stride 32 and 10 vertices, last is 12 + 32 * 9 = 300, and three 4-byte
    // scalars end at 312 bytes from data. As offset and stride are not negative, no earlier vertex
    // starts before data or ends beyond the last one, so testing the last is enough.
    return vertices.data && offset >= 0 && vertices.stride >= 0 &&
        holds(targetOf(vertices.data.raw()) + last, s64(scalars) * size);
}

// The rest value is checked for what the animation's track kind reads of it.
bool CResFileChecker::checkAnimation(const SAnimation& animation) const
{
    // Only the first source is measured here, and null sources pass. The lists are checked before
    // the animation is handed to the layout lookup.
    if (!record(animation.sources.raw(), sizeof(SSource)) || !list(animation.samplers) || !checkChannels(animation))
        return false;
    const STrackLayout* layout = animation_track::getTrackLayout(animation);
    // An animation without a layout, or whose layout reads no rest bytes, passes whatever
    // restValue holds. A null rest value passes too.
    return !layout || layout->restBytes == 0 || record(animation.restValue.raw(), layout->restBytes);
}

// Used for ordinary animations and for the one inside an image's file list.
bool CResFileChecker::checkChannels(const SAnimation& animation) const
{
    if (!list(animation.channels))
        return false;
    for (const SChannel& channel : animation.channels)
        if (!text(channel.target))
            return false;
    return true;
}

// Key times and one list of event texts per key.
bool CResFileChecker::checkEvents(const SCollada& root) const
{
    if (!root.events)
        return true;
    if (!record(root.events.raw(), sizeof(SEventTable)))
        return false;
    const SEventTable& events = *root.events;
    if (events.keyCount < 0)
        return false;
    // Without keys the two pointers are not examined, so they may hold anything.
    if (events.keyCount == 0)
        return true;
    // Both tables are indexed by key and so need keyCount entries each. The second must pass
    // before the loop reads the list headers in it.
    if (!events.keyTimes || !array(targetOf(events.keyTimes.raw()), events.keyCount, sizeof(s32)) || !events.events ||
        !array(targetOf(events.events.raw()), events.keyCount, sizeof(res::vector<String>)))
        return false;
    for (s32 k = 0; k < events.keyCount; ++k)
        if (!texts(events.events.get()[k]))
            return false;
    return true;
}

} // namespace collada
} // namespace engine
