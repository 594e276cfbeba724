// Every screen of the social overlay that the demo account reaches,
// compared whole with its reference picture (tests/e2e/pictures,
// PictureCheck): pictures.script runs once for the suite against the chat
// server and the scripted service with alice's account, as the overlay's
// run does (without bob on the chat, whose joins come at no fixed frame),
// and each case compares one of its shots.
//
// Not shot: the registration and forgotten-password pages (a registration
// logs a new player in, which the demo's account cannot answer for), the
// disconnect page (the chat server would have to drop her) and the chat
// invitation pop-up (bob would have to invite her at a fixed frame). The
// conditions are shot at the first login of carol, whose acceptance this
// phone has not kept.

#include "DemoServers.h"
#include "support/ProgramRun.h"

#include <memory>

namespace {

using e2e::Shot;

const Shot kShots[] = {
    { "overlay-notice", "the home screen under the new-message notice" },
    { "overlay-home", "alice's home screen" },
    { "overlay-friends", "her friends" },
    { "overlay-friend", "bob's page" },
    { "overlay-chat", "the chat with bob" },
    { "overlay-chat-entry", "the chat's text entry" },
    { "overlay-chat-sent", "the chat with her message" },
    { "overlay-messages", "her messages" },
    { "overlay-message", "bob's message, the service's notice under it" },
    { "overlay-profile", "her profile" },
    { "overlay-avatars", "her avatars" },
    { "overlay-photo", "a photo picked from the phone's library, offered as her avatar" },
    { "overlay-trophy-bind", "the question to bind the trophies to her account" },
    { "overlay-trophies", "her trophies" },
    { "overlay-login", "the login page after she logged out" },
    { "overlay-login-entry", "the login's text entry" },
    { "overlay-terms", "the terms of use at carol's first login" },
};

class OverlayPictures : public e2e::ProgramRun, public ::testing::WithParamInterface<Shot>
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_stage = std::make_unique<Stage>();
        overlay_e2e::CopyThePackWithAliceRemembered(s_stage->folder, Pack());
        const ::testing::AssertionResult started =
            overlay_e2e::StartTheServers(s_stage->chat, s_stage->service, s_stage->folder);
        if (!started) {
            s_run.output = started.message();
            ADD_FAILURE() << "the servers did not start: " << started.message();
            return;
        }
        s_run = runIn(s_stage->folder, E2E_DIR "/pictures.script", "C", View::Headless, s_stage->folder.file("data"),
                      overlay_e2e::ServerOptions(s_stage->chat, s_stage->service) + " --photos '" +
                          s_stage->folder.file("data/photos") + "'");
        if (s_run.status != 0)
            ADD_FAILURE() << "pictures.script failed:\n" << s_run.output;
    }
    static void TearDownTestSuite()
    {
        s_stage.reset();
        ProgramRun::TearDownTestSuite();
    }

    struct Stage
    {
        testsupport::ScratchFolder folder;
        testsupport::XmppTestServer chat;
        testsupport::ScriptedPlayerService service;
    };
    inline static std::unique_ptr<Stage> s_stage;
    inline static sample::Run s_run;
};

TEST_P(OverlayPictures, MatchesItsReference)
{
    ASSERT_EQ(s_run.status, 0) << "pictures.script failed (its output above)";
    EXPECT_TRUE(shotMatches(s_stage->folder, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Demo, OverlayPictures, ::testing::ValuesIn(kShots), e2e::ShotCase);

} // namespace
