// The overlay demo's player service: the canned account as the overlay's own
// client components read it, and the tool that serves it, which writes the
// bundle configuration, answers on the port it prints and stops on SIGTERM.

#include "Online/TavrixMessage.h"
#include "Online/TavrixWebComponent.h"
#include "online/TavrixProtocol.h"
#include "support/ClientCopies.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "support/ChildProcess.h"
#include "support/DemoAccount.h"
#include "support/OrvixServiceSetup.h"
#include "support/RecordingOrvixObserver.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedPlayerService.h"
#include "support/SocketPump.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The limit of each single wait on the tool, not of a whole test.
constexpr auto kToolLimit = std::chrono::seconds(10);

using Lines = std::vector<std::string>;

// Each list the overlay's screens fetch, as the components read it from the
// service on that port, one line per entry (a player's message title stays
// in Base64 until a screen shows it).
Lines ReadAccount(int port)
{
    testsupport::ScratchFolder bundle;
    testsupport::OpenOrvixService(port, bundle);
    testsupport::RecordingOrvixObserver observer;
    orvix::TavrixUserFriend friends;
    orvix::TavrixMessage messages;
    orvix::TavrixUser user;
    Lines lines;
    // The observer and the user id are set before the request goes out. Update is then called
    // until the component is enabled again; reading the getters earlier would miss the answer.
    const auto fetch = [&](auto& component, auto send) {
        component.RegisterObserver(&observer);
        component.SetUID("42");
        send();
        EXPECT_TRUE(testsupport::PumpWhile([&] { return component.IsEnabled(); }, [&] { component.Update(); }));
    };
    fetch(friends, [&] { friends.sendGetUserFriends(0, 0); });
    for (int i = 0; i < friends.GetFriendsCount(); ++i)
        lines.push_back(std::string("friend ") + friends.GetName(i) + " " + std::to_string(friends.GetState(i)));
    fetch(messages, [&] { messages.SendGetMessageHeader(-1, 0, 0, 0); });
    for (int i = 0; i < messages.getMsgListCount(); ++i)
        lines.push_back(std::string("message ") + messages.getMsgSender(i) + " " + messages.getMsgTitle(i));
    fetch(user, [&] { user.sendGetUserGameList(nullptr, 0, 0); });
    for (int i = 0; i < user.getNumberUserGameList(); ++i)
        lines.push_back(std::string("game ") + user.getUserGameName(i) + " " +
                        std::to_string(user.getUserGameTrophy(i)));
    // The same component serves four more requests from here on, so what each one brings is read
    // before the next is sent.
    fetch(user, [&] { user.sendGetAttention(); });
    lines.push_back(std::string("attention ") + user.getAttention());
    fetch(user, [&] { user.sendGetGameTrophyList(1); });
    // The trophies are taken from the observer's newest event rather than from a getter, so this
    // has to come before the icon's fetch adds its own event.
    lines.push_back(observer.events.back());
    fetch(user, [&] { user.sendGetGameIcon(1); });
    // Either pointer may be null, which becomes "(none)" in the line, so a missing icon shows up
    // as a difference from the expected account.
    const char* icon = user.getGameIcon().data.Get();
    const char* value = user.getGameIcon().value.Get();
    // A PNG file's signature in Base64.
    lines.push_back(std::string("icon ") + (icon ? std::string(icon).substr(0, 11) : "(none)") + " " +
                    (value ? value : "(none)"));
    testsupport::CloseOrvixService();
    return lines;
}

// What ReadAccount must return, in the order of its fetches. The service inside the test and the
// separate tool are both held to this one list, so a change to the canned account is made here
// once for both.
const Lines kAccount = {
    "friend bob 2",
    "friend carol 1",
    "message bob U2thdGUgbGF0ZXI/",
    "message service Welcome",
    "game Skate 60",
    "game Surf 30",
    "game Snow 20",
    "game Bmx 10",
    "game Kart 0",
    "attention Skate Online never asks for your password in a message.",
    "success 86 1^First push^Roll a metre^10^x|2^Kickflip^Land a kickflip^20^y|3^Grinder^Grind a rail^30^z",
    "icon iVBORw0KGgo 7",
};

TEST(DemoService, TheCannedAccountReadsAsTheOverlayReadsIt)
{
    testsupport::ScriptedPlayerService service;
    // Without a listening socket there is no port to dial, and each fetch below would fail for
    // that reason alone.
    ASSERT_TRUE(service.isListening());
    testsupport::ServeDemoAccount(service);
    EXPECT_EQ(ReadAccount(service.port()), kAccount);
}

