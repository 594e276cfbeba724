/*
 * Mixes several animators by weight into one set of targets. The first animator defines the
 * targets with their kinds and sizes; compile lays out a run of value slots for each, one slot per
 * animator, and points the animators at them. An evaluation lets the animators with a weight fill
 * their slots, scales the weights to sum 1 and blends each run into the target given by setTarget.
 * Adding an animator stops evaluation until compile has run again.
 */
#include "collada/CSceneNodeAnimatorBlender.h"

#include "animation_track/CBlendPlan.h"
#include "animation_track/CPosition.h"
#include "animation_track/CQuaternion.h"
#include "collada/IAnimationTrackEx.h"
#include "core/engineMath.h"
#include "os/Printer.h"

#include <cstring>

namespace engine {
namespace collada {

namespace {

u32 alignedSlots(u32 bytes)
{
    // Rounds up to a multiple of 8: 12 becomes 16, while 16 and 0 stay as they are.
    return (bytes + 7u) & ~7u;
}

// The animator's target for the channel writes into the slot, unless its
// values are of another size (a morph weight matches by sub-index whatever
// its type).
void fillSlot(ISceneNodeAnimator* animator, const SChannel& channel, u8* slot, u32 size)
{
    // With no match, or a value of another size, the slot keeps the zeros that compile wrote. A
    // larger value would run into the next animator's slot.
    const s32 i = animator->findCompatibleTarget(channel);
    if (i >= 0 && u32(animator->getTargetSize(i)) == size)
        animator->setTarget(i, slot);
}

using animation_track::CBlendPlan;

// The kinds whose blend is blendRotations straight into the target.
bool mixesRotations(const IAnimationTrackEx* track)
{
    // Each kind has a single instance, so comparing addresses identifies it; a null track matches
    // none.
    return track == &animation_track::CQuaternionEx::getInstance() ||
        track == &animation_track::CQuaternionAngleEx::getInstance();
}

// The kind whose blend is blendPositions straight into the whole vector.
bool mixesPositions(const IAnimationTrackEx* track)
{
    return track == &animation_track::CPositionEx::getInstance();
}

// The targets of one kind gathered until a plan mixes a batch of them.
template <class V, class Move>
class TLanes
{
public:
    TLanes(const CBlendPlan& plan, const V& identity, Move move) : m_plan(plan), m_identity(identity), m_move(move) { }

