#pragma once
// A trigger object of a level file (kind 6): a model with clips and a box
// that plays clips and sounds as the skater enters, stays in and leaves it.
// Entering plays the enter clip once and the enter sound; staying loops the
// inside clip once nothing else plays and keeps asking for the inside sound;
// leaving plays the exit clip and the exit sound and stops the inside sound;
// outside, the idle clip loops once nothing else plays. A point on a face of
// the box is outside.
//
// Special cases, by name:
// - a model whose name holds "caravan" has no box: it shakes (looping
//   "caravan_inpact_by_grind") from SetCaravanShaking(true) to
//   StopCaravanShaking(), lets a clip named "caravan_npc_reaction" play to
//   its end, and otherwise idles; an inside sound holding "caravan" plays
//   only during challenge 10;
// - lift doors: the enter sound "elevator_door_opens_wav" of a trigger
//   entered right after another trigger opened the doors plays
//   "elevator_door_shuts_wav" instead, so that two lift triggers alternate.
// While the skater's challenge is completed, the inside sound stops.
//
// Sounds play through the script host's sound manager and the skater is the
// host's; without them the sound rules do nothing. The door and caravan
// state is shared by all triggers (copies, so no trigger reads another's
// freed text).

#include "Game/World/SimpleAnimatedWorldObject.h"
#include "core/aabbox3d.h"

#include <optional>
#include <string>

class DataStream;

class AnimatedTriggerObject : public SimpleAnimatedWorldObject
{
public:
    // Reads the record from its kind field on and leaves the stream right
    // after it. A record that is cut short gives a trigger without model,
    // box or sounds, logged. Without an animation file the trigger has no
    // model either.
    explicit AnimatedTriggerObject(DataStream& in);
    // The same for record number `record` (from 1) of `levelFile`, read from
    // a copy of its bytes up to recordEnd, so that a damaged length in it
    // reads no further; the stream then stands at recordEnd (or at its end,
    // when that comes first). A record cut short is logged with the level
    // file and the record's number.
    AnimatedTriggerObject(DataStream& in, int recordEnd, const char* levelFile, int record);

    // One frame with the skater at skaterPosition.
    virtual void Update(int ms, engine::core::vector3df skaterPosition);
    using SimpleAnimatedWorldObject::Update;

    // The skater starts the caravan's shaking when the dialogue of its
    // challenge 10 begins; its challenge code and the HUD stop it.
    static void SetCaravanShaking(bool shaking) { m_startCaravanShacking = shaking; }
    static void StopCaravanShaking() { m_stopCaravanShacking = true; }
    // The shared door and caravan state back to its start.
    static void ResetSharedState();
    static const std::string& GetSharedSound() { return m_sharedSound; }

    bool IsInside() const { return m_isInside; }
    const engine::core::aabbox3df& GetBox() const { return m_box; }
    const std::string& GetEnterSound() const { return m_record.enterSound; }

private:
    // The fields of the record the trigger uses, in file order.
    struct Record
    {
        std::string animationFile;
        std::string modelFile;
        int placement[6] = {}; // x, y, z in whole units, then rx, ry, rz in degrees
        std::string enterAnim, insideAnim, exitAnim, idleAnim;
        engine::core::vector3df cornerA, cornerB;
        std::string enterSound, insideSound, exitSound;
    };

    // `read` is the record, none when it was cut short; `what` names it in
    // the refusal.
    AnimatedTriggerObject(std::optional<Record> read, const std::string& what);

    // The record from the stream's place on; none when it is cut short.
    static std::optional<Record> Read(DataStream& in);
    // The same, read from a copy of the bytes up to recordEnd.
    static std::optional<Record> ReadCopy(DataStream& file, int recordEnd);
    bool IsCaravan() const;
    void UpdateCaravan();
    void UpdateInside();
    void UpdateOutside();
    // The enter sound, turned for lift doors.
    void PlayEnterSound();
    void UpdateInsideSound();

    engine::core::aabbox3df m_box;
    Record m_record;
    bool m_isInside = false;
    // The looping inside sound that plays; empty when none.
    std::string m_playingLoopSound;

    // The last door sound played; empty when none.
    static std::string m_sharedSound;
    static bool m_startCaravanShacking;
    static bool m_stopCaravanShacking;
};
