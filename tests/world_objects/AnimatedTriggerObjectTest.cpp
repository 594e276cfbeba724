// Trigger objects of level files: the record, records cut short, and the
// clips and sounds that the skater's positions give, the caravan's and the
// lift doors' rules among them.

#include "Game/Challenge/Challenge.h"
#include "Game/World/AnimatedTriggerObject.h"
#include "IO/DataStream/BufferStream.h"
#include "IO/DataStream/DataStream.h"
#include "WorldObjectsFixture.h"
#include "core/engineMath.h"
#include "packkit/LevelFileWriter.h"
#include "support/CapturedLog.h"
#include "support/TestResourceRegistry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace worldobjects;
using engine::core::vector3df;
using Lines = std::vector<std::string>;
using Record = packkit::LevelFileWriter::TriggerObject;

// Plays a skater's path through trigger objects and compares the clips and sounds that result.
// Records are built in memory, turned into level file bytes and read back as triggers; each frame
// then gives every trigger a position and runs one animation pass. The host's sound manager logs
// its calls, and the tests match that log, line by line, with text built from the sound ids here.
// The shaking of the caravan and the alternation of the lift doors live in static state shared by
// the triggers, so some tests reset it between their parts.
enum SoundId
{
    ENTER,
    INSIDE,
    EXIT,
    RADIO,
    DOOR_OPENS,
    DOOR_SHUTS
};
// Indexed by SoundId, and registered in this order; the expected log lines print the enum value as
// the id, so a new sound must be added at the same place in both lists.
const char* const kSounds[] = { "gate_enter_wav",    "gate_inside_wav",         "gate_exit_wav",
                                "caravan_radio_wav", "elevator_door_opens_wav", "elevator_door_shuts_wav" };

// Gives the exact line the sound manager logs for a start: Play(INSIDE, true) is "playEx 1 loop=1
// gain=1 fade=0 pitch=1".
std::string Play(SoundId id, bool loop)
{
    char line[64];
    std::snprintf(line, sizeof line, "playEx %d loop=%d gain=1 fade=0 pitch=1", int(id), loop ? 1 : 0);
    return line;
}

std::string Stop(SoundId id)
{
    return "stop " + std::to_string(int(id)) + " 0";
}

// A gate between (-10, -10, -10) and (10, 10, 10), the corners given
// crossed, with the gate's four clips and sounds.
Record Gate(const char* enterSound = kSounds[ENTER], const char* insideSound = kSounds[INSIDE],
            const char* exitSound = kSounds[EXIT])
{
    Record r;
    r.name = "gate";
    r.animationFile = r.modelFile = "gate.bdae";
    // The position places the model alone. The box below is in world units of its own, so a skater
    // at the origin is inside it although the model stands at x = 100.
    r.position[0] = 100, r.position[1] = -20, r.position[2] = 5;
    r.rotation[1] = 90;
    r.enterAnimation = "enter", r.insideAnimation = "inside", r.exitAnimation = "exit", r.idleAnimation = "idle";
    // Neither corner is the smaller one on all axes: A is (10, -10, 10) and B is (-10, 10, -10).
    // The reader has to sort each axis to get a usable box.
    r.cornerA[0] = 10, r.cornerA[1] = -10, r.cornerA[2] = 10;
    r.cornerB[0] = -10, r.cornerB[1] = 10, r.cornerB[2] = -10;
    r.enterSound = enterSound, r.insideSound = insideSound, r.exitSound = exitSound;
    return r;
}

// Lets a test switch completion by hand, without running a real challenge.
class StubChallenge : public Challenge
{
public:
    void Pause() override { }
    bool IsCompleted() const override { return completed; }
    bool completed = false;
};

class AnimatedTriggerObjectTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        // The registry has to be filled and installed before a trigger is read, since records name
        // their sounds by these strings.
        for (const char* sound : kSounds)
            m_registry.Add(sound, sound);
        ASSERT_TRUE(m_registry.Install());
        // Enter and exit last 500 ms each, less than the 600 ms pass of Frame, so one frame is
        // enough to end them. The inside clip lasts 1000 ms.
        packkit::AnimatedModelWriter gate;
        gate.meshNode("body").clip("idle", 0, 1000).clip("enter", 1000, 1500).clip("inside", 1500, 2500);
        write("gate.bdae", gate.clip("exit", 2500, 3000));
        // Has none of the gate's clips, just the three that the caravan's rules ask for.
        packkit::AnimatedModelWriter caravan;
        caravan.meshNode("body").clip("caravan_idle", 0, 1000).clip("caravan_inpact_by_grind", 1000, 2000);
        write("caravan.bdae", caravan.clip("caravan_npc_reaction", 2000, 2500));
    }

    // A trigger read from the record's bytes, cut to `size` when given,
    // within a record of `recordSize` bytes (all of them by default), as
    // record 3 of "park.gmap".
    static std::unique_ptr<AnimatedTriggerObject> Read(const Record& record, size_t size = SIZE_MAX,
                                                       size_t recordSize = SIZE_MAX)
    {
        std::vector<uint8_t> bytes = packkit::LevelFileWriter::triggerBody(record).bytes();
        // Shortens the data itself, so that the stream runs dry; recordSize shortens just the
        // announced length and leaves the bytes in place. Both default to SIZE_MAX, which the
        // minimum turns into the full size.
        bytes.resize(std::min(size, bytes.size()));
        BufferStream file(Stream::MODE_READ, int(bytes.size()), bytes.data());
        DataStream in(file, DataStream::BIG);
        // The stream and its bytes are locals that end with this call, so the trigger must have
        // taken all it needs by the time its constructor returns.
        return std::make_unique<AnimatedTriggerObject>(in, int(std::min(recordSize, bytes.size())), "park.gmap", 3);
    }

    // One frame of the skater at p: the triggers' updates, then the
    // animation pass (600 ms, longer than the enter and exit clips).
    void Frame(const std::vector<AnimatedTriggerObject*>& triggers, const vector3df& p)
    {
        for (AnimatedTriggerObject* trigger : triggers) {
            // The update comes first, so a clip chosen from this position is the one that the pass
            // advances. A trigger without a model is still updated, as its sounds do not depend on
            // a node.
            trigger->Update(33, p);
            if (trigger->GetSceneNode())
                Animate(trigger->GetSceneNode(), 600);
        }
    }

    // The sound calls, without the queries.
    Lines Sounds() const
    {
        Lines lines;
        // rfind with position 0 matches at the start of the line alone, which makes it a prefix
        // test.
        for (const std::string& call : m_host.m_sound.m_calls)
            if (call.rfind("IsSoundPlaying", 0) != 0)
                lines.push_back(call);
        return lines;
    }

    TestResourceRegistry m_registry;
};

TEST_F(AnimatedTriggerObjectTest, TheRecordPlacesTheModelAndGivesTheBox)
{
    std::unique_ptr<AnimatedTriggerObject> gate = Read(Gate());
    EXPECT_EQ(gate->GetKind(), 6);
    ASSERT_NE(gate->GetSceneNode(), nullptr);
    EXPECT_NE(gate->FindSceneNode("body"), nullptr);
    EXPECT_EQ(gate->GetSceneNode()->getPosition(), vector3df(100, -20, 5)) << "whole units";
    // The record holds degrees and the node's quaternion is built from radians, hence the factor.
    EXPECT_EQ(gate->GetSceneNode()->getRotation(),
              engine::core::quaternion(vector3df(0, 90, 0) * engine::core::DEGTORAD));
    EXPECT_EQ(gate->GetBox().MinEdge, vector3df(-10, -10, -10));
    EXPECT_EQ(gate->GetBox().MaxEdge, vector3df(10, 10, 10));
    // The idle clip already loops after reading, before the first update.
    EXPECT_STREQ(gate->GetCurrentAnimName(), "idle");
    EXPECT_TRUE(gate->GetTimeline()->getLoop());
    EXPECT_FALSE(gate->IsInside());
}

