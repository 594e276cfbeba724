// The overlay's whole frame, one COrvix::Update (touch, pop-ups, the top
// screen's polls of the service and the chat, its drawing), on four screens
// a player keeps open: the main menu, the friends list (five friends with
// avatars), a chat room of 200 messages and the trophy carousel of five
// games. Alice is logged in through the whole chain against the scripted
// service serving the demo account, her chat connected to a Prosody of the
// benchmark's own. Each screen draws on llvmpipe (LP_NUM_THREADS=4, 320 x
// 480, glFinish after each frame) and on the recording 2D layer (the
// overlay's own CPU time, polls included).
//
// Must reach: the recording frame <= 0.5 ms here (about 15 ms on a phone some
// 30 times slower, inside its 16.7 ms frame); the llvmpipe frame <= 6 ms;
// no heap allocation in a steady frame of the menu or the friends list
// (`allocs_per_frame` of the recording runs).

#include "HeapCounter.h"
#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/OrvixState.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateChat.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateFriends.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateTrophy.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "packkit/OverlaySaveWriter.h"
#include "packkit/PngImageFile.h"
#include "support/DemoAccount.h"
#include "support/OverlayHarness.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using orvix::OrvixState;
using testsupport::OverlayHarness;

enum Screen
{
    MENU,
    FRIENDS,
    CHAT,
    TROPHIES
};

constexpr char kRoom[] = "1-alice@conference.test.localhost";

// Answer 61: five friends, each with an avatar the service sends (101).
std::string FiveFriends()
{
    const char* const names[] = { "bob", "carol", "dave", "erin", "frank" };
    std::string answer = "f|61|r|s|x|5|y";
    for (int i = 0; i < 5; ++i)
        answer +=
            std::string("|1^") + names[i] + "^FR^3,1,1^7^" + (i % 2 ? "1" : "2") + "^Skate^0^EN^av-" + names[i] + "^x";
    return answer;
}

OverlayHarness::Options Drawing(bool record)
{
    OverlayHarness::Options options;
    options.recordDrawing = record;
    return options;
}

// The overlay logged in as alice with one screen on top, settled: every
// answer and picture it asked for has arrived.
class OverlayOnScreen
{
public:
    OverlayOnScreen(Screen screen, bool record) : overlay(Drawing(record)), m_record(record)
    {
        setenv("LP_NUM_THREADS", "4", 0);
        std::ofstream(overlay.documents.file("profile.sav"), std::ios::binary)
            << Bytes(packkit::OverlaySaveWriter::profile(true, testsupport::kDemoUser, testsupport::kDemoPassword, 42));
        std::ofstream(overlay.documents.file("gctime_alice")) << "S1";
        testsupport::ServeDemoAccount(overlay.service);
        overlay.service.answer(61, FiveFriends());
        overlay.ChatServer();
        overlay.Open();
        ok = overlay.FramesUntil([&] { return overlay.State() == std::vector<int>{ 4, 3 }; });
        if (ok)
            Show(screen);
        Settle();
    }

    // One frame as the game view runs it; GL frames end when drawn.
    void Frame()
    {
        if (m_record)
            overlay.Recording().clear();
        overlay.Frame();
        if (!m_record)
            glFinish();
    }

    OverlayHarness overlay;
    bool ok = false;

private:
    static std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

    void Show(Screen screen)
    {
        orvix::COrvix& handler = overlay.overlay();
        switch (screen) {
        case MENU:
            break;
        case FRIENDS:
            OrvixState::m_gl_userFriend->sendGetUserFriends(0, 0);
            ok = overlay.FramesUntil([] { return OrvixState::m_gl_userFriend->GetFriendsCount() == 5; });
            handler.PushOrvixState(new orvix::OrvixStateFriends(&handler, nullptr));
            break;
        case CHAT: {
            auto* chat = new orvix::OrvixStateChat(&handler, OrvixState::m_gl_chat->CreateChatRoom("1-alice", "alice"));
            handler.PushOrvixState(chat);
            ok = overlay.FramesUntil(
                [&] { return chat->GetSubState() == orvix::OrvixStateChat::ChatView && chat->IsFriendListLoaded(); });
            for (int i = 0; i < 200; ++i) {
                const std::string body = "\\" + std::to_string(i % 8) + "\\message " + std::to_string(i) +
                    ": a kickflip over the rail at the park tonight?";
                chat->OnChatRoomMessage(kRoom, i % 3 ? "bob" : "alice", body.c_str());
            }
            break;
        }
        case TROPHIES:
            OrvixState::m_gl_user->sendGetUserGameList(nullptr, 0, 0);
            ok = overlay.FramesUntil([] { return OrvixState::m_gl_user->getNumberUserGameList() == 5; });
            handler.PushOrvixState(new orvix::OrvixStateTrophy(&handler));
            break;
        }
    }

    // Frames until the service has had no request for half a second (the
    // pictures and lists the screen asks for), at most 5 s.
    void Settle()
    {
        size_t seen = overlay.service.requestCount();
        auto quietSince = std::chrono::steady_clock::now();
        overlay.FramesUntil([&] {
            if (overlay.service.requestCount() != seen) {
                seen = overlay.service.requestCount();
                quietSince = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(500);
        });
        for (int i = 0; i < 10; ++i)
            Frame();
    }

    bool m_record;
};

void BM_OverlayFrame(benchmark::State& state)
{
    const Screen screen = Screen(state.range(0));
    const bool record = state.range(1) != 0;
    OverlayOnScreen shown(screen, record);
    if (!shown.ok) {
        state.SkipWithError("the screen did not open");
        return;
    }
    const long allocations = benchsupport::heapAllocations();
    for (auto _ : state)
        shown.Frame();
    state.counters["allocs_per_frame"] =
        double(benchsupport::heapAllocations() - allocations) / double(state.iterations());
    state.counters["top_state"] = shown.overlay.State().back();
}
BENCHMARK(BM_OverlayFrame)
    ->ArgNames({ "screen", "recording" })
    ->ArgsProduct({ { MENU, FRIENDS, CHAT, TROPHIES }, { 1, 0 } })
    ->Unit(benchmark::kMillisecond);

} // namespace
