#pragma once
// The trophy screen over the login fixture: alice logged in through the
// whole chain (the menu a spy), her game list fetched as the menu does,
// then the screen pushed; icons are tiny PNG pictures the test writes.

#include "NEW_STYLE_Game/OrvixState/OrvixStateTrophy.h"
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "Online/TavrixUser.h"
#include "support/LoginFixture.h"
#include "overlay_trophies/TrophyTestData.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace trophytest {

using logintest::Ids;
using orvix::OrvixState;
using orvix::OrvixStateTrophy;

constexpr int LOGIN = OrvixState::STATE_LOGIN;
constexpr int MENU = OrvixState::STATE_MENU;

class TrophyTest : public logintest::LoginTest
{
protected:
    explicit TrophyTest(bool record = true) : LoginTest(record)
    {
        RememberAlice();
        AcceptedConditions("S1");
        ScriptChain();
    }

    // Logged in (then the setup, for answers the login also asks for) with
    // the game list (entries of "pid^name^score"), the screen on top;
    // requests count from its first frame.
    void OpenTrophies(const std::string& games, const std::function<void()>& setup = {})
    {
        overlay.Open();
        ASSERT_TRUE(RunUntil({ LOGIN, MENU })) << ::testing::PrintToString(Requests());
        if (setup)
            setup();
        overlay.service.answer(63, "f|63|r|s|" + games);
        OrvixState::m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        ASSERT_TRUE(overlay.FramesUntil([&] { return Heard("menu success 63"); }));
        CountFromHere();
        trophies = new OrvixStateTrophy(&overlay.overlay());
        overlay.overlay().PushOrvixState(trophies);
    }
    bool Heard(const std::string& start) const
    {
        for (const std::string& line : overlay.log)
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    }
    std::vector<std::string> Asked() const { return RequestsDescribed(Received()); }
    // Frames until the service has had that many requests, then a quarter
    // of a second more for any that should not follow.
    bool RunUntilAsked(size_t count)
    {
        const bool reached = overlay.FramesUntil([&] { return Asked().size() >= count; });
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        overlay.FramesUntil([&] { return std::chrono::steady_clock::now() > end; });
        return reached;
    }
    void Cache(const std::string& name, const std::string& png) { WriteDocument(name, png); }

    OrvixStateTrophy* trophies = nullptr;
};

} // namespace trophytest