TEST_F(AnimatedTriggerObjectTest, ARecordCutShortGivesATriggerWithoutModelBoxOrSounds)
{
    const packkit::ByteWriter body = packkit::LevelFileWriter::triggerBody(Gate());
    // Cuts at the end of each field but the last, whose end is the end of the whole record and so
    // no cut at all. The size minus one then cuts inside the last field.
    std::vector<size_t> cuts(body.fieldEnds().begin(), body.fieldEnds().end() - 1);
    cuts.push_back(body.size() - 1);
    // The file goes on, but the record is one byte shorter than its fields.
    cuts.push_back(SIZE_MAX);
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        testsupport::CaptureLog();
        // SIZE_MAX marks the one case where the stream is whole and the record's length is too
        // small. The reader must respect that length even though the missing byte could be read.
        std::unique_ptr<AnimatedTriggerObject> gate =
            cut == SIZE_MAX ? Read(Gate(), SIZE_MAX, body.size() - 1) : Read(Gate(), cut);
        EXPECT_EQ(testsupport::CapturedLog(),
                  "ERROR: level file \"park.gmap\": trigger record 3 cut short; the trigger has no model, box or "
                  "sounds\n");
        EXPECT_EQ(gate->GetSceneNode(), nullptr);
        // One position inside the gate's usual box and one outside: neither may count as entering,
        // and the sound log must still be empty after all the cuts.
        Frame({ gate.get() }, vector3df(0, 0, 0));
        Frame({ gate.get() }, vector3df(50, 0, 0));
        EXPECT_FALSE(gate->IsInside());
    }
    EXPECT_EQ(Sounds(), Lines{});
}

// Read without a record end, each record leaves the stream right after it,
// at the next one; a record the stream cuts short is logged without a file.
TEST_F(AnimatedTriggerObjectTest, RecordsReadInPlaceLeaveTheStreamAfterEach)
{
    Record wide = Gate();
    // A different x edge, 30 instead of 10, tells the second record from the first, so a read that
    // starts at the wrong offset shows in the box.
    wide.cornerA[0] = 30;
    const packkit::ByteWriter first = packkit::LevelFileWriter::triggerBody(Gate());
    const packkit::ByteWriter second = packkit::LevelFileWriter::triggerBody(wide);
    packkit::ByteWriter stream(packkit::ByteWriter::BIG);
    // Two whole records and a third without its last byte, with nothing between them.
    stream.append(first).append(second).raw(std::vector<uint8_t>(first.bytes().begin(), first.bytes().end() - 1));
    std::vector<uint8_t> bytes = stream.bytes();
    BufferStream file(Stream::MODE_READ, int(bytes.size()), bytes.data());
    DataStream in(file, DataStream::BIG);

    AnimatedTriggerObject gate(in);
    EXPECT_EQ(in.Tell(), int(first.size()));
    EXPECT_EQ(gate.GetBox().MaxEdge.X, 10.0f);
    AnimatedTriggerObject wideGate(in);
    EXPECT_EQ(in.Tell(), int(first.size() + second.size()));
    EXPECT_EQ(wideGate.GetBox().MaxEdge.X, 30.0f);

    // Capturing starts after the two good reads, so the log holds what the third one says.
    testsupport::CaptureLog();
    AnimatedTriggerObject cut(in);
    EXPECT_EQ(testsupport::CapturedLog(), "ERROR: trigger record cut short; the trigger has no model, box or sounds\n");
    EXPECT_EQ(cut.GetSceneNode(), nullptr);
}

