// The social overlay in the game view, as the shell installs it: it opens
// on the frame after the game asks for it, shows the activity indicator
// until its first frame has loaded, takes the view's touches turned into
// its landscape coordinates, and leaves GL as the game's driver expects it.

#include "Core/Application.h"
#include "CreateDevice.h"
#include "EAGLView.h"
#include "EngineDevice.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OVQView.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateChat.h"
#include "Online/TavrixChatRoom.h"
#include "Online/TavrixLogin.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "OrvixOverlay.h"
#include "OverlayViewHost.h"
#include "ShellViewFixture.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/window/GlExtensions.h"
#include "support/OverlayPlaceholderPacks.h"
#include "support/ScratchFolder.h"
#include "video/CImage.h"
#include "video/IVideoDriver.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace engine;
using testsupport::OverlayPlaceholderPacks;

// The game's frame: a 2D pass of pictures, one half transparent, and a
// gradient rectangle, through the engine driver and its caches.
class GameFrame
{
public:
    explicit GameFrame(video::IVideoDriver* driver) : m_driver(driver)
    {
        video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(8, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image->setPixel(x, y, x < 4 ? video::SColor(255, 255, 200, 0) : video::SColor(255, 0, 120, 255));
        m_texture = driver->addTexture("picture", image);
        image->drop();
    }

    void operator()() const
    {
        m_driver->beginScene();
        m_driver->setClearColor(video::SColor(255, 30, 30, 90));
        m_driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
        m_driver->beginScene2D();
        m_driver->draw2DImage(m_texture, core::rect<s32>(200, 100, 440, 300), core::rect<s32>(0, 0, 8, 8), nullptr,
                              nullptr, true);
        m_driver->draw2DImage(m_texture, core::position2d<s32>(60, 230), core::rect<s32>(0, 0, 8, 8), nullptr,
                              video::SColor(128, 255, 255, 255), true);
        // Last, so the frame ends with vertex colours in use.
        m_driver->draw2DRectangle(core::rect<s32>(20, 20, 300, 200), video::SColor(255, 255, 0, 0),
                                  video::SColor(255, 0, 255, 0), video::SColor(255, 0, 0, 255),
                                  video::SColor(60, 10, 10, 10));
        m_driver->endScene2D();
        m_driver->endScene();
    }

private:
    video::IVideoDriver* m_driver;
    video::ITexture* m_texture = nullptr;
};

class OverlayInViewTest : public ShellViewFixture<>
{
protected:
    void SetUp() override
    {
        ShellViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        host = std::make_unique<OverlayViewHost>(*view);
        view->setSocialOverlayFactory(OrvixOverlay::Factory());
        SEngineCreationParameters params;
        params.DriverType = video::EDT_OGLES1;
        params.WindowSize = core::dimension2d<s32>(EAGLView::WIDTH, EAGLView::HEIGHT);
        params.GLLoader = platform::GlExtensions::loader();
        app.m_device = createDeviceEx(params);
        ASSERT_NE(app.m_device, nullptr);
        video::IVideoDriver* driver = app.m_device->getVideoDriver();
        driver->setOrthoOrientation(video::EOO_270); // landscape left
        game = std::make_unique<GameFrame>(driver);
        view->setGameFrame([this] { (*game)(); });
        app.m_touchScreen = new TouchScreenIPhone(0, 0, 320, 480);
        app.m_orientationStyle = Application::ORIENTATION_NORMAL;
        app.m_landscapeRight = false;
        OverlayPlaceholderPacks::Write(bundle);
        orvix::OVQSetResourcePath(bundle.path().c_str());
        FileSystemIPhone::setDocumentsPath(documents.path().c_str());
    }
    void TearDown() override
    {
        // An overlay a case left open ends as its last screen would end it,
        // giving the game its frames back for the next case.
        if (view && view->hasOverlay() && opened) {
            opened->orvix().TerminateGame();
            view->drawView();
        }
        ShellViewFixture::TearDown();
        host.reset();
        game.reset();
        delete app.m_touchScreen;
        app.m_touchScreen = nullptr;
        if (app.m_device)
            app.m_device->drop();
        app.m_device = nullptr;
    }

