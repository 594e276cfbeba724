// Input scripts: the commands each line makes, the bad lines refused by
// number, and the player stepping through them frame by frame against a
// recording game: waits, states, shown clips, overlay screens, taps held for
// two fixed steps or two overlay frames, fingers, keys, a gamepad, typing,
// shots, skater reports and every run-time failure.

#include "InputScript.h"
#include "InputScriptPlayer.h"

#include "platform/window/VirtualGamepad.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = InputScript::Kind;
using Status = InputScriptPlayer::Status;

// Feeds script text to the parser and plays parsed scripts against a fake game. The parse tests
// read back the commands, or the error and the empty list a refusal leaves. The play tests use a
// fixture whose play() parses a text and builds a player, and whose frame() moves the fixed step
// count and a fake clock on before giving the player its turn. Between frames a test sets the fake
// game's fields, which the player reads through the Game interface, and what the player does comes
// back as strings in the game's log. Time comes from the fixture's seconds, so a sixty-second wait
// costs no real time.
TEST(InputScript, EachCommandLineMakesItsCommand)
{
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# a ride\n"
                             "wait 3\n"
                             "\n"
                             "  wait-state GSMainMenu   # the menu\n"
                             "wait-movie\n"
                             "wait-clip mc_dialog\n"
                             "tap-clip btn_play\n"
                             "down 1 95 235.5\n"
                             "move 1 95 195\n"
                             "up 1\n"
                             "key 65 down\n"
                             "key 65 up\n"
                             "shot out/title.png\n"
                             "report-skater\n"
                             "report-sound\n"
                             "pad start down\n"
                             "pad-stick -0.5 1\n"
                             "wait-skater-clip cell_idle\n"
                             "wait-skater grind\n",
                             error))
        << error;
    const std::vector<InputScript::Command>& c = script.commands();
    // 19 lines of text less one comment and one blank line. This is an ASSERT because the checks
    // below index into the list.
    ASSERT_EQ(c.size(), 17u);
    const Kind kinds[] = { Kind::Wait,           Kind::WaitState,    Kind::WaitMovie,   Kind::WaitClip, Kind::TapClip,
                           Kind::Down,           Kind::Move,         Kind::Up,          Kind::Key,      Kind::Key,
                           Kind::Shot,           Kind::ReportSkater, Kind::ReportSound, Kind::Pad,      Kind::PadStick,
                           Kind::WaitSkaterClip, Kind::WaitSkater };
    for (size_t i = 0; i < c.size(); ++i)
        EXPECT_EQ(c[i].kind, kinds[i]) << i;
    // One number field serves several kinds: frames for a wait, the finger for a touch, the key
    // code for a key, the button for a pad.
    EXPECT_EQ(c[0].number, 3);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].text, "GSMainMenu");
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[3].text, "mc_dialog");
    EXPECT_EQ(c[4].text, "btn_play");
    EXPECT_EQ(c[5].number, 1);
    EXPECT_FLOAT_EQ(c[5].x, 95.0f);
    EXPECT_FLOAT_EQ(c[5].y, 235.5f);
    EXPECT_EQ(c[8].number, 65);
    EXPECT_TRUE(c[8].pressed);
    EXPECT_FALSE(c[9].pressed);
    EXPECT_EQ(c[10].text, "out/title.png");
    // The expected number is asked of VirtualGamepad by name, so the test holds to the gamepad's
    // own numbering. The -1 is no button, in case the lookup leaves it alone.
    int start = -1;
    ASSERT_TRUE(platform::VirtualGamepad::buttonNamed("start", start));
    EXPECT_EQ(c[13].number, start);
    EXPECT_TRUE(c[13].pressed);
    EXPECT_FLOAT_EQ(c[14].x, -0.5f);
    EXPECT_FLOAT_EQ(c[14].y, 1.0f);
    EXPECT_EQ(c[15].text, "cell_idle");
    EXPECT_EQ(c[16].text, "grind");
}

TEST(InputScript, OverlayCommandsTakeAStateAPointAnItemOrTheRestOfTheLine)
{
    InputScript script;
    std::string error;
    // The argument count picks the kind of tap: two make a point, one makes an item, and 0 is a
    // valid item. Texts are put together from their words, so "  hello   bob  # said" becomes
    // "hello bob", with single spaces and no comment.
    ASSERT_TRUE(script.parse("wait-overlay 6\nwait-overlay-closed\ntap-overlay 360.5 131\n"
                             "type  hello   bob  # said\ntap-overlay 1029  # friends\ntap-overlay 0\n"
                             "wait-overlay-chat bob  has joined  # his notice\n",
                             error))
        << error;
    const std::vector<InputScript::Command>& c = script.commands();
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].kind, Kind::WaitOverlay);
    EXPECT_EQ(c[0].number, 6);
    EXPECT_EQ(c[1].kind, Kind::WaitOverlayClosed);
    EXPECT_EQ(c[2].kind, Kind::TapOverlay);
    EXPECT_FLOAT_EQ(c[2].x, 360.5f);
    EXPECT_FLOAT_EQ(c[2].y, 131.0f);
    EXPECT_EQ(c[3].kind, Kind::Type);
    EXPECT_EQ(c[3].text, "hello bob");
    for (size_t i : { 4, 5 })
        EXPECT_EQ(c[i].kind, Kind::TapOverlayItem) << i;
    EXPECT_EQ(c[4].number, 1029);
    EXPECT_EQ(c[5].number, 0);
    EXPECT_EQ(c[6].kind, Kind::WaitOverlayChat);
    EXPECT_EQ(c[6].text, "bob has joined");
}