TEST_F(AnimatedTriggerObjectTest, TheSkatersPositionsGiveClipsAndSounds)
{
    const vector3df in(0, 0, 0), out(50, 0, 0);
    // Traced for in, in, out: the first frame plays the enter clip and sound, and its pass ends
    // the 500 ms clip. The second loops the inside clip and sound. The third starts the exit clip
    // and sound and then stops the inside sound, in that order. A position with a coordinate equal
    // to an edge, such as x = 10, counts as outside.
    const struct
    {
        const char* what;
        Record record;
        std::vector<vector3df> positions;
        Lines sounds;
        const char* clip;
        bool inside;
    } cases[] = {
        { "strictly inside: the enter clip and sound", Gate(), { in }, { Play(ENTER, false) }, "enter", true },
        { "on a face is outside",
          Gate(),
          { vector3df(10, 0, 0), vector3df(0, -10, 5), vector3df(9, 9, 10) },
          {},
          "idle",
          false },
        { "entering without enter sound asks for the inside sound",
          Gate(""),
          { in },
          { Play(INSIDE, true) },
          "enter",
          true },
        { "staying asks for it every update, and loops the inside clip once the enter clip ended",
          Gate(),
          { in, vector3df(1, 1, 1), vector3df(-9, 9, -9) },
          { Play(ENTER, false), Play(INSIDE, true), Play(INSIDE, true) },
          "inside",
          true },
        { "leaving: the exit clip and sound, the inside sound stopped",
          Gate(),
          { in, in, out },
          { Play(ENTER, false), Play(INSIDE, true), Play(EXIT, false), Stop(INSIDE) },
          "exit",
          false },
        { "outside after the exit clip: idle",
          Gate(),
          { in, out, out, out },
          { Play(ENTER, false), Play(EXIT, false) },
          "idle",
          false },
        { "a quick pass after a stay stops the inside sound no more",
          Gate(),
          { in, in, out, in, out },
          { Play(ENTER, false), Play(INSIDE, true), Play(EXIT, false), Stop(INSIDE), Play(ENTER, false),
            Play(EXIT, false) },
          "exit",
          false },
        { "without sounds: clips alone", Gate("", "", ""), { in, in, out }, {}, "exit", false },
        { "a caravan sound outside challenge 10: none", Gate("", kSounds[RADIO]), { in, in, in }, {}, "inside", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.m_sound.m_calls.clear();
        // A new trigger for each case starts idle and outside, whatever the case before left
        // behind.
        std::unique_ptr<AnimatedTriggerObject> gate = Read(c.record);
        for (const vector3df& p : c.positions)
            Frame({ gate.get() }, p);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_STREQ(gate->GetCurrentAnimName(), c.clip);
        // Made a string because == on two char pointers would compare addresses and not text.
        const std::string clip = c.clip;
        EXPECT_EQ(gate->GetTimeline()->getLoop(), clip == "idle" || clip == "inside");
        EXPECT_EQ(gate->IsInside(), c.inside);
    }
}

TEST_F(AnimatedTriggerObjectTest, TheEnterAndExitClipsPlayToTheirEnds)
{
    // Enter and exit last 2000 ms here, longer than the two frames of 600 ms spent on each.
    // Staying inside must not replace the unfinished enter clip with the inside clip, and staying
    // outside must not replace exit with idle. Leaving is different: the third frame goes to exit
    // at once, though enter has not ended.
    packkit::AnimatedModelWriter slow;
    slow.meshNode("body").clip("idle", 0, 1000).clip("enter", 1000, 3000).clip("inside", 3000, 4000);
    write("slow.bdae", slow.clip("exit", 4000, 6000));
    Record record = Gate("", "", "");
    record.animationFile = record.modelFile = "slow.bdae";
    std::unique_ptr<AnimatedTriggerObject> gate = Read(record);
    const struct
    {
        vector3df position;
        const char* clip;
    } frames[] = { { vector3df(0, 0, 0), "enter" },
                   { vector3df(0, 0, 0), "enter" },
                   { vector3df(50, 0, 0), "exit" },
                   { vector3df(50, 0, 0), "exit" } };
    for (const auto& frame : frames) {
        Frame({ gate.get() }, frame.position);
        EXPECT_STREQ(gate->GetCurrentAnimName(), frame.clip);
    }
}

TEST_F(AnimatedTriggerObjectTest, TheSkatersChallengeRulesTheInsideSound)
{
    StubChallenge challenge;
    // The enter sound is empty in these cases, so the first frame inside asks for the inside sound
    // straight away. The caravan rule follows the sound: the record still uses the gate's model,
    // yet the radio starts in challenge 10 and not in 9.
    const struct
    {
        const char* what;
        const char* insideSound;
        int challengeNumber;
        bool completed;
        bool playing;
        Lines sounds;
    } cases[] = {
        { "a caravan sound in challenge 10", kSounds[RADIO], 10, false, false, { Play(RADIO, true) } },
        { "a caravan sound in challenge 9", kSounds[RADIO], 9, false, false, {} },
        { "a completed challenge stops the sound that plays", kSounds[INSIDE], 4, true, true, { Stop(INSIDE) } },
        { "and starts none", kSounds[INSIDE], 4, true, false, {} },
        { "a caravan sound of a completed challenge 10", kSounds[RADIO], 10, true, true, { Stop(RADIO) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.m_sound.m_calls.clear();
        m_host.m_sound.m_playing.clear();
        // Makes the sound manager report the sound as playing beforehand. A completed challenge
        // gives a stop in that case and no call at all otherwise.
        if (c.playing)
            m_host.m_sound.m_playing.insert(c.insideSound == kSounds[RADIO] ? RADIO : INSIDE);
        m_host.m_skater.m_challengeNumber = c.challengeNumber;
        challenge.completed = c.completed;
        m_host.m_skater.m_challenge = &challenge;
        std::unique_ptr<AnimatedTriggerObject> gate = Read(Gate("", c.insideSound));
        Frame({ gate.get() }, vector3df(0, 0, 0));
        EXPECT_EQ(Sounds(), c.sounds);
    }
    // The challenge is a local of this test while the host belongs to the fixture, so the pointer
    // is cleared before it would dangle.
    m_host.m_skater.m_challenge = nullptr;
}

TEST_F(AnimatedTriggerObjectTest, TheCaravanShakesUntilStoppedAndLetsItsReactionEnd)
{
    Record record = Gate("", kSounds[RADIO]);
    record.animationFile = record.modelFile = "caravan.bdae";
    record.idleAnimation = "caravan_idle";
    std::unique_ptr<AnimatedTriggerObject> caravan = Read(record);
    AnimatedTriggerObject* triggers[] = { caravan.get() };
    const vector3df inside(0, 0, 0);
    // The position lies within the record's corners, yet the caravan stays idle and plays nothing,
    // because its box is not used.
    Frame({ triggers[0] }, inside);
    EXPECT_STREQ(caravan->GetCurrentAnimName(), "caravan_idle");
    EXPECT_FALSE(caravan->IsInside()) << "a caravan has no box";

    // A static switch, not a call on this trigger; the trigger picks it up at its next update. Two
    // frames show that the shaking goes on by itself.
    AnimatedTriggerObject::SetCaravanShaking(true);
    Frame({ triggers[0] }, inside);
    Frame({ triggers[0] }, inside);
    EXPECT_STREQ(caravan->GetCurrentAnimName(), "caravan_inpact_by_grind");
    EXPECT_TRUE(caravan->GetTimeline()->getLoop());
    EXPECT_EQ(Sounds(), Lines{});

    // The change again waits for the next update, which returns to the idle clip and stops the
    // radio.
    AnimatedTriggerObject::StopCaravanShaking();
    Frame({ triggers[0] }, inside);
    EXPECT_STREQ(caravan->GetCurrentAnimName(), "caravan_idle");
    EXPECT_EQ(Sounds(), Lines{ Stop(RADIO) });

    // The reaction runs from 2000 to 2500. Updates and passes are called apart here because one
    // Frame, with its 600 ms, would end it at once: after 300 ms it still plays despite the stop
    // request, and after 600 ms the next update may go back to idle.
    caravan->SetAnim("caravan_npc_reaction", false, 1.0f);
    AnimatedTriggerObject::StopCaravanShaking();
    caravan->Update(33, inside);
    Animate(caravan->GetSceneNode(), 0);
    Animate(caravan->GetSceneNode(), 300);
    caravan->Update(33, inside);
    EXPECT_STREQ(caravan->GetCurrentAnimName(), "caravan_npc_reaction") << "the reaction plays to its end";
    Animate(caravan->GetSceneNode(), 300);
    caravan->Update(33, inside);
    EXPECT_STREQ(caravan->GetCurrentAnimName(), "caravan_idle");
}

TEST_F(AnimatedTriggerObjectTest, WithoutAnimationFileATriggerHasNoModelButItsBoxAndSounds)
{
    Record record = Gate();
    record.animationFile = "";
    std::unique_ptr<AnimatedTriggerObject> gate = Read(record);
    EXPECT_EQ(gate->GetSceneNode(), nullptr);
    Frame({ gate.get() }, vector3df(0, 0, 0));
    EXPECT_EQ(Sounds(), Lines{ Play(ENTER, false) });

    // The caravan's model file is set but there is still no animation file, so the shaking has no
    // node or timeline to act on. The updates must pass without them, and both times read as 0.
    record.modelFile = "caravan.bdae";
    std::unique_ptr<AnimatedTriggerObject> caravan = Read(record);
    AnimatedTriggerObject::SetCaravanShaking(true);
    Frame({ caravan.get() }, vector3df(0, 0, 0));
    Frame({ caravan.get() }, vector3df(0, 0, 0));
    EXPECT_EQ(caravan->GetAnimTotalTime(), 0.0f);
    EXPECT_EQ(caravan->GetAnimCurrentTime(), 0.0f);
}

TEST_F(AnimatedTriggerObjectTest, LiftDoorsAlternateOpeningAndShuttingAlsoWhenOneIsGone)
{
    Record a = Gate(kSounds[DOOR_OPENS], "", "");
    Record b = a;
    // Moves the second door's box to x from 90 to 110 and keeps y and z. The point x = 50 lies in
    // neither box, so a step there leaves one door before the other is entered.
    b.cornerA[0] = 90, b.cornerB[0] = 110;
    const vector3df inA(0, 0, 0), inB(100, 0, 0), outside(50, 0, 0);
    // The order is shared by the doors, not kept by each: entering A opens, entering B shuts,
    // entering A again opens.
    const Lines openShutOpen = { Play(DOOR_OPENS, false), Play(DOOR_SHUTS, false), Play(DOOR_OPENS, false) };
    {
        std::unique_ptr<AnimatedTriggerObject> doorA = Read(a), doorB = Read(b);
        for (const vector3df& p : { inA, outside, inB })
            Frame({ doorA.get(), doorB.get() }, p);
        // Shutting borrows the other sound for one entry; the door's own enter sound is back
        // afterwards and the shared one is empty.
        EXPECT_EQ(doorB->GetEnterSound(), kSounds[DOOR_OPENS]) << "reads the opening sound again";
        EXPECT_EQ(AnimatedTriggerObject::GetSharedSound(), "");
        for (const vector3df& p : { outside, inA })
            Frame({ doorA.get(), doorB.get() }, p);
        EXPECT_EQ(Sounds(), openShutOpen);
    }
    m_host.m_sound.m_calls.clear();
    // The first part ended with an opening, and what that left in the shared state would carry
    // over to the new doors.
    AnimatedTriggerObject::ResetSharedState();
    std::unique_ptr<AnimatedTriggerObject> doorA = Read(a), doorB = Read(b);
    Frame({ doorA.get(), doorB.get() }, inA);
    // Door A goes away right after its opening sound. Door B must still shut on its first entry
    // and open on its second, so the shared state cannot depend on A being alive.
    doorA.reset();
    for (const vector3df& p : { inB, outside, inB })
        Frame({ doorB.get() }, p);
    EXPECT_EQ(Sounds(), openShutOpen);
}

TEST_F(AnimatedTriggerObjectTest, LeavingADoorWithExitOrInsideSoundLetsTheNextDoorOpen)
{
    // Unlike the test before, another sound call falls between the two doors: the exit sound in
    // one case, the stop of the inside sound in the other. That ends the alternation, so door B
    // plays the opening sound and not the shutting one.
    const struct
    {
        const char* what;
        Record door;
        std::vector<vector3df> positions;
        Lines sounds;
    } cases[] = {
        { "an exit sound",
          Gate(kSounds[DOOR_OPENS], "", kSounds[EXIT]),
          { vector3df(0, 0, 0), vector3df(50, 0, 0), vector3df(100, 0, 0) },
          { Play(DOOR_OPENS, false), Play(EXIT, false), Play(DOOR_OPENS, false) } },
        { "an inside sound stopped",
          Gate(kSounds[DOOR_OPENS], kSounds[INSIDE], ""),
          { vector3df(0, 0, 0), vector3df(0, 0, 0), vector3df(50, 0, 0), vector3df(100, 0, 0) },
          { Play(DOOR_OPENS, false), Play(INSIDE, true), Stop(INSIDE), Play(DOOR_OPENS, false) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.m_sound.m_calls.clear();
        // Each case ends with an opening, so the shared state is cleared for the next one to begin
        // with an opening too.
        AnimatedTriggerObject::ResetSharedState();
        Record b = c.door;
        b.cornerA[0] = 90, b.cornerB[0] = 110;
        std::unique_ptr<AnimatedTriggerObject> doorA = Read(c.door), doorB = Read(b);
        for (const vector3df& p : c.positions)
            Frame({ doorA.get(), doorB.get() }, p);
        EXPECT_EQ(Sounds(), c.sounds);
    }
}

} // namespace