// Every request the overlay's screens send, and the game's configuration
// and video-site requests, is answered with a success.
TEST(DemoService, EveryRequestOfTheScreensSucceeds)
{
    testsupport::ScriptedPlayerService service;
    testsupport::ServeDemoAccount(service);
    testsupport::ScratchFolder bundle;
    testsupport::OpenOrvixService(service.port(), bundle);
    testsupport::RecordingOrvixObserver observer;
    orvixtest::Probe<orvix::TavrixWebComponent> component;
    component.RegisterObserver(&observer);
    component.SetUID("42");
    const int screensAsk[] = {
        TAVRIX_FN_SERVER_CONFIG,      TAVRIX_FN_VIDEO_AVAILABLE,
        TAVRIX_FN_REGISTER,           TAVRIX_FN_LOGIN,
        TAVRIX_FN_KEEP_ALIVE,         TAVRIX_FN_LOGOUT,
        TAVRIX_FN_RETRIEVE_PASSWORD,  TAVRIX_FN_ASK_FRIEND,
        TAVRIX_FN_REMOVE_FRIEND,      TAVRIX_FN_LIST_FRIENDS,
        TAVRIX_FN_ANSWER_FRIEND,      TAVRIX_FN_LIST_USER_GAMES,
        TAVRIX_FN_GET_REPUTATION,     TAVRIX_FN_RATE_USER,
        TAVRIX_FN_COUNT_FRIENDS,      TAVRIX_FN_COUNT_MESSAGES,
        TAVRIX_FN_LIST_MESSAGES,      TAVRIX_FN_READ_MESSAGE,
        TAVRIX_FN_SEND_MESSAGE,       TAVRIX_FN_DELETE_MESSAGE,
        TAVRIX_FN_GET_USER_INFO,      TAVRIX_FN_UPDATE_USER_INFO,
        TAVRIX_FN_GET_TROPHY_ICON,    TAVRIX_FN_AWARD_TROPHIES,
        TAVRIX_FN_LIST_GAME_TROPHIES, TAVRIX_FN_LIST_USER_TROPHIES,
        TAVRIX_FN_GET_ADVERTISING,    TAVRIX_FN_GET_GAME_ICON,
        TAVRIX_FN_LIST_SENT_MESSAGES, TAVRIX_FN_DELETE_SENT_MESSAGE,
        TAVRIX_FN_GET_CONDITIONS,     TAVRIX_FN_GET_ATTENTION,
        TAVRIX_FN_DOWNLOAD_AVATAR,    TAVRIX_FN_CHANGE_NAME,
        TAVRIX_FN_CHANGE_PASSWORD,    TAVRIX_FN_GET_PHOTO,
        TAVRIX_FN_UPLOAD_PHOTO,       TAVRIX_FN_READ_SENT_MESSAGE,
        TAVRIX_FN_DELETE_AVATAR,      TAVRIX_FN_LIST_AVATARS,
    };
    // One component sends all the requests in turn, so each has to finish before the next one
    // starts.
    for (int id : screensAsk) {
        // Emptied for each request, so that exactly one event must come from this id and an answer
        // to an earlier one cannot pass for it.
        observer.events.clear();
        component.Send(id);
        EXPECT_TRUE(testsupport::PumpWhile([&] { return component.IsEnabled(); }, [&] { component.Update(); }));
        ASSERT_EQ(observer.events.size(), 1u) << id;
        // Searching backwards from position 0 matches at the start of the line or not at all,
        // which makes this a test for a prefix.
        EXPECT_EQ(observer.events[0].rfind("success " + std::to_string(id), 0), 0u) << observer.events[0];
    }
    testsupport::CloseOrvixService();
}

TEST(DemoService, TheToolServesTheAccountOnThePortItPrintsUntilTerminated)
{
    // The tool writes its configuration into one folder and its output is caught in the other, so
    // neither disturbs the other.
    testsupport::ScratchFolder bundle;
    testsupport::ScratchFolder scratch;
    const std::string printed = scratch.file("printed");
    testsupport::ChildProcess tool;
    ASSERT_TRUE(tool.Start({ OVQ_DEMO_SERVICE, bundle.path() }, printed)) << std::strerror(errno);
    int port = 0;
    const bool started =
        tool.WaitForText(
            printed,
            [&](const std::string& text) {
                // The file can be read while the tool is still writing it. Waiting for the newline
                // keeps a half-written "port 80" of "port 8080" from being taken for the whole
                // number.
                return text.find('\n') != std::string::npos && std::sscanf(text.c_str(), "port %d", &port) == 1;
            },
            kToolLimit) == testsupport::ChildProcess::Wait::Reached;

    // A failed start does not end the test here: the tool is still stopped and its status checked
    // below. Port 0 is just never dialled.
    EXPECT_TRUE(started) << scratch.read("printed");
    EXPECT_NE(bundle.read("oconf.bar").find("ChatServer: 127.0.0.1"), std::string::npos) << bundle.read("oconf.bar");
    if (started) {
        EXPECT_EQ(ReadAccount(port), kAccount);
    }
    // A status of 0 means that the tool handled the signal and left by itself. Its output is read
    // after this, when no more can be added.
    EXPECT_EQ(tool.Stop(kToolLimit), 0);
    const std::string output = scratch.read("printed");
    // The first line, with the port, is cut off. The rest is one line for each fetch of
    // ReadAccount, in order: friends, messages, games, attention, trophies and icon. A request too
    // many or sent twice fails here.
    EXPECT_EQ(output.substr(output.find('\n') + 1),
              "request 61\nrequest 75\nrequest 63\nrequest 99\nrequest 86\nrequest 90\n");
}