    void touch(void (EAGLView::*phase)(const platform::Touch*, int), float x, float y)
    {
        platform::Touch t;
        t.x = t.previousX = x;
        t.y = t.previousY = y;
        (view.get()->*phase)(&t, 1);
    }
    // Opens the overlay on its login page; the overlay the view made.
    OrvixOverlay* open()
    {
        view->setSocialOverlayFactory([this](int languageSlot) {
            auto overlay = std::make_unique<OrvixOverlay>(languageSlot);
            opened = overlay.get();
            return std::unique_ptr<ISocialOverlay>(std::move(overlay));
        });
        app.SetOrvixState(true);
        view->drawView();
        view->drawView();
        return opened;
    }
    // Whether the overlay's top screen waits for an answer; fails without one.
    ::testing::AssertionResult busy() const
    {
        int state = 0;
        bool waits = false;
        if (!view->overlay() || !view->overlay()->TopScreen(state, waits))
            return ::testing::AssertionFailure() << "no overlay screen";
        if (!waits)
            return ::testing::AssertionFailure() << "screen " << state << " waits for nothing";
        return ::testing::AssertionSuccess() << "screen " << state << " waits for an answer";
    }
    static std::vector<uint8_t> frame()
    {
        std::vector<uint8_t> pixels(size_t(EAGLView::WIDTH) * EAGLView::HEIGHT * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, EAGLView::WIDTH, EAGLView::HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // The menu frame at an overlay pixel (landscape left: overlay (x, y) is
    // framebuffer pixel (319 - y, x) from the top).
    static int menuFrameAt(int x, int y)
    {
        uint8_t pixel[4] = {};
        glReadPixels(EAGLView::WIDTH - 1 - y, EAGLView::HEIGHT - 1 - x, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return OverlayPlaceholderPacks::FrameOfColour(OverlayPlaceholderPacks::MENU, pixel[0], pixel[1], pixel[2]);
    }

    std::unique_ptr<OverlayViewHost> host;
    std::unique_ptr<GameFrame> game;
    OrvixOverlay* opened = nullptr;
    testsupport::ScratchFolder bundle;
    testsupport::ScratchFolder documents;
};

TEST_F(OverlayInViewTest, TheOverlayTakesTheViewUntilItsBackButtonAndLeavesTheGameAsItWas)
{
    view->drawView();
    view->drawView();
    const std::vector<uint8_t> before = frame();

    app.SetOrvixState(true);
    view->drawView();
    ASSERT_TRUE(view->hasOverlay());
    EXPECT_TRUE(orvix::OVQActivityIndicator().isSpinning());
    EXPECT_FALSE(view->isUserInteractionEnabled()) << "no touches while it loads";
    view->drawView();
    EXPECT_FALSE(orvix::OVQActivityIndicator().isSpinning());
    EXPECT_TRUE(host->windowControls().empty());
    EXPECT_TRUE(view->isUserInteractionEnabled());
    EXPECT_EQ(menuFrameAt(5, 5), 8) << "the login page's back button";
    int x = 0, y = 0;
    EXPECT_FALSE(view->overlay()->MenuItemCentre(0x405, x, y)) << "the home screen's friends button";
    EXPECT_FALSE(view->overlay()->MenuItemCentre(1, x, y)) << "the login page hides its go button";
    ASSERT_TRUE(view->overlay()->MenuItemCentre(256, x, y)) << "the login page's own log-in button";
    EXPECT_EQ(x, 174 + 163 / 2);
    EXPECT_EQ(y, 250 + 63 / 2);
    ASSERT_TRUE(view->overlay()->MenuItemCentre(0, x, y));
    EXPECT_EQ(x, 12 + 8) << "the centre of the back button's zone";
    EXPECT_EQ(y, 251 + 8);

    // The back button's zone (12, 251, 16, 16) as the portrait view sees it.
    touch(&EAGLView::touchesBegan, 320 - 255, 15);
    view->drawView();
    touch(&EAGLView::touchesEnded, 320 - 255, 15);
    for (int i = 0; i < 8 && view->hasOverlay(); ++i)
        view->drawView();
    EXPECT_FALSE(view->hasOverlay());
    EXPECT_FALSE(app.GetOrvixState());

    view->drawView();
    EXPECT_TRUE(frame() == before) << "a game frame after the overlay draws as one before";
}

// A request of any of the overlay's service components still out is an
// answer its top screen waits for, though the page shows no spinner (a
// picture that downloads under it): here each one refused for want of a
// service, out until the frame whose poll reports it.
TEST_F(OverlayInViewTest, TheTopScreenWaitsWhileARequestIsOut)
{
    using orvix::OrvixState;
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(busy()) << "the login page";
    const struct
    {
        const char* component;
        std::function<void()> send;
    } requests[] = {
        { "login", [] { OrvixState::m_gl_login->SendLogout(); } },
        { "message", [] { OrvixState::m_gl_message->SendGetMessageCount(-1, 1); } },
        { "user", [] { OrvixState::m_gl_user->sendGetUserInfo(nullptr); } },
        { "friend", [] { OrvixState::m_gl_userFriend->sendGetUserFriendsCount(); } },
    };
    OrvixState::m_gl_login->SetUID("42");
    OrvixState::m_gl_message->SetUID("42");
    OrvixState::m_gl_user->SetUID("42");
    OrvixState::m_gl_userFriend->SetUID("42");
    for (const auto& request : requests) {
        request.send();
        EXPECT_TRUE(busy()) << request.component;
        view->drawView();
        EXPECT_FALSE(busy()) << request.component;
    }
}

// The chat on top shows the lines of its room: a message's whole text,
// without its sender.
TEST_F(OverlayInViewTest, TheChatOnTopShowsTheLinesOfItsRoom)
{
    OrvixOverlay* overlay = open();
    ASSERT_NE(overlay, nullptr);
    auto* room = new orvix::TavrixChatRoom(orvix::OrvixState::m_gl_chat, "1-alice@conference.test.localhost", "1-alice",
                                           "alice");
    auto* chat = new orvix::OrvixStateChat(&overlay->orvix(), room);
    chat->OnChatRoomMessage(room->GetJID(), "alice", "\\0\\hello bob");
    EXPECT_FALSE(overlay->ChatShows("hello bob")) << "the login page on top";
    ASSERT_NE(overlay->orvix().PushOrvixState(chat), 0);
    EXPECT_TRUE(overlay->ChatShows("hello bob"));
    for (const char* other : { "hello", "alice", "hello bob!" })
        EXPECT_FALSE(overlay->ChatShows(other)) << other;
}

} // namespace
