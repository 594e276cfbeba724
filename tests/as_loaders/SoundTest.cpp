// Sound: sample ids taken without a handler, and what a handler is told.

#include "LoadersTestSupport.h"

#include "support/RecordingSoundHandler.h"
#include "swfplayer/swfplayer_as_classes/as_sound.h"

namespace {

using namespace swfplayer;
using builtins::Call;

// Drives the script Sound object with and without a sound handler and checks which sample id it
// holds, whether it owns that id and what the handler is told. sound() makes the object as a
// script would, sound_of() reaches the native state behind it, and RecordingSoundHandler logs
// calls as text to compare in order. An attached id belongs to the movie, while a loaded one
// belongs to the Sound and must be deleted by it.
class SoundTest : public loaders::LoadersTest
{
protected:
    // A Sound of the main clip (whose movie exports "boing"), or of nothing.
    as_value sound(bool of_main_clip = true)
    {
        // An empty list makes a Sound with no target, which later changes where attachSound looks.
        std::vector<as_value> args;
        if (of_main_clip)
            args.push_back(as_value(main_clip()));
        return call(as_value(), "Sound", args);
    }
    // The cast is unchecked, so the value must hold a Sound.
    static as_sound* sound_of(const as_value& value) { return static_cast<as_sound*>(value.to_object()); }
    // Sweeps the objects nothing holds, as the root does every two seconds.
    void sweep()
    {
        // The order matters: first everything is marked as garbage, then whatever the two clips
        // reach is marked alive, and last the rest is cleared. An object reached from neither clip
        // is dropped.
        player()->set_as_garbage();
        main_clip()->alive();
        m_clip->this_alive();
        player()->clear_garbage();
    }
};

TEST_F(SoundTest, WithoutAHandlerOnlyAttachSoundWorks)
{
    const as_value s = sound();
    ASSERT_TRUE(s.to_object() && s.to_object()->is(AS_SOUND));
    EXPECT_EQ(main_clip(), sound_of(s)->get_target());
    // Without a handler these calls do nothing visible, and the log lines come from a missing
    // argument or an unknown export name.
    check({ { s, "position", {}, "undefined" },
            { s, "start", { as_value(0), as_value(2) }, "undefined" },
            { s, "stop", {}, "undefined" },
            { s, "setVolume", { as_value(50) }, "undefined" },
            { s, "setVolume", {}, "undefined", "E:set volume of sound needs one argument\n" },
            { s, "loadSound", { as_value("a.mp3"), as_value(false) }, "undefined" },
            { s, "attachSound", {}, "undefined", "E:attach sound needs one argument\n" },
            { s, "attachSound", { as_value("nothing") }, "undefined", "E:sound sample is NULL\n" } });
    // -1 means no sample, so the failed attachSound calls above have set nothing.
    EXPECT_EQ(-1, sound_of(s)->get_sound_id());
    call(s, "attachSound", { as_value("boing") });
    EXPECT_EQ(SOUND_ID, sound_of(s)->get_sound_id());
    // The id comes from the movie's export, so the Sound must not delete it when it goes.
    EXPECT_FALSE(sound_of(s)->owns_sound());
}

TEST_F(SoundTest, AttachSoundLooksInTheCallersClipWithoutATarget)
{
    // The caller's clip is the stand-in clip, whose movie exports nothing.
    const as_value s = sound(false);
    EXPECT_EQ(nullptr, sound_of(s)->get_target());
    check({ { s, "attachSound", { as_value("boing") }, "undefined", "E:sound sample is NULL\n" } });
}

TEST_F(SoundTest, AHandlerPlaysStopsAndSetsTheVolume)
{
    testsupport::RecordingSoundHandler handler;
    handler.position = 1500;
    const as_value s = sound();
    // Until a sample is attached there is no id to pass on, so neither call reaches the handler.
    check({ { s, "position", {}, "undefined" }, { s, "start", {}, "undefined" } });
    EXPECT_TRUE(handler.calls.empty());
    call(s, "attachSound", { as_value("boing") });
    // The second start argument is cut to a whole number, so 3.9 is passed as 3, and the first
    // argument doesn't show in the recorded call. Volumes 101 and -1 are dropped, while the limits
    // 0 and 100 go through.
    check({ { s, "start", {}, "undefined" },
            { s, "start", { as_value(10), as_value(3.9) }, "undefined" },
            { s, "setVolume", { as_value(101) }, "undefined" },
            { s, "setVolume", { as_value(-1) }, "undefined" },
            { s, "setVolume", { as_value(0) }, "undefined" },
            { s, "setVolume", { as_value(100) }, "undefined" },
            { s, "stop", {}, "undefined" },
            { s, "position", {}, "1500" } });
    EXPECT_EQ((std::vector<std::string>{ "play 7 0", "play 7 3", "volume 7 0", "volume 7 100", "stop 7" }),
              handler.calls);
}

TEST_F(SoundTest, LoadedSoundsAreOwnedAndReleased)
{
    testsupport::RecordingSoundHandler handler;
    {
        const as_value s = sound();
        // With the second argument left out nothing is loaded; just the call with true reaches the
        // handler, so "load pack/a.mp3" appears once.
        check({ { s, "loadSound", { as_value("a.mp3") }, "undefined" },
                { s, "loadSound", { as_value("a.mp3"), as_value(true) }, "undefined" } });
        EXPECT_EQ(20, sound_of(s)->get_sound_id());
        EXPECT_TRUE(sound_of(s)->owns_sound());
        // A refused load keeps the earlier sound, so id 20 stays in place and is not deleted yet.
        handler.refuse_loads = true;
        call(s, "loadSound", { as_value("/abs/b.mp3"), as_value(true) });
        EXPECT_EQ(20, sound_of(s)->get_sound_id());
        handler.refuse_loads = false;
        // The new sound is loaded before the old one is released, hence "load pack/c.mp3" comes
        // before "delete 20". Relative names get the "pack/" prefix, while "/abs/b.mp3" is used as
        // given.
        call(s, "loadSound", { as_value("c.mp3"), as_value(true) });
        EXPECT_EQ(21, sound_of(s)->get_sound_id());
        // Attaching a sample also releases the owned sound, here 21, and ends the ownership.
        call(s, "attachSound", { as_value("boing") });
        EXPECT_FALSE(sound_of(s)->owns_sound());
        // Going, a Sound releases only an id it owns: the sample's stays.
        const as_value owner = sound();
        call(owner, "loadSound", { as_value("d.mp3"), as_value(true) });
    }
    // Sweeping before the comparison makes sure both Sounds are gone. The first holds the movie's
    // sample and adds no call; the second owns 22 and deletes it.
    sweep();
    EXPECT_EQ((std::vector<std::string>{ "load pack/a.mp3", "load /abs/b.mp3", "load pack/c.mp3", "delete 20",
                                         "delete 21", "load pack/d.mp3", "delete 22" }),
              handler.calls);
}

TEST_F(SoundTest, NativesWithAnotherThisDoNothing)
{
    testsupport::RecordingSoundHandler handler;
    const as_value s = sound();
    call(s, "attachSound", { as_value("boing") });
    const as_value other(make_object());
    // The natives are looked up on the Sound but run with a plain object as this. Two arguments
    // are passed, so none of them can stop merely for want of one.
    for (const char* method : { "start", "stop", "setVolume", "loadSound", "attachSound" })
        EXPECT_TRUE(call(s, method, { as_value("boing"), as_value(50) }, &other).is_undefined()) << method;
    EXPECT_TRUE(handler.calls.empty());
    // The Sound the methods came from must be untouched as well.
    EXPECT_EQ(SOUND_ID, sound_of(s)->get_sound_id());
}

} // namespace