    void add(const u8* values, void* target)
    {
        m_values[m_lanes] = reinterpret_cast<const V*>(values);
        m_targets[m_lanes] = static_cast<V*>(target);
        // Flushing as soon as the batch is full keeps m_lanes below Lanes on entry to add, so the
        // arrays are not overrun. Only pointers are stored: values and targets must stay in place
        // until the flush.
        if (++m_lanes == CBlendPlan::Lanes)
            flush();
    }
    // Mixes the targets gathered.
    void flush()
    {
        // Also handles a partly filled batch; when nothing was added since the last flush, mix
        // gets a count of 0.
        m_plan.mix(m_values, m_targets, m_lanes, m_identity, m_move);
        m_lanes = 0;
    }

private:
    // Held by reference, so the plan must outlive the lanes and be worked out for the current
    // weights before the first flush.
    const CBlendPlan& m_plan;
    const V m_identity;
    Move m_move;
    const V* m_values[CBlendPlan::Lanes];
    V* m_targets[CBlendPlan::Lanes];
    u32 m_lanes = 0;
};

// Lets the compiler deduce Move, because the type of a lambda has no name to write out.
template <class V, class Move>
TLanes<V, Move> lanes(const CBlendPlan& plan, const V& identity, Move move)
{
    return TLanes<V, Move>(plan, identity, move);
}

} // namespace

CSceneNodeAnimatorBlender::CSceneNodeAnimatorBlender() : RotationPlan(new CBlendPlan), PositionPlan(new CBlendPlan) { }

CSceneNodeAnimatorBlender::~CSceneNodeAnimatorBlender()
{
    for (u32 k = 0; k < Animators.size(); ++k)
        Animators[k]->drop();
}

void CSceneNodeAnimatorBlender::addAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return;
    animator->grab();
    Animators.push_back(animator);
    NeedsCompile = true;
}

// What the first animator defines ---------------------------------------------------

u32 CSceneNodeAnimatorBlender::getLength() const
{
    return first() ? first()->getLength() : 0;
}

const SChannel* CSceneNodeAnimatorBlender::getAnimationTrack(s32 i)
{
    return first() ? first()->getAnimationTrack(i) : nullptr;
}

IAnimationTrackEx* CSceneNodeAnimatorBlender::getAnimationTrackEx(s32 i)
{
    return first() ? first()->getAnimationTrackEx(i) : nullptr;
}

const c8* CSceneNodeAnimatorBlender::getBindURI(s32 i)
{
    return first() ? first()->getBindURI(i) : "";
}

s32 CSceneNodeAnimatorBlender::getBindType(s32 i)
{
    return first() ? first()->getBindType(i) : 0;
}

s32 CSceneNodeAnimatorBlender::getTargetCount()
{
    // Targets is empty before the first compile, so the count is 0 until there are entries that
    // setTarget can fill.
    return first() ? core::min_(first()->getTargetCount(), s32(Targets.size())) : 0;
}

s32 CSceneNodeAnimatorBlender::getTargetSize(s32 i)
{
    return first() ? first()->getTargetSize(i) : 0;
}

s32 CSceneNodeAnimatorBlender::getTargetsSize()
{
    return first() ? first()->getTargetsSize() : 0;
}

void CSceneNodeAnimatorBlender::setTarget(s32 i, void* target)
{
    // Sets where the mix goes, not where the animators write; those keep pointing at their slots.
    if (i >= 0 && u32(i) < Targets.size())
        Targets[u32(i)] = target;
}

// Layout ------------------------------------------------------------------------

u32 CSceneNodeAnimatorBlender::getSlotBytes()
{
    const u32 count = Animators.size();
    u32 bytes = 0;
    // With 3 animators, a 12-byte target takes 36 bytes, rounded to 40, and a 16-byte one takes
    // 48, so the two need 88 bytes.
    for (s32 i = 0; first() && i < first()->getTargetCount(); ++i)
        bytes += alignedSlots(count * u32(first()->getTargetSize(i)));
    return bytes;
}

void CSceneNodeAnimatorBlender::compile(core::array<u8>* buffer)
{
    const u32 count = Animators.size();
    const s32 targets = first() ? first()->getTargetCount() : 0;
    const u32 bytes = getSlotBytes();
    if (buffer && buffer->size() < bytes) {
        os::Printer::log("Blender: the buffer given is too small for the slots; the blender's own is used",
                         ELL_WARNING);
        buffer = nullptr;
    }
    if (!buffer) {
        Buffer.set_used(bytes);
        buffer = &Buffer;
    }
    // Compiling resets all weights to 0, so they have to be set again afterwards.
    Weights.set_used(count);
    for (u32 k = 0; k < count; ++k)
        Weights[k] = 0.0f;
    RotationPlan->reserve(count);
    PositionPlan->reserve(count);
    if (buffer->size())
        std::memset(&(*buffer)[0], 0, buffer->size());
    // The animators' targets become slots only.
    for (u32 k = 0; k < count; ++k) {
        // Clears all targets first: one that gets no slot below would otherwise go on writing to a
        // node or to an old slot.
        for (s32 i = 0; i < Animators[k]->getTargetCount(); ++i)
            Animators[k]->setTarget(i, nullptr);
        // Allows computeAnimationValues to write, now that its targets can only be slots.
        Animators[k]->ValueSlots = true;
    }
    Values.set_used(u32(targets));
    Tracks.set_used(u32(targets));
    u32 offset = 0;
    for (s32 i = 0; i < targets; ++i) {
        const u32 size = u32(first()->getTargetSize(i));
        Tracks[u32(i)] = first()->getAnimationTrackEx(i);
        // Points into the buffer, so a buffer supplied by the caller must not be resized or freed
        // while this layout is in use. An empty buffer has no first element to point at, hence the
        // null.
        Values[u32(i)] = buffer->size() ? &(*buffer)[0] + offset : nullptr;
        first()->setTarget(i, Values[u32(i)]);
        // The first animator is bound by index, the others by matching its channel. Slots within a
        // run are packed: for a size of 12 they start at 0, 12 and 24, and padding comes only
        // after the last.
        if (const SChannel* channel = first()->getAnimationTrack(i))
            for (u32 k = 1; k < count; ++k)
                fillSlot(Animators[k], *channel, Values[u32(i)] + k * size, size);
        offset += alignedSlots(count * size);
    }
    Targets.set_used(u32(targets));
    // Forgets targets from an earlier compile, as the same index may now stand for something else.
    for (u32 i = 0; i < Targets.size(); ++i)
        Targets[i] = nullptr;
    NeedsCompile = false;
    if (count > 0)
        forceBind();
}

// Evaluation -------------------------------------------------------------------------

void CSceneNodeAnimatorBlender::animateNode(scene::ISceneNode*, u32 timeMs)
{
    applyAnimationValues(timeMs);
}

// Scaled to sum 1; all 0 gives the first animator everything.
void CSceneNodeAnimatorBlender::normalizeWeights()
{
    if (Weights.empty())
        return;
    f32 sum = 0.0f;
    for (u32 k = 0; k < Weights.size(); ++k)
        sum += Weights[k];
    // Avoids a division by zero. Otherwise weights of 1 and 3, for example, become 0.25 and 0.75;
    // the results replace the weights that were set.
    if (sum == 0.0f) {
        Weights[0] = 1.0f;
        return;
    }
    for (u32 k = 0; k < Weights.size(); ++k)
        Weights[k] /= sum;
}

bool CSceneNodeAnimatorBlender::computeAnimators(u32 timeMs)
{
    // On false the callers return without touching a target. That is the case after an animator
    // was added or when the weights do not match the animators in number.
    if (NeedsCompile || Weights.size() != Animators.size())
        return false;
    for (u32 k = 0; k < Animators.size(); ++k)
        if (Weights[k] != 0.0f)
            Animators[k]->computeAnimationValues(timeMs);
    normalizeWeights();
    return true;
}

// Rotation and position targets are mixed in batches of lanes, the others
// one by one as they come; no two targets share their memory, so the order
// in which they are written does not matter.
template <class Mix>
void CSceneNodeAnimatorBlender::mixTargets(Mix mix)
{
    const s32 count = s32(Animators.size());
    const f32* weights = Weights.const_pointer();
    // All targets share the same weights, so each plan is worked out once per call and used for
    // all of its batches.
    RotationPlan->plan(
        [](const f32* w, s32 n, auto start, auto step) { animation_track::walkRotationBlend(w, n, start, step); },
        weights, count);
    PositionPlan->plan(
        [](const f32* w, s32 n, auto start, auto step) { animation_track::walkRunningMean(w, n, start, step); },
        weights, count);
    auto rotations =
        lanes(*RotationPlan, core::quaternion(), [](const core::quaternion& q, const core::quaternion& v, f32 t) {
            return animation_track::slerpTowards(q, v, t);
        });
    auto positions =
        lanes(*PositionPlan, core::vector3df(), [](const core::vector3df& p, const core::vector3df& v, f32 t) {
            return animation_track::movePosition(p, v, t);
        });
    for (u32 i = 0; i < Targets.size(); ++i) {
        IAnimationTrackEx* track = Tracks[i];
        // A target that nobody has set, or one without a track kind, is left out of the mix.
        if (!Targets[i] || !track)
            continue;
        if (mixesRotations(track))
            rotations.add(Values[i], Targets[i]);
        else if (mixesPositions(track))
            positions.add(Values[i], Targets[i]);
        else
            mix(*track, Values[i], weights, count, Targets[i]);
    }
    // Writes the targets still waiting in batches that did not fill up; without these calls they
    // would keep their old values.
    rotations.flush();
    positions.flush();
}

void CSceneNodeAnimatorBlender::applyAnimationValues(u32 timeMs)
{
    if (!computeAnimators(timeMs))
        return;
    // Rotation and position targets do not reach this function: mixTargets writes them straight
    // out, in the same way for both callers.
    mixTargets([](IAnimationTrackEx& track, const u8* values, const f32* weights, s32 count, void* target) {
        track.applyBlendedValue(values, weights, count, target);
    });
}

// The mix goes only into value slots (of a blender that holds this one):
// written over a node, material or light it would overwrite its first
// bytes.
void CSceneNodeAnimatorBlender::computeAnimationValues(u32 timeMs)
{
    // The animators are run before ValueSlots is tested, so they are evaluated even when the mix
    // itself is not written.
    if (!computeAnimators(timeMs) || !ValueSlots)
        return;
    mixTargets([](IAnimationTrackEx& track, const u8* values, const f32* weights, s32 count, void* out) {
        track.getBlendedValue(values, weights, count, out);
    });
}

} // namespace collada
} // namespace engine
