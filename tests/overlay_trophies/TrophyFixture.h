#pragma once
// The trophy screen over the login fixture: alice logged in through the
// whole chain (the menu a spy), her game list fetched as the menu does,
// then the screen pushed; icons are tiny PNG pictures the test writes.

#include "NEW_STYLE_Game/OrvixState/OrvixStateTrophy.h"
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "Online/TavrixUser.h"
#include "overlay_login/LoginFixture.h"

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

// A square, opaque PNG picture: its top half in one colour (0xRRGGBB), its
// bottom half in another.
inline std::string Png(int side, uint32_t top, uint32_t bottom)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const uint32_t c = y < side / 2 ? top : bottom;
            rgba.insert(rgba.end(), { uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0xFF });
        }
    const std::vector<uint8_t> bytes = packkit::PngImageFile::encode(side, side, rgba);
    return std::string(bytes.begin(), bytes.end());
}
inline std::string Png(int side, uint32_t colour)
{
    return Png(side, colour, colour);
}

inline std::string Base64(const std::string& bytes)
{
    char* text = nullptr;
    int length = 0;
    orvix::base64_encode(bytes.data(), int(bytes.size()), text, length);
    const std::string encoded(text, size_t(length));
    delete[] text;
    return encoded;
}

// The data of answer 90: two characters, the picture, then "|v|" and the
// fourth field.
inline std::string GameIconData(const std::string& png, const std::string& field = "7")
{
    return "k|" + Base64(png) + "|v|" + field;
}

// A request as "id:value" of its p (game) or t (trophy) field.
inline std::string Described(const std::string& text, int id)
{
    const std::string key = id == 84 ? "|t|" : "|p|";
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return std::to_string(id);
    const size_t start = at + key.size();
    return std::to_string(id) + ":" + text.substr(start, text.find('|', start) - start);
}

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
    // The requests since the screen opened, as "id:p" or "id:t".
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> asked;
        for (const auto& request : Received())
            if (request.fields.size() > 1 && request.fields[1] != "16")
                asked.push_back(Described(request.text, std::stoi(request.fields[1])));
        return asked;
    }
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