TEST(InputScript, CatalogueCommandsWaitOrTakeAPointOfTheUprightScreen)
{
    InputScript script;
    std::string error;
    // A y of 470 is accepted because this point lies on the upright screen, 320 wide and 480 high.
    // On the 480 x 320 screen of tap-overlay it would be refused.
    ASSERT_TRUE(script.parse("wait-catalogue\ntap-catalogue 300.5 470  # a tab\nwait-catalogue-closed\n", error))
        << error;
    const std::vector<InputScript::Command>& c = script.commands();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].kind, Kind::WaitCatalogue);
    EXPECT_EQ(c[1].kind, Kind::TapCatalogue);
    EXPECT_FLOAT_EQ(c[1].x, 300.5f);
    EXPECT_FLOAT_EQ(c[1].y, 470.0f);
    EXPECT_EQ(c[2].kind, Kind::WaitCatalogueClosed);
}

TEST(InputScript, ABadLineIsNamedAndNothingIsKept)
{
    // The cases sit at the edges of each rule: one past a range (finger 10, state 100, item
    // 65536), a number too long for 64 bits, trailing letters as in "2x", and wrong case as in
    // "Air". The nan rows matter because every ordered comparison with nan is false, so a test for
    // "below 0 or above 480" alone would let it through.
    const struct
    {
        const char* line;
        // A piece of the message, looked for anywhere in it, so a row can give just the part that
        // matters.
        const char* says;
    } cases[] = {
        { "jump 3", "unknown command \"jump\"" },
        { "wait", "takes 1 argument" },
        { "wait 0", "frames must be a whole number from 1" },
        { "wait 2x", "not \"2x\"" },
        { "wait 99999999999999999999", "frames must be" },
        { "wait-state", "takes 1 argument" },
        { "wait-movie now", "takes 0 arguments" },
        { "wait-clip", "takes 1 argument" },
        { "wait-clip mc_a mc_b", "takes 1 argument" },
        { "tap-clip a b", "takes 1 argument" },
        { "down 1 10", "takes 3 arguments" },
        { "down 10 1 1", "finger must be a whole number from 0 to 9" },
        { "down -1 1 1", "finger must be" },
        { "down 1 481 10", "not on the 480 x 320 screen" },
        { "move 1 10 -1", "not on the 480 x 320 screen" },
        { "move 1 nan 5", "not on the 480 x 320 screen" },
        { "move 1 inf 5", "not on the 480 x 320 screen" },
        { "up", "takes 1 argument" },
        { "key 65", "takes 2 arguments" },
        { "key 65 pressed", "goes \"down\" or \"up\"" },
        { "key 70000 up", "key code must be" },
        { "report-skater now", "takes 0 arguments" },
        { "wait-skater-clip", "takes 1 argument" },
        { "wait-skater-clip cell_idle now", "takes 1 argument" },
        { "wait-skater", "takes 1 argument" },
        { "wait-skater air now", "takes 1 argument" },
        { "wait-skater flying", "a skater's state is ground, air, grind or bail, not \"flying\"" },
        { "wait-skater Air", "a skater's state is" },
        { "report-sound 1", "takes 0 arguments" },
        { "wait-overlay", "takes 1 argument" },
        { "wait-overlay menu", "overlay state must be a whole number from 0 to 99" },
        { "wait-overlay 100", "overlay state must be" },
        { "wait-overlay-closed 3", "takes 0 arguments" },
        { "wait-overlay-chat # nothing", "takes a text" },
        { "tap-overlay", "takes an item or a point" },
        { "tap-overlay 1 2 3", "takes an item or a point" },
        { "tap-overlay 10 321", "not on the 480 x 320 screen" },
        { "tap-overlay friends", "overlay item must be a whole number from 0 to 65535" },
        { "tap-overlay -1", "overlay item must be" },
        { "tap-overlay 65536", "overlay item must be" },
        { "tap-overlay 12.5", "overlay item must be" },
        { "wait-catalogue 6", "takes 0 arguments" },
        { "wait-catalogue-closed now", "takes 0 arguments" },
        { "tap-catalogue 10", "takes 2 arguments" },
        { "tap-catalogue 321 10", "not on the 320 x 480 screen" },
        { "tap-catalogue 10 481", "not on the 320 x 480 screen" },
        { "type", "takes a text" },
        { "type # nothing", "takes a text" },
        { "pad a", "takes 2 arguments" },
        { "pad z down", "a gamepad has no button \"z\"" },
        { "pad A down", "a gamepad has no button \"A\"" },
        { "pad a held", "goes \"down\" or \"up\"" },
        { "pad-stick 0", "takes 2 arguments" },
        { "pad-stick 0 1.5", "a stick's push is from -1 to 1, not \"1.5\"" },
        { "pad-stick -1.01 0", "a stick's push is from -1 to 1" },
        { "pad-stick nan 0", "a stick's push is from -1 to 1" },
        { "pad-stick 0 up", "a stick's push is from -1 to 1" },
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse("wait 1\n# fine so far\n" + std::string(c.line) + "\nwait 1\n", error)) << c.line;
        // rfind with a start position of 0 can match only at the beginning, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << c.line << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << ": " << error;
        EXPECT_TRUE(script.commands().empty()) << c.line;
    }
}

