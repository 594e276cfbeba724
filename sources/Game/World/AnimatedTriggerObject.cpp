/*
 * Builds a trigger from its level record and then runs it frame by frame. The constructors parse
 * the record, load the model and span the box; afterwards Update chooses between caravan, inside
 * and outside handling. m_isInside keeps the answer of the previous frame, so entering and leaving
 * show up as a change against it. A looping sound is remembered by name so that leaving can stop
 * it. The static door and caravan state outlives the triggers and is forgotten through
 * ResetSharedState.
 */
#include "Game/World/AnimatedTriggerObject.h"

#include "Core/Logs.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/LevelFileWalk.h"
#include "IO/Audio/ISoundManager.h"
#include "IO/DataStream/BufferStream.h"
#include "IO/DataStream/DataStream.h"

#include <algorithm>
#include <vector>

using engine::core::vector3df;

std::string AnimatedTriggerObject::m_sharedSound;
bool AnimatedTriggerObject::m_startCaravanShacking = false;
bool AnimatedTriggerObject::m_stopCaravanShacking = false;

namespace {

constexpr const char* kDoorOpens = "elevator_door_opens_wav";
constexpr const char* kDoorShuts = "elevator_door_shuts_wav";
constexpr int kCaravanChallenge = 10;

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

std::string ReadText(DataStream& in)
{
    return in.ReadAndAllocateString().get();
}

// Coordinates are 16.16 fixed point, stored X, Y, Z: a raw 98304 becomes 1.5 and -32768 becomes
// -0.5.
vector3df ReadFixedPoint(DataStream& in)
{
    vector3df point;
    for (float* value : { &point.X, &point.Y, &point.Z })
        *value = static_cast<float>(in.ReadInt()) / 65536.0f;
    return point;
}

void PlaySound(const std::string& name, bool loop)
{
    if (ISoundManager* sound = SkateScriptWrapper::Sound())
        sound->playEx(SkateScriptWrapper::SoundId(name.c_str()), nullptr, loop, 1.0f, 0, 1.0f, nullptr);
}

void StopSound(const std::string& name)
{
    if (ISoundManager* sound = SkateScriptWrapper::Sound())
        sound->stop(SkateScriptWrapper::SoundId(name.c_str()), 0);
}

bool StrictlyInside(const engine::core::aabbox3df& box, const vector3df& p)
{
    return p.X > box.MinEdge.X && p.X < box.MaxEdge.X && p.Y > box.MinEdge.Y && p.Y < box.MaxEdge.Y &&
        p.Z > box.MinEdge.Z && p.Z < box.MaxEdge.Z;
}

// The bytes from the stream's place to recordEnd, or to its end when that
// comes first; the stream then stands after them.
std::vector<uint8_t> RecordBytes(DataStream& in, int recordEnd)
{
    // With recordEnd 100, the stream at 60 and 25 bytes remaining, this gives 25. A stream already
    // past recordEnd gives a negative size, which the next line turns into an empty copy. The
    // 64-bit arithmetic keeps the subtraction from overflowing.
    const int64_t size = std::min<int64_t>(int64_t(recordEnd) - in.Tell(), in.Remaining());
    std::vector<uint8_t> bytes(size_t(std::max<int64_t>(size, 0)));
    in.Read(bytes.data(), int(bytes.size()));
    return bytes;
}

} // namespace

// Reads the fields strictly in file order, unused ones included, because the texts have variable
// length and a skipped field would shift all that follow.
std::optional<AnimatedTriggerObject::Record> AnimatedTriggerObject::Read(DataStream& in)
{
    Record r;
    in.ReadInt(); // the kind
    ReadText(in); // the name, which the trigger does not use
    r.animationFile = ReadText(in);
    in.ReadInt();
    r.modelFile = ReadText(in);
    for (int& value : r.placement)
        value = in.ReadInt();
    for (int unused = 0; unused < 3; ++unused)
        in.ReadInt();
    for (std::string* anim : { &r.enterAnim, &r.insideAnim, &r.exitAnim, &r.idleAnim })
        *anim = ReadText(in);
    r.cornerA = ReadFixedPoint(in);
    r.cornerB = ReadFixedPoint(in);
    for (std::string* sound : { &r.enterSound, &r.insideSound, &r.exitSound })
        *sound = ReadText(in);
    // One check after the last field is enough: whatever was read from a stream that ran out is
    // thrown away here with the whole record.
    if (in.IsTruncated())
        return std::nullopt;
    return r;
}

