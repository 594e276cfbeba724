#pragma once
// The profile screen over the login fixture: alice (name "alice", e-mail
// "a@x" with the e-mail flag on, country FR, avatar "c3") logged in through
// the whole chain with her chat connected, the menu a spy, the profile
// pushed on it, the 2D layer recording; every request the screen sends
// answered with success unless a test says otherwise.

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateProfile.h"
#include "Online/TavrixUser.h"
#include "System/COrvixASprite.h"
#include "support/LoginFixture.h"
#include "platform/photos/PhotoPicker.h"
#include "platform/views/TextInput.h"

#include <string>
#include <vector>

namespace profiletest {

using logintest::Ids;
using logintest::Point;
using orvix::OrvixState;
using orvix::OrvixStateProfile;
using Profile = OrvixStateProfile;
using Places = std::vector<std::pair<int, int>>;

constexpr int LOGIN = OrvixState::STATE_LOGIN;
constexpr int MENU = OrvixState::STATE_MENU;
constexpr int PROFILE = OrvixState::STATE_PROFILE;

// The main page's buttons, the base's save and back, the password page's
// fields and button, the yes and no of a confirmation.
constexpr Point kAvatarButton{ 183, 93 };
constexpr Point kCountryButton{ 421, 93 };
constexpr Point kNameButton{ 421, 152 };
constexpr Point kPasswordButton{ 421, 186 };
constexpr Point kEmailButton{ 421, 220 };
constexpr Point kCheckBox{ 260, 266 };
constexpr Point kSave{ 412, 256 };
// The same button below the country grid.
constexpr Point kOk{ 412, 262 };
constexpr Point kBack{ 20, 259 };
constexpr Point kOldPassword{ 240, 101 };
constexpr Point kNewPassword{ 240, 157 };
constexpr Point kVerifyPassword{ 240, 213 };
constexpr Point kChangePassword{ 424, 296 };
constexpr Point kYes{ 307, 204 };
constexpr Point kNo{ 172, 204 };

struct Avatar
{
    std::string id;
    int state = 0;
    bool cached = true;
};

// Answer 103 of the avatars (stock ids as the service sends them).
inline std::string AvatarList(const std::vector<Avatar>& avatars)
{
    std::string answer = "f|103|r|s|";
    for (size_t i = 0; i < avatars.size(); ++i) {
        const std::string& id = avatars[i].id;
        const size_t dash = id.find('-');
        answer += (i ? "|" : "") + id.substr(0, dash) + "^" + (dash == std::string::npos ? "" : id.substr(dash + 1)) +
            "^" + std::to_string(avatars[i].state);
    }
    return answer;
}

inline std::string ToText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// n own uploads "u1" ... "un".
inline std::vector<Avatar> Uploads(int n)
{
    std::vector<Avatar> avatars;
    for (int i = 1; i <= n; ++i)
        avatars.push_back({ "u" + std::to_string(i) });
    return avatars;
}

class ProfileTest : public logintest::LoginTest
{
protected:
    ProfileTest() : LoginTest(true)
    {
        RememberAlice();
        AcceptedConditions("S1");
        ScriptChain();
        for (int id : { 14, 50, 71, 82, 102 })
            overlay.service.answer(id, "f|" + std::to_string(id) + "|r|s|");
        platform::PhotoPicker::shared().reset();
    }
    ~ProfileTest() override
    {
        platform::PhotoPicker::shared().reset();
        delete[] orvix::pPicBuf;
        orvix::pPicBuf = nullptr;
        orvix::iPicLength = 0;
        orvix::isAvatarChanged = false;
    }

    // Logged in, the profile on top; requests count from here.
    void OpenProfile()
    {
        overlay.Open();
        ASSERT_TRUE(RunUntil({ LOGIN, MENU })) << ::testing::PrintToString(Requests());
        profile = new OrvixStateProfile(&overlay.overlay());
        overlay.overlay().PushOrvixState(profile);
        overlay.Frame();
        CountFromHere();
    }
    // The avatar page over the list, the cached pictures written first.
    void OpenAvatarPage(const std::vector<Avatar>& avatars)
    {
        for (const Avatar& avatar : avatars)
            if (avatar.cached)
                WriteDocument(Lower(avatar.id) + ".png", Png());
        overlay.service.answer(103, AvatarList(avatars));
        ASSERT_NO_FATAL_FAILURE(OpenProfile());
        if (!pictureAnswer.empty())
            overlay.service.answer(101, pictureAnswer);
        Tap(kAvatarButton);
        ASSERT_TRUE(SubStateBecomes(Profile::AvatarPage));
    }

    static std::string Lower(std::string text)
    {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
    static std::vector<uint8_t> Png() { return packkit::PngImageFile::encode(2, 2, std::vector<uint8_t>(16, 0x80)); }
    static std::string Text(int id) { return testsupport::OverlayPlaceholderPacks::Text(id); }

    bool SubStateBecomes(int subState)
    {
        return overlay.FramesUntil([&] { return profile->GetSubState() == subState; });
    }
    std::string Box() const
    {
        const char* text = profile->GetMessageBox()->GetText();
        return text ? text : "(none)";
    }
    // The fields of every request of that id, in order.
    std::vector<std::vector<std::string>> Sent(int id) const
    {
        std::vector<std::vector<std::string>> sent;
        for (const auto& request : Received())
            if (request.fields.size() > 1 && request.fields[1] == std::to_string(id))
                sent.push_back(request.fields);
        return sent;
    }
    // The value after a key in each request of that id.
    std::vector<std::string> Values(int id, const std::string& key) const
    {
        std::vector<std::string> values;
        for (const auto& fields : Sent(id)) {
            values.emplace_back("(none)");
            for (size_t i = 0; i + 1 < fields.size(); ++i)
                if (fields[i] == key) {
                    values.back() = fields[i + 1];
                    break;
                }
        }
        return values;
    }
    // The value in the first request of that id.
    std::string Field(int id, const std::string& key) const
    {
        const auto values = Values(id, key);
        return values.empty() ? "(none)" : values[0];
    }
    // The places at which the menu sprite's frame was drawn since the
    // recording was cleared.
    Places DrawnAt(int frame,
                   testsupport::OverlayPlaceholderPacks::Sprite sprite = testsupport::OverlayPlaceholderPacks::MENU)
    {
        const orvix::COrvixImage* atlas = overlay.overlay().GetASprite(sprite)->GetImage();
        Places places;
        for (const testsupport::RecordingOverlayGraphics::Call& call : overlay.Recording().Regions())
            if (call.image == atlas &&
                testsupport::OverlayPlaceholderPacks::FrameOfRegion(call.srcX, call.srcY) == frame)
                places.emplace_back(call.x, call.y);
        return places;
    }
    // The frames drawn by the next frame.
    void Draw()
    {
        overlay.Recording().clear();
        overlay.Frame();
    }

    // Replaces everything in the entry a button opens, as the player would.
    void Type(Point button, const char* text)
    {
        Tap(button);
        ASSERT_EQ(overlay.State().back(), OrvixState::STATE_EDIT);
        platform::TextInput* input = platform::TextInput::firstResponder();
        input->replaceText(0, input->text().size(), text);
        input->returnKey();
        overlay.Frame();
        ASSERT_EQ(overlay.State().back(), PROFILE);
    }

    OrvixStateProfile* profile = nullptr;
    // The answer to the pictures once the profile is open, when set.
    std::string pictureAnswer;
};

} // namespace profiletest