TEST(InputScript, LoadsAFileAndSaysWhenItCannot)
{
    testsupport::ScratchFolder folder;
    // Windows line ends: if the \r stayed on the word, "2\r" would be no whole number and
    // "report-skater\r" no known command.
    folder.write("ok.script", "wait 2\r\nreport-skater\r\n");
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.load(folder.file("ok.script"), error)) << error;
    EXPECT_EQ(script.commands().size(), 2u);
    for (const char* unreadable : { "missing.script", "" }) {
        EXPECT_FALSE(script.load(folder.file(unreadable), error)) << unreadable;
        EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    }
    // The limit exactly, then a byte more.
    folder.write("long.script", std::string(InputScript::MAX_BYTES - 8, '#') + "\nwait 1\n");
    // The tail "\nwait 1\n" is 8 bytes, so MAX_BYTES - 8 signs before it fill the limit exactly.
    // The signs form one long comment line, which leaves a single command. With MAX_BYTES - 7
    // signs the file is one byte over.
    ASSERT_TRUE(script.load(folder.file("long.script"), error)) << error;
    EXPECT_EQ(script.commands().size(), 1u);
    folder.write("too_long.script", std::string(InputScript::MAX_BYTES - 7, '#') + "\nwait 1\n");
    EXPECT_FALSE(script.load(folder.file("too_long.script"), error));
    EXPECT_NE(error.find("larger than 1048576 bytes"), std::string::npos) << error;
    // The script still held the command of long.script, so this shows that a refused load also
    // clears what an earlier one left.
    EXPECT_TRUE(script.commands().empty());
}

