#pragma once
// The login screen over the overlay harness: a scripted service that
// answers the whole login chain, the chat server with the accounts it
// knows, spy menu and profile screens from the factory, and helpers that
// type into the pages' text entries.

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateLogin.h"
#include "packkit/OverlaySaveWriter.h"
#include "packkit/PngImageFile.h"
#include "platform/views/TextInput.h"
#include "support/OverlayHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace logintest {

using orvix::OrvixState;
using orvix::OrvixStateLogin;
using testsupport::OverlayHarness;
using Ids = std::vector<int>;

constexpr int LOGIN = OrvixState::STATE_LOGIN;
constexpr int MENU = OrvixState::STATE_MENU;
constexpr int PROFILE = OrvixState::STATE_PROFILE;
constexpr int EDIT = OrvixState::STATE_EDIT;

// Taps on the pages' buttons.
struct Point
{
    int x, y;
};
constexpr Point kLogIn{ 250, 280 };
constexpr Point kRegister{ 370, 280 };
constexpr Point kForgot{ 430, 280 };
constexpr Point kUserField{ 200, 110 };
constexpr Point kPasswordField{ 200, 170 };
constexpr Point kNewUser{ 100, 120 };
constexpr Point kEmail{ 300, 120 };
constexpr Point kNewPassword{ 100, 175 };
constexpr Point kVerify{ 300, 175 };
constexpr Point kSubmit{ 430, 280 };
constexpr Point kTick{ 100, 250 };
constexpr Point kAccept{ 400, 290 };
constexpr Point kYes{ 300, 200 };
constexpr Point kForgotUser{ 200, 140 };
constexpr Point kGo{ 412, 256 }; // the placeholder frame is 16 pixels wide
// The OK button of a text entry.
constexpr Point kEntryOk{ 440, 110 };

inline OverlayHarness::Options Options(bool record)
{
    OverlayHarness::Options options;
    options.recordDrawing = record;
    return options;
}

class LoginTest : public ::testing::Test
{
protected:
    explicit LoginTest(bool record = false) : overlay(Options(record))
    {
        overlay.UseSpy(orvix::ScreenKind::Menu, "menu", MENU);
        overlay.UseSpy(orvix::ScreenKind::Profile, "profile", PROFILE);
    }

    void WriteDocument(const std::string& name, const std::string& bytes)
    {
        std::ofstream(overlay.documents.file(name), std::ios::binary) << bytes;
    }
    void WriteDocument(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        WriteDocument(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string ReadDocument(const std::string& name)
    {
        std::ifstream in(overlay.documents.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void RememberAlice()
    {
        WriteDocument("profile.sav", packkit::OverlaySaveWriter::profile(true, "alice", "PassWord", 777));
    }
    void AcceptedConditions(const std::string& stamp) { WriteDocument("gctime_alice", stamp); }

    static std::string AvatarAnswer()
    {
        const std::vector<uint8_t> png = packkit::PngImageFile::encode(2, 2, std::vector<uint8_t>(16, 0xFF));
        char* text = nullptr;
        int length = 0;
        orvix::base64_encode(reinterpret_cast<const char*>(png.data()), int(png.size()), text, length);
        const std::string answer = "f|101|r|s|x" + std::string(text, size_t(length));
        delete[] text;
        return answer;
    }

    // Every request of the chain answered; the login's conditions stamp S1.
    void ScriptChain()
    {
        auto& s = overlay.service;
        s.answer(15, "f|15|r|s|u|42|t|778|gct|S1|un|5");
        s.answer(16, "f|16|r|s|t|779");
        s.answer(98, "f|98|r|s|x|The conditions|y|S1");
        s.answer(99, "f|99|r|s|news");
        s.answer(73, "f|73|r|s|3");
        s.answer(74, "f|74|r|s|");
        s.answer(86, "f|86|r|s|5^A^B^10^x|6^C^D^20^y");
        s.answer(85, "f|85|r|s|");
        s.answer(81, "f|81|r|s|k|5|k|alice|k|a@x|k|1|k|FR|k|c3|k|4|k|Al|k|Ice|k|1|k|2000|k|6|k|25");
        s.answer(101, AvatarAnswer());
        s.answer(88,
                 "f|88|r|s|<rss><item><title>Skate more</title><link>http://ad</link>"
                 "<fileType>png</fileType><width>200</width><height>146</height></item></rss>");
        s.answer(11, "f|11|r|s|");
        s.answer(52, "f|52|r|s|");
        overlay.ChatServer();
    }

    // The overlay closed; requests count from here.
    void Restart()
    {
        overlay.Close();
        CountFromHere();
    }
    void CountFromHere() { m_firstRequest = overlay.service.requests().size(); }
    std::vector<testsupport::ScriptedPlayerService::Request> Received() const
    {
        const auto all = overlay.service.requests();
        return { all.begin() + long(std::min(m_firstRequest, all.size())), all.end() };
    }
    // The function ids of the requests the service received (keep-alives
    // left out), in order.
    Ids Requests() const
    {
        Ids ids;
        for (const auto& request : Received())
            if (request.fields.size() > 1 && request.fields[1] != "16")
                ids.push_back(std::stoi(request.fields[1]));
        return ids;
    }
    std::string RequestText(int id) const
    {
        for (const auto& request : Received())
            if (request.fields.size() > 1 && request.fields[1] == std::to_string(id))
                return request.text;
        return "";
    }

    OrvixStateLogin& Login() { return *dynamic_cast<OrvixStateLogin*>(overlay.overlay().GetStateAt(1)); }
    int SubState() { return Login().GetSubState(); }
    std::string MessageText()
    {
        const char* text = Login().GetMessageBox()->GetText();
        return text ? text : "(none)";
    }
    bool RunUntil(const Ids& stack)
    {
        return overlay.FramesUntil([&] { return overlay.State() == stack; });
    }
    bool RunUntilSubState(int subState)
    {
        return overlay.FramesUntil([&] { return SubState() == subState; });
    }
    void Tap(Point p) { overlay.Tap(p.x, p.y); }
    // Opens the overlay on the register page, through the conditions the
    // register button fetches (the service scripted first).
    void OpenRegisterPage()
    {
        overlay.Open();
        Tap(kRegister);
        ASSERT_TRUE(RunUntilSubState(OrvixStateLogin::SUB_CONDITIONS));
        Tap(kTick);
        Tap(kAccept);
        ASSERT_EQ(SubState(), OrvixStateLogin::SUB_REGISTER);
    }
    // Taps a field and types the text into its entry, which the return key ends.
    void Enter(Point field, const char* text)
    {
        Tap(field);
        ASSERT_EQ(overlay.State().back(), EDIT);
        platform::TextInput::firstResponder()->insertText(text);
        platform::TextInput::firstResponder()->returnKey();
        overlay.Frame();
    }

    OverlayHarness overlay;

private:
    size_t m_firstRequest = 0;
};

} // namespace logintest