std::optional<AnimatedTriggerObject::Record> AnimatedTriggerObject::ReadCopy(DataStream& file, int recordEnd)
{
    // A damaged length inside the copy reads no further than the record and
    // leaves the file's stream sound for the records after it. Level files
    // are big-endian.
    std::vector<uint8_t> bytes = RecordBytes(file, recordEnd);
    BufferStream record(Stream::MODE_READ, int(bytes.size()), bytes.data());
    DataStream in(record, DataStream::BIG);
    return Read(in);
}

AnimatedTriggerObject::AnimatedTriggerObject(DataStream& in) : AnimatedTriggerObject(Read(in), "trigger record") { }

AnimatedTriggerObject::AnimatedTriggerObject(DataStream& in, int recordEnd, const char* levelFile, int record)
    : AnimatedTriggerObject(ReadCopy(in, recordEnd),
                            "level file \"" + std::string(levelFile) + "\": trigger record " + std::to_string(record))
{
}

// Both public constructors end here. Without a record m_record keeps its defaults: the empty
// animation file skips the loading, and two equal corners make a box with no point strictly
// inside, so the trigger never counts as entered.
AnimatedTriggerObject::AnimatedTriggerObject(std::optional<Record> read, const std::string& what)
    : SimpleAnimatedWorldObject(LevelFileWalk::KIND_TRIGGER_OBJECT)
{
    if (read)
        m_record = std::move(*read);
    else
        Logs::errorf("%s cut short; the trigger has no model, box or sounds", what.c_str());
    if (!m_record.animationFile.empty()) {
        Load(m_record.modelFile.c_str(), m_record.animationFile.c_str());
        SetAnim(m_record.idleAnim.c_str(), true, 1.0f);
        const int* p = m_record.placement;
        SetPosition(vector3df(float(p[0]), float(p[1]), float(p[2])));
        SetRotation(vector3df(float(p[3]), float(p[4]), float(p[5])));
    }
    // Starting from one corner and growing to the other lets the file give them in any order: (4,
    // 0, 0) and (1, 2, 3) span (1, 0, 0) to (4, 2, 3).
    m_box.reset(m_record.cornerA);
    m_box.addInternalPoint(m_record.cornerB);
}

void AnimatedTriggerObject::ResetSharedState()
{
    m_sharedSound.clear();
    m_startCaravanShacking = false;
    m_stopCaravanShacking = false;
}

bool AnimatedTriggerObject::IsCaravan() const
{
    return Contains(m_record.modelFile, "caravan");
}

void AnimatedTriggerObject::Update(int ms, vector3df skaterPosition)
{
    // The request is used up by the first caravan that updates. It is tested ahead of
    // UpdateCaravan, so it also interrupts a reaction clip; when a stop is pending too, the
    // shaking starts now and the stop is handled in a later update.
    if (m_startCaravanShacking && IsCaravan()) {
        m_startCaravanShacking = false;
        SetAnim("caravan_inpact_by_grind", true, 1.0f);
        PlayCurAnimFromStart();
    } else if (IsCaravan()) {
        UpdateCaravan();
    } else if (StrictlyInside(m_box, skaterPosition)) {
        UpdateInside();
    } else {
        UpdateOutside();
    }
    // Only a record with an enter clip has its animation advanced here. The sounds and m_isInside
    // are already settled above in either case.
    if (!m_record.enterAnim.empty())
        SimpleAnimatedWorldObject::Update(ms);
}