// The game as a script sees it, recording what the script did.
class RecordingGame : public InputScriptPlayer::Game
{
public:
    std::string stateName() const override { return state; }
    bool stateReady() const override { return ready; }
    // The states the game knows, apart from the one on top. A wait for a name outside this list
    // fails at once with "the game has no state", while a known one is waited for up to the
    // limits.
    bool hasState(const std::string& name) const override
    {
        return name == "GSSplash" || name == "GSMainMenu" || name == "GS3DStuff";
    }
    bool moviePlaying() const override { return movie; }
    // Gives a centre for btn_play whether or not clipShown() says it is shown. The two answers
    // together let the player tell a hidden clip from one the movie does not have.
    bool clipCentre(const std::string& name, float& x, float& y) const override
    {
        if (name != "btn_play")
            return false;
        x = 40;
        y = 55;
        return true;
    }
    bool clipShown(const std::string& name) const override { return name == shownClip; }
    // The phase is logged as its number; in the expected logs 0 is a finger going down, 1 a move
    // and 3 a lift. Coordinates lose their fraction here, so the played scripts use whole ones.
    void touch(platform::TouchPhase phase, int finger, float x, float y) override
    {
        log.push_back("touch " + std::to_string(int(phase)) + " " + std::to_string(finger) + " " +
                      std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void key(unsigned code, bool pressed) override
    {
        log.push_back("key " + std::to_string(code) + (pressed ? " down" : " up"));
    }
    // The error is filled in even when the call succeeds, here and in the other calls that can
    // fail. A player that judged by the text instead of the returned value would stop in the tests
    // where everything works.
    bool padButton(int button, bool pressed, std::string& error) override
    {
        log.push_back("pad " + std::to_string(button) + (pressed ? " down" : " up"));
        error = "no gamepads are read";
        return gamepads;
    }
    bool padStick(float x, float y, std::string& error) override
    {
        // Tenths keep the fraction through the cast to int: a push of 0.5 and -1 is logged as "5
        // -10".
        log.push_back("pad-stick " + std::to_string(int(x * 10)) + " " + std::to_string(int(y * 10)));
        error = "no gamepads are read";
        return gamepads;
    }
    bool shot(const std::string& file, std::string& error) override
    {
        log.push_back("shot " + file);
        error = "the disk is full";
        return shotWorks;
    }
    bool reportSkater(std::string& error) override
    {
        log.push_back("report");
        error = "there is no skater";
        return skater;
    }
    // The name is set even when there is no skater, so the returned value alone says whether it
    // means anything.
    bool skaterClip(std::string& name) const override
    {
        name = clip;
        return skater;
    }
    bool skaterState(std::string& name) const override
    {
        name = skaterIs;
        return skater;
    }
    bool reportSound(std::string& error) override
    {
        log.push_back("sound");
        error = "there is no audio device";
        return audio;
    }
    // What a clip tap is timed by. It moves on only when the fixture's frame() is called, so a
    // test can also run the player with no step passing.
    long fixedSteps() const override { return steps; }
    // A negative state means that no overlay is open. Busy is passed on separately, since a screen
    // can be on top and still be waiting for an answer.
    bool overlayScreen(int& state, bool& busy) const override
    {
        state = overlay;
        busy = overlayBusy;
        return overlay >= 0;
    }
    // The whole line must match: "hello" does not end a wait for "hello bob".
    bool overlayChatShows(const std::string& text) const override { return text == chatLine; }
    // Item 1029 of the overlay's menu, while one is shown.
    bool overlayItemCentre(int id, float& x, float& y) const override
    {
        if (overlay < 0 || id != 1029)
            return false;
        // The same point as in the script "tap-overlay 360 131", so a tap on the item and a tap on
        // the point leave the same log.
        x = 360;
        y = 131;
        return true;
    }
    bool type(const std::string& text, std::string& error) override
    {
        log.push_back("type " + text);
        error = "no text control";
        return typing;
    }
    // Returns whether the catalogue is open, and settled says whether it is at rest: -1 is
    // neither, 0 is open but not settled, 1 is both.
    bool catalogueShown(bool& settled) const override
    {
        settled = catalogue == 1;
        return catalogue >= 0;
    }
    // As the landscape-left view turns a point.
    void screenPointOf(float portraitX, float portraitY, float& x, float& y) const override
    {
        // A quarter turn between the 320 x 480 and 480 x 320 screens: the upright point 224,455
        // becomes x = 455 and y = 320 - 224 = 96.
        x = portraitY;
        y = 320 - portraitX;
    }

    // Left empty, it is reported as "the top state is none" when a state wait runs out.
    std::string state;
    // The one clip the shown movie draws.
    std::string shownClip = "btn_play";
    // The clip the skater plays, and its state.
    std::string clip;
    std::string skaterIs = "ground";
    // The overlay's top screen; -1 for none.
    int overlay = -1;
    bool overlayBusy = false;
    // The one line the overlay's chat on top shows.
    std::string chatLine;
    // The catalogue: -1 none, 0 open, 1 open and at rest.
    int catalogue = -1;
    // This and the flags for gamepads, shots, the skater and audio start out true, so a test
    // clears only what it wants to fail. The calls are logged before they fail, so a refused
    // command still shows in the log.
    bool typing = true;
    bool gamepads = true;
    bool ready = false;
    bool movie = false;
    bool shotWorks = true;
    bool skater = true;
    bool audio = true;
    long steps = 0;
    // What the player did, in order. Questions such as stateName() or clipShown() leave no entry,
    // so an empty log means that the script has not acted yet.
    std::vector<std::string> log;
};

class InputScriptPlayerTest : public ::testing::Test
{
protected:
    // Can be called again within a test: the new player takes the place of the old one, but the
    // game and the clock keep their values. Cases that need a clean game assign a new
    // RecordingGame first.
    void play(const std::string& text, long stateFrameLimit = InputScriptPlayer::STATE_FRAME_LIMIT)
    {
        std::string error;
        // ASSERT leaves only this function, not the test that called it, which would go on with no
        // player or the previous one. The texts passed in must therefore parse.
        ASSERT_TRUE(script.parse(text, error)) << error;
        // The clock is read through this at the moment of the call, so adding to seconds between
        // frames is enough to move the player's time on.
        player = std::make_unique<InputScriptPlayer>(script, game, stateFrameLimit, [this] { return seconds; });
    }
    // One view frame of the game (one fixed step), then the script's turn.
    Status frame()
    {
        // Step and clock move before the player's turn, so it sees the time of the frame it is in.
        // Tests that call player->frame() directly skip both.
        ++game.steps;
        seconds += frameSeconds;
        return player->frame();
    }
    // Frames until the script stops running (at most 100); how many.
    int framesUntilStopped()
    {
        // Starts at 1 because the loop's condition has already run a frame by the time it is
        // tested. The frame that stops the script is counted: a script that ends on its first
        // frame gives 1.
        int frames = 1;
        while (frame() == Status::Running && frames < 100)
            ++frames;
        return frames;
    }

    // On a machine whose frames cost nothing, the wait in hand runs on
    // through 1,000 frames and 59.9 seconds, then fails at 60 with error.
    void expectFailsAtSixtySeconds(const std::string& script, const std::string& error)
    {
        // Failures of waits that count frames report 1001 of them: these 1000 and the two below
        // make 1002, less the frame in which the wait began, which is not counted.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(frame(), Status::Running) << script << "the frames alone do not end it";
        seconds += 59.9;
        EXPECT_EQ(frame(), Status::Running) << script;
        seconds += 0.1;
        EXPECT_EQ(frame(), Status::Failed) << script;
        EXPECT_EQ(player->error(), error);
    }

    InputScript script;
    RecordingGame game;
    // Not zero, so a player that took the clock's reading for the time waited would give up at
    // once. Waits have to measure from their own start.
    double seconds = 1000.0;
    // The real time a frame takes: none, as on a fast machine, unless a case
    // makes the machine slow.
    double frameSeconds = 0.0;
    // Null until play() is called.
    std::unique_ptr<InputScriptPlayer> player;
};

// A machine so slow that a frame takes a minute of the real clock: a game
// wait's seconds are spent at its first frame, and its frames decide.
constexpr double kSlowFrameSeconds = 60.0;

TEST_F(InputScriptPlayerTest, WaitsHoldTheScriptForTheirFramesAndOtherCommandsRunAtOnce)
{
    play("key 30 down\nwait 3\nkey 30 up\nshot a.png\nreport-skater\nreport-sound\npad b down\npad-stick 0.5 -1\n");
    // The key and the start of the wait share the first frame. "wait 3" then holds the script
    // through two more frames, and the fourth runs all that follows at once.
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_EQ(game.log, (std::vector<std::string>{ "key 30 down" }));
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_EQ(game.log.size(), 1u) << "three frames pass before the next command";
    EXPECT_EQ(frame(), Status::Finished);
    // Every call here filled in an error text and yet returned true, and the script still
    // finished.
    EXPECT_EQ(game.log,
              (std::vector<std::string>{ "key 30 down", "key 30 up", "shot a.png", "report", "sound", "pad 1 down",
                                         "pad-stick 5 -10" }));
    // A finished player can be asked again: it stays finished and does nothing more.
    EXPECT_EQ(frame(), Status::Finished);
}

TEST_F(InputScriptPlayerTest, AStateWaitEndsWhenTheStateIsThereAndReady)
{
    play("wait-state GSMainMenu\nkey 1 down\n");
    // Each half of the condition is tried alone: first a ready game in the wrong state, then the
    // right state not yet ready.
    game.state = "GSSplash";
    game.ready = true;
    EXPECT_EQ(frame(), Status::Running);
    game.state = "GSMainMenu";
    game.ready = false;
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_TRUE(game.log.empty());
    game.ready = true;
    EXPECT_EQ(frame(), Status::Finished);
    EXPECT_EQ(game.log, (std::vector<std::string>{ "key 1 down" }));
}

TEST_F(InputScriptPlayerTest, AStateThatNeverComesFailsAfterTheFrameLimit)
{
    frameSeconds = kSlowFrameSeconds;
    // Frame 1 starts the wait, frame 2 ends it and starts the state wait, and frames 3 to 7 use up
    // the limit of 5. At a minute a frame that is 5 x 60 = 300 seconds, the figure in the message.
    play("wait 1\nwait-state GS3DStuff\nkey 1 down\n", 5);
    game.state = "GSMainMenu";
    game.ready = true;
    EXPECT_EQ(framesUntilStopped(), 1 + 1 + 5) << "the wait, the frame the state wait starts, then the limit";
    EXPECT_EQ(player->status(), Status::Failed);
    EXPECT_EQ(player->error(),
              "line 2: the state GS3DStuff was not ready after 5 frames and 300 seconds (the top state is GSMainMenu)");
    EXPECT_TRUE(game.log.empty());
}

TEST_F(InputScriptPlayerTest, AMovieWaitHoldsWhileTheLogoMoviePlaysUpToTheFrameLimit)
{
    frameSeconds = kSlowFrameSeconds;
    play("wait-movie\nkey 1 down\nwait-movie\nkey 2 down\n", 3);
    game.movie = true;
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_TRUE(game.log.empty());
    game.movie = false;
    // One frame runs through four commands: the first wait ends, key 1 goes down, the second wait
    // is met as it starts, and key 2 goes down.
    EXPECT_EQ(frame(), Status::Finished) << "over: the script goes on, and a second wait waits for nothing";
    EXPECT_EQ(game.log, (std::vector<std::string>{ "key 1 down", "key 2 down" }));

    // The same game with a new player: what counts now is that the movie never ends. The three
    // frames after the starting one make the 180 seconds of the message.
    play("wait-movie\nkey 1 down\n", 3);
    game.movie = true;
    EXPECT_EQ(framesUntilStopped(), 1 + 3) << "the frame the wait starts, then the limit";
    EXPECT_EQ(player->status(), Status::Failed);
    EXPECT_EQ(player->error(), "line 1: the logo movie still played after 3 frames and 180 seconds");
}

TEST_F(InputScriptPlayerTest, AClipWaitHoldsUntilThatClipIsShownUpToTheFrameLimit)
{
    frameSeconds = kSlowFrameSeconds;
    play("wait-clip mc_dialog\nkey 1 down\nwait-clip mc_dialog\nkey 2 down\n", 3);
    game.shownClip = "mc_tutorial";
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_TRUE(game.log.empty()) << "another clip shown does not end the wait";
    game.shownClip = "mc_dialog";
    EXPECT_EQ(frame(), Status::Finished) << "shown: the script goes on, and a second wait for it waits for nothing";
    EXPECT_EQ(game.log, (std::vector<std::string>{ "key 1 down", "key 2 down" }));

    // Clears the log and the shown clip left by the first half. The fake movie has no clip
    // mc_unlocked at all, yet the wait runs to its limit, where tap-clip would refuse an unknown
    // clip at once.
    game = RecordingGame();
    play("wait 1\nwait-clip mc_unlocked\nkey 1 down\n", 3);
    EXPECT_EQ(framesUntilStopped(), 1 + 1 + 3) << "the wait, the frame the clip wait starts, then the limit";
    EXPECT_EQ(player->status(), Status::Failed);
    EXPECT_EQ(player->error(), "line 2: the clip mc_unlocked was not shown after 3 frames and 180 seconds");
    EXPECT_TRUE(game.log.empty());
}

TEST_F(InputScriptPlayerTest, ASkaterClipWaitHoldsUntilTheSkaterPlaysItUpToTheFrameLimit)
{
    frameSeconds = kSlowFrameSeconds;
    play("wait-skater-clip cell_idle\nkey 1 down\nwait-skater-clip cell_idle\nkey 2 down\n", 3);
    // This name ends in "cell_idle", so a wait that looked for part of a name would end too soon.
    // The names must be equal.
    game.clip = "cell_standing_idle_grab_skate_to_cell_idle";
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_TRUE(game.log.empty()) << "another clip does not end the wait";
    game.clip = "cell_idle";
    EXPECT_EQ(frame(), Status::Finished) << "played: the script goes on, and a second wait waits for nothing";
    EXPECT_EQ(game.log, (std::vector<std::string>{ "key 1 down", "key 2 down" }));

    const struct
    {
        bool skater;
        const char* clip;
        const char* error;
    } limits[] = {
        { true, "idle_ground__loop",
          "line 2: the skater did not play the clip cell_idle after 3 frames and 180 seconds (it plays "
          "idle_ground__loop)" },
        { true, "",
          "line 2: the skater did not play the clip cell_idle after 3 frames and 180 seconds (it plays none)" },
        { false, "",
          "line 2: the skater did not play the clip cell_idle after 3 frames and 180 seconds (there is no skater)" },
    };
    // The message ends with what the skater was doing instead, so the cases cover a skater playing
    // another clip and no skater at all.
    for (const auto& l : limits) {
        game = RecordingGame();
        game.skater = l.skater;
        game.clip = l.clip;
        play("wait 1\nwait-skater-clip cell_idle\nkey 1 down\n", 3);
        EXPECT_EQ(framesUntilStopped(), 1 + 1 + 3) << "the wait, the frame the clip wait starts, then the limit";
        EXPECT_EQ(player->status(), Status::Failed);
        EXPECT_EQ(player->error(), l.error);
        EXPECT_TRUE(game.log.empty());
    }
}

TEST_F(InputScriptPlayerTest, ASkaterStateWaitHoldsUntilTheSkaterIsInItUpToTheFrameLimit)
{
    frameSeconds = kSlowFrameSeconds;
    play("wait-skater air\nkey 1 down\nwait-skater ground\nkey 2 down\nwait-skater ground\nkey 3 down\n", 3);
    EXPECT_EQ(frame(), Status::Running);
    game.skaterIs = "grind";
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_TRUE(game.log.empty()) << "another state does not end the wait";
    game.skaterIs = "air";
    // In this frame the wait for air ends and key 1 goes down, then the wait for ground starts and
    // holds, as the skater is still in the air.
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_EQ(game.log, (std::vector<std::string>{ "key 1 down" }));
    game.skaterIs = "ground";
    EXPECT_EQ(frame(), Status::Finished) << "landed: the script goes on, and a second wait waits for nothing";
    EXPECT_EQ(game.log, (std::vector<std::string>{ "key 1 down", "key 2 down", "key 3 down" }));

    const struct
    {
        bool skater;
        const char* error;
    } limits[] = {
        { true, "line 2: the skater was not in grind after 3 frames and 180 seconds (it is in ground)" },
        { false, "line 2: the skater was not in grind after 3 frames and 180 seconds (there is no skater)" },
    };
    // The fake game gives "ground" as the state in both cases. Without a skater the message must
    // not quote it, because the call returned false.
    for (const auto& l : limits) {
        game = RecordingGame();
        game.skater = l.skater;
        play("wait 1\nwait-skater grind\nkey 1 down\n", 3);
        EXPECT_EQ(framesUntilStopped(), 1 + 1 + 3) << "the wait, the frame the state wait starts, then the limit";
        EXPECT_EQ(player->status(), Status::Failed);
        EXPECT_EQ(player->error(), l.error);
        EXPECT_TRUE(game.log.empty());
    }
}

// On a fast machine a frame costs next to nothing: a game wait's frames are
// spent long before a service behind its page could answer, so it waits out
// its seconds too.
TEST_F(InputScriptPlayerTest, AGameWaitOnAFastMachineGivesUpOnlyOnceItsSecondsAreUpToo)
{
    const struct
    {
        const char* script;
        const char* error;
    } cases[] = {
        { "wait-state GS3DStuff\n",
          "line 1: the state GS3DStuff was not ready after 1001 frames and 60 seconds (the top state is none)" },
        { "wait-movie\n", "line 1: the logo movie still played after 1001 frames and 60 seconds" },
        { "wait-clip mc_youtube_uploaded\n",
          "line 1: the clip mc_youtube_uploaded was not shown after 1001 frames and 60 seconds" },
        { "wait-skater-clip cell_idle\n",
          "line 1: the skater did not play the clip cell_idle after 1001 frames and 60 seconds (it plays none)" },
        { "wait-skater air\n", "line 1: the skater was not in air after 1001 frames and 60 seconds (it is in ground)" },
    };
    for (const auto& c : cases) {
        game = RecordingGame();
        // Gives the wait-movie case something to wait for; the movie has to be playing or that
        // wait would end at once.
        game.movie = true;
        // The limit of 3 frames is passed early in the thousand that follow, so from there on only
        // the clock keeps the wait going. Both limits must be reached before a game wait fails.
        play(c.script, 3);
        expectFailsAtSixtySeconds(c.script, c.error);
    }
}

TEST_F(InputScriptPlayerTest, ATapTouchesTheClipsCentreAndLiftsAfterTwoFixedSteps)
{
    // Finger 0 is already down, so the tap has to take finger 1. The "up 0" after it also shows
    // that the script waits until the tap has lifted.
    play("down 0 10 10\ntap-clip btn_play\nup 0\n");
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_EQ(game.log, (std::vector<std::string>{ "touch 0 0 10,10", "touch 0 1 40,55" }))
        << "the tap takes the first free finger";
    EXPECT_EQ(frame(), Status::Running) << "one step held";
    EXPECT_EQ(game.log.size(), 2u);
    // The touch was made at step 1 and this is step 3, so two steps have passed. The tap lifts and
    // "up 0" runs in the same frame.
    EXPECT_EQ(frame(), Status::Finished);
    EXPECT_EQ(game.log,
              (std::vector<std::string>{ "touch 0 0 10,10", "touch 0 1 40,55", "touch 3 1 40,55", "touch 3 0 10,10" }))
        << "each finger lifts where it last was";
}

TEST_F(InputScriptPlayerTest, FramesWithoutAStepHoldTheTapLonger)
{
    play("tap-clip btn_play\n");
    EXPECT_EQ(frame(), Status::Running);
    // The player is called directly, so the step count stays at 1 and the tap stays down. It lifts
    // only after the two calls of frame() below bring the count to 3.
    player->frame(); // a frame without a step, as in slow motion
    player->frame();
    EXPECT_EQ(game.log.size(), 1u);
    EXPECT_EQ(frame(), Status::Running);
    EXPECT_EQ(frame(), Status::Finished);
}

TEST_F(InputScriptPlayerTest, OverlayWaitsEndOnTheirScreenWhenItWaitsForNothingOnTheirChatLineAndOnTheClose)
{
    play("wait-overlay 3\nkey 1 down\nwait-overlay-chat hello bob\nkey 2 down\nwait-overlay-closed\nkey 1 up\n");
    // One row is one frame, with the number of log entries after it. Screen 4 is the wrong one and
    // screen 3 while busy does not count; screen 3 at rest lets key 1 through. The chat wait
    // refuses "hello" but takes "hello bob" even while busy, and the last wait holds until no
    // overlay is open.
    const struct
    {
        int overlay;
        bool busy;
        const char* chatLine;
        size_t logged;
    } frames[] = {
        { -1, false, "", 0 },     { 4, false, "", 0 },         { 3, true, "", 0 },  { 3, false, "", 1 },
        { 6, false, "hello", 1 }, { 6, true, "hello bob", 2 }, { 2, false, "", 2 }, { -1, false, "", 3 },
    };
    for (const auto& f : frames) {
        game.overlay = f.overlay;
        game.overlayBusy = f.busy;
        game.chatLine = f.chatLine;
        // The eight frames take 80 seconds, more than a single wait is given. The script still
        // finishes, since time is counted afresh for each wait: the longest, from the first row to
        // the fourth, takes 30.
        seconds += 10.0;
        frame();
        EXPECT_EQ(game.log.size(), f.logged) << f.overlay << (f.busy ? " busy " : " ") << f.chatLine;
    }
    EXPECT_EQ(player->status(), Status::Finished);
}

TEST_F(InputScriptPlayerTest, CatalogueWaitsEndAtRestAndOnTheClose)
{
    play("wait-catalogue\nkey 1 down\nwait-catalogue-closed\nkey 1 up\n");
    // Open but not settled (0) does not end the first wait. The second holds through both 0 and 1
    // and ends only at -1.
    const struct
    {
        int catalogue;
        size_t logged;
    } frames[] = { { -1, 0 }, { 0, 0 }, { 1, 1 }, { 0, 1 }, { 1, 1 }, { -1, 2 } };
    for (const auto& f : frames) {
        game.catalogue = f.catalogue;
        seconds += 10.0;
        frame();
        EXPECT_EQ(game.log.size(), f.logged) << f.catalogue;
    }
    EXPECT_EQ(player->status(), Status::Finished);
}

TEST_F(InputScriptPlayerTest, ACatalogueTapTouchesItsUprightPointTurnedAndLiftsAfterTwoViewFrames)
{
    play("tap-catalogue 224 455\nkey 1 down\n");
    game.catalogue = 1;
    // No fixed step passes in this test, so a tap timed by steps would stay down. This one counts
    // the player's own frames: touched in the first, held in the second, lifted in the third,
    // which also runs the key.
    EXPECT_EQ(player->frame(), Status::Running);
    EXPECT_EQ(game.log, (std::vector<std::string>{ "touch 0 0 455,96" }));
    EXPECT_EQ(player->frame(), Status::Running);
    EXPECT_EQ(player->frame(), Status::Finished);
    EXPECT_EQ(game.log, (std::vector<std::string>{ "touch 0 0 455,96", "touch 3 0 455,96", "key 1 down" }));
}

TEST_F(InputScriptPlayerTest, AnOverlayWaitFailsWhenItsSecondsAreUpWhateverTheFrames)
{
    // The messages name the seconds but no frames, unlike those of the game waits, and end with
    // what was open at the time. That includes a right screen that is still waiting for an answer.
    const struct
    {
        const char* script;
        int overlay;
        bool busy;
        const char* error;
        // Last and with a default, so the rows about the overlay can leave it out.
        int catalogue = -1;
    } cases[] = {
        { "wait-catalogue\n", -1, false,
          "line 1: the catalogue was not at rest on a cover page after 60 seconds (it is open)", 0 },
        { "wait-catalogue\n", -1, false,
          "line 1: the catalogue was not at rest on a cover page after 60 seconds (no catalogue is open)" },
        { "wait-catalogue-closed\n", -1, false, "line 1: the catalogue was still open after 60 seconds (it is open)",
          1 },
        { "wait-overlay 6\n", 2, false,
          "line 1: the overlay screen 6 was not shown after 60 seconds (the top screen is 2)" },
        { "wait-overlay 6\n", 6, true,
          "line 1: the overlay screen 6 was not shown after 60 seconds (the top screen is 6, waiting for an answer)" },
        { "wait 1\nwait-overlay 3\n", -1, false,
          "line 2: the overlay screen 3 was not shown after 60 seconds (no overlay is open)" },
        { "wait-overlay-closed\n", 3, false,
          "line 1: the overlay was still open after 60 seconds (the top screen is 3)" },
        { "wait-overlay-chat hello bob\n", 6, false,
          "line 1: the overlay's chat did not show the line \"hello bob\" after 60 seconds (the top screen is 6)" },
    };
    for (const auto& c : cases) {
        game.overlay = c.overlay;
        game.overlayBusy = c.busy;
        game.catalogue = c.catalogue;
        play(c.script);
        expectFailsAtSixtySeconds(c.script, c.error);
    }
}

TEST_F(InputScriptPlayerTest, AnOverlayTapLiftsAfterTwoViewFramesWithoutSteps)
{
    // A point, and an item tapped at its centre the same way.
    for (const char* tap : { "tap-overlay 360 131", "tap-overlay 1029" }) {
        game = RecordingGame();
        // Finger 0 is held so that the tap has to choose finger 1. The typing after it must wait
        // for the lift.
        play("down 0 1 1\n" + std::string(tap) + "\ntype hello bob\n");
        // Set before the first frame, because item 1029 has a centre only while an overlay is
        // open.
        game.overlay = 3;
        EXPECT_EQ(player->frame(), Status::Running) << tap;
        // Both ways of tapping must give this same log, as the item's centre is the point of the
        // other script.
        EXPECT_EQ(game.log, (std::vector<std::string>{ "touch 0 0 1,1", "touch 0 1 360,131" })) << tap;
        EXPECT_EQ(player->frame(), Status::Running) << tap;
        EXPECT_EQ(player->frame(), Status::Finished) << tap;
        EXPECT_EQ(
            game.log,
            (std::vector<std::string>{ "touch 0 0 1,1", "touch 0 1 360,131", "touch 3 1 360,131", "type hello bob" }))
            << tap;
    }
}

TEST_F(InputScriptPlayerTest, FingersMoveAndLiftOnlyWhileDown)
{
    play("down 2 100 200\nmove 2 120 180\nup 2\n");
    // Down, move and up hold nothing back, so all three run in one frame. The lift has no point of
    // its own and repeats the last one moved to, 120,180.
    EXPECT_EQ(frame(), Status::Finished);
    EXPECT_EQ(game.log, (std::vector<std::string>{ "touch 0 2 100,200", "touch 1 2 120,180", "touch 3 2 120,180" }));
}

TEST_F(InputScriptPlayerTest, RunTimeFailuresNameTheirLineAndStopTheScript)
{
    const struct
    {
        const char* script;
        const char* error;
        // The overlay's top screen; -1 for none.
        int overlay = -1;
        bool hidden = false; // the shown movie's btn_play is hidden
    } cases[] = {
        { "wait 1\nwait-state GSPlay\nkey 1 down\n", "line 2: the game has no state GSPlay" },
        { "wait 1\ntap-clip btn_nothing\nkey 1 down\n", "line 2: the shown movie has no clip btn_nothing" },
        { "wait 1\ntap-clip btn_play\nkey 1 down\n", "line 2: the clip btn_play is hidden", -1, true },
        { "down 1 5 5\ndown 1 6 6\nkey 1 down\n", "line 2: finger 1 is down already" },
        { "move 4 5 5\nkey 1 down\n", "line 1: finger 4 is not down" },
        { "up 4\nkey 1 down\n", "line 1: finger 4 is not down" },
        { "shot a.png\nkey 1 down\n", "line 1: the disk is full" },
        { "report-skater\nkey 1 down\n", "line 1: there is no skater" },
        { "report-sound\nkey 1 down\n", "line 1: there is no audio device" },
        { "wait 1\ntype hi\nkey 1 down\n", "line 2: no text control" },
        { "pad a down\nkey 1 down\n", "line 1: no gamepads are read" },
        { "wait 1\npad-stick 0 1\nkey 1 down\n", "line 2: no gamepads are read" },
        { "tap-overlay 1029\nkey 1 down\n", "line 1: the overlay's menu has no item 1029 (no overlay is open)" },
        { "tap-overlay 7\nkey 1 down\n", "line 1: the overlay's menu has no item 7 (the top screen is 3)", 3 },
        { "down 0 1 1\ndown 1 1 1\ndown 2 1 1\ndown 3 1 1\ndown 4 1 1\ndown 5 1 1\ndown 6 1 1\n"
          "down 7 1 1\ndown 8 1 1\ndown 9 1 1\ntap-clip btn_play\nkey 1 down\n",
          "line 11: every finger is down" },
    };
    for (const auto& c : cases) {
        game = RecordingGame();
        // All the calls that can fail are made to fail, and a script meets only the one it uses.
        // Touches still work, so the finger cases fail by the player's own rules.
        game.shotWorks = false;
        game.skater = false;
        game.audio = false;
        game.typing = false;
        game.gamepads = false;
        game.overlay = c.overlay;
        // With no clip shown, btn_play still has a centre but clipShown() says no, which is what
        // the player reports as hidden.
        if (c.hidden)
            game.shownClip.clear();
        play(c.script);
        Status status = Status::Running;
        // Three frames are enough: the scripts hold at most one "wait 1", so the failing command
        // runs by the second frame.
        for (int i = 0; i < 3 && status == Status::Running; ++i)
            status = frame();
        EXPECT_EQ(status, Status::Failed) << c.script;
        // Only the start is compared, so a message may go on after the text given in the table.
        EXPECT_EQ(player->error().rfind(c.error, 0), 0u) << c.script << ": " << player->error();
        // A key entry at the end would mean that the script went on past the failure. The empty
        // check comes first because back() on an empty vector is undefined.
        EXPECT_TRUE(game.log.empty() || game.log.back().rfind("key", 0) != 0) << c.script;
    }
}

} // namespace