TEST(DemoService, TheToolNeedsABundleFolderItCanWriteIn)
{
    testsupport::ScratchFolder folder;
    // The parent folder does not exist either, so opening a file in it fails.
    const std::string missing = folder.file("missing/bundle");
    // The first case gives no folder at all, the second one that is not there; the argument count
    // in the messages, 1 or 2, tells them apart.
    for (const std::vector<std::string>& args :
         { std::vector<std::string>{ OVQ_DEMO_SERVICE }, { OVQ_DEMO_SERVICE, missing } }) {
        testsupport::ChildProcess tool;
        ASSERT_TRUE(tool.Start(args, folder.file("printed"))) << std::strerror(errno);
        const int status = tool.WaitForExit(kToolLimit);
        EXPECT_NE(status, 0) << args.size();
        // A process's own exit status lies between 0 and 255, so -1 is none, yet it would pass the
        // check above.
        EXPECT_NE(status, -1) << args.size();
    }
}

// The upload's delay and the held uploads' count are whole numbers within
// their bounds: the tool starts with them at their bounds, and stops at once
// on anything else, writing nothing.
TEST(DemoService, TheToolTakesTheNumbersWithinTheirBounds)
{
    // The first case leaves the second number out, which shows that it is optional; the other has
    // both at their upper bounds.
    for (const std::vector<std::string>& extra : { std::vector<std::string>{ "0" }, { "600000", "1000" } }) {
        testsupport::ScratchFolder folder;
        std::vector<std::string> args = { OVQ_DEMO_SERVICE, folder.path() };
        args.insert(args.end(), extra.begin(), extra.end());
        testsupport::ChildProcess tool;
        ASSERT_TRUE(tool.Start(args, folder.file("printed"))) << std::strerror(errno);
        // The start of the line is enough here, since the port is not used.
        EXPECT_EQ(tool.WaitForText(
                      folder.file("printed"), [](const std::string& text) { return text.rfind("port ", 0) == 0; },
                      kToolLimit),
                  testsupport::ChildProcess::Wait::Reached)
            << extra.front() << ": " << folder.read("printed");
        // The longest delay, 600000, must not hold up the stop: the limit is the same for both
        // cases.
        EXPECT_EQ(tool.Stop(kToolLimit), 0) << extra.front();
    }
}

TEST(DemoService, TheToolRefusesNumbersItCannotTake)
{
    // The first row spoils the first number: empty, with a unit, negative, one above the bound,
    // and too large for 64 bits. The second row keeps a good 3000 in front, so that the refusal is
    // due to the second number, or in the last case to a third argument after two good ones.
    const std::vector<std::vector<std::string>> numbers = {
        { "" },         { "3s" },          { "-1" },         { "600001" },       { "99999999999999999999" },
        { "3000", "" }, { "3000", "one" }, { "3000", "-1" }, { "3000", "1001" }, { "3000", "1", "2" },
    };
    for (const std::vector<std::string>& extra : numbers) {
        testsupport::ScratchFolder folder;
        std::vector<std::string> args = { OVQ_DEMO_SERVICE, folder.path() };
        args.insert(args.end(), extra.begin(), extra.end());
        testsupport::ChildProcess tool;
        ASSERT_TRUE(tool.Start(args, folder.file("printed"))) << std::strerror(errno);
        // The exact status 2 sets a refused command line apart from other failures, such as a
        // crash.
        EXPECT_EQ(tool.WaitForExit(kToolLimit), 2) << extra.front() << " " << extra.back();
        EXPECT_NE(folder.read("printed").find("usage: ovq_demo_service"), std::string::npos) << extra.front();
        // The folder is new for each case, so the file could only come from this start. Its
        // absence shows that the numbers are checked before the configuration is written.
        EXPECT_FALSE(std::filesystem::exists(folder.file("oconf.bar"))) << extra.front();
    }
}

} // namespace