// Returns the caravan to its idle clip when no clip is set yet or a stop was asked for; otherwise
// the current clip goes on. A stop that arrives during the reaction stays pending, because the
// flag is cleared only after the idle clip is set.
void AnimatedTriggerObject::UpdateCaravan()
{
    // The reaction plays to its end.
    if (GetAnimTotalTime() > GetAnimCurrentTime() && Contains(GetCurrentAnimName(), "caravan_npc_reaction"))
        return;
    if (m_currentAnim != -1 && !m_stopCaravanShacking)
        return;
    SetAnim(m_record.idleAnim.c_str(), true, 1.0f);
    m_stopCaravanShacking = false;
    m_isInside = false;
    if (m_record.insideSound.empty())
        return;
    // Stopping goes by the sound's name, so m_playingLoopSound need not be set for it.
    StopSound(m_record.insideSound);
    m_playingLoopSound.clear();
    m_sharedSound.clear();
}

void AnimatedTriggerObject::UpdateInside()
{
    const bool entering = !m_isInside;
    if (entering && !m_record.enterAnim.empty())
        SetAnim(m_record.enterAnim.c_str(), false, 1.0f);
    else if (!m_isPlaying && !m_record.insideAnim.empty())
        SetAnim(m_record.insideAnim.c_str(), true, 1.0f);
    // The frame that plays an enter sound does not ask for the inside sound; that begins with the
    // next frame inside. Without an enter sound it begins at once.
    if (entering && !m_record.enterSound.empty())
        PlayEnterSound();
    else
        UpdateInsideSound();
    m_isInside = true;
}

// Example with two lift triggers: entering the first plays the opening sound and stores it in
// m_sharedSound. Entering the second finds it there, plays the shutting sound and clears it, so
// the next entry opens again.
void AnimatedTriggerObject::PlayEnterSound()
{
    std::string& sound = m_record.enterSound;
    if (Contains(m_sharedSound, kDoorOpens) && Contains(sound, kDoorOpens))
        sound = kDoorShuts;
    PlaySound(sound, false);
    m_sharedSound = sound;
    // The record's own text was overwritten for this one playing. It goes back to the opening
    // sound so that the trigger can take either part next time.
    if (Contains(sound, kDoorShuts)) {
        m_sharedSound.clear();
        sound = kDoorOpens;
    }
}

void AnimatedTriggerObject::UpdateInsideSound()
{
    const std::string& sound = m_record.insideSound;
    if (sound.empty())
        return;
    ISkater* skater = SkateScriptWrapper::Skater();
    // Without a skater the number is -1, which keeps a caravan sound silent while other inside
    // sounds still play.
    const int challengeNumber = skater ? skater->GetCurrentChallengeNumber() : -1;
    if (Contains(sound, "caravan") && challengeNumber != kCaravanChallenge)
        return;
    const Challenge* challenge = skater ? skater->GetCurrentChallenge() : nullptr;
    // Tested every frame, so a loop already running falls silent as soon as the challenge
    // completes with the skater still in the box. IsSoundPlaying avoids repeating the stop on the
    // frames after.
    if (challenge && challenge->IsCompleted()) {
        ISoundManager* sounds = SkateScriptWrapper::Sound();
        if (sounds && sounds->IsSoundPlaying(SkateScriptWrapper::SoundId(sound.c_str()), 0))
            StopSound(sound);
        return;
    }
    PlaySound(sound, true);
    // Kept as a copy for UpdateOutside, which stops this name when the skater leaves.
    m_playingLoopSound = sound;
}

// Runs each frame the skater is outside, but the sounds are touched only on the first one, while
// m_isInside still holds the earlier answer.
void AnimatedTriggerObject::UpdateOutside()
{
    if (m_isInside && !m_record.exitAnim.empty())
        SetAnim(m_record.exitAnim.c_str(), false, 1.0f);
    else if (!m_isPlaying && !m_record.idleAnim.empty())
        SetAnim(m_record.idleAnim.c_str(), true, 1.0f);
    if (m_isInside) {
        // Leaving forgets the door sound only if the trigger has an exit sound or a loop to stop.
        // A lift trigger with neither leaves it in place, and that is what lets the next lift
        // trigger answer with the shutting sound.
        if (!m_record.exitSound.empty()) {
            PlaySound(m_record.exitSound, false);
            m_sharedSound.clear();
        }
        if (!m_playingLoopSound.empty()) {
            StopSound(m_playingLoopSound);
            m_playingLoopSound.clear();
            m_sharedSound.clear();
        }
    }
    m_isInside = false;
}
