// The main menu's social button in the game view, on Mesa's OpenGL ES 1.1:
// its release opens the overlay over the menu on the sample overlay packs
// and "oconf.bar" (whose hosts lie under ".invalid"), the overlay's back
// button closes it, and the menu then draws as before.
#include "EAGLView.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "support/MainMenuFixture.h"
#include "MainMenuLayout.h"
#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateLogin.h"
#include "OrvixOverlay.h"
#include "OverlayViewHost.h"
#include "PackFolder.h"
#include "platform/window/HeadlessLayer.h"
#include "platform/runloop/RunLoop.h"
#include "packkit/OverlaySaveWriter.h"
#include "support/LeakCheckPins.h"

#include <GLES/gl.h>

#include <chrono>
#include <fstream>
#include <memory>

namespace mainmenu {
namespace {

class MainMenuOverlayTest : public MainMenuTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(layer.create(EAGLView::WIDTH, EAGLView::HEIGHT));
        testsupport::pinLoadedLibraries();
        s_driverCreator = MesaDriver;
        MainMenuTest::SetUp();
        // The overlay's packs and "oconf.bar" as the generator writes them
        // beside the data folder, in a bundle of their own.
        PackFolder overlayPack(overlayBundle.path());
        ASSERT_TRUE(overlayPack.claim()) << overlayPack.error();
        for (void (*family)(PackFolder&) :
             { WriteServiceSamples, WriteOverlaySamples, WriteOverlayFontSamples, WriteOverlayArtSamples })
            family(overlayPack);
        ASSERT_TRUE(overlayPack.finish()) << overlayPack.error();
        orvix::OVQSetResourcePath(overlayBundle.path().c_str());

        view = std::make_unique<EAGLView>(layer, loop, LinkRequests::Settings());
        ASSERT_TRUE(view->initView());
        host = std::make_unique<OverlayViewHost>(*view);
        view->setSocialOverlayFactory(OrvixOverlay::Factory());
        view->setGameFrame([this] { advance(1); });
    }
    void TearDown() override
    {
        host.reset();
        view.reset();
        orvix::OVQSetResourcePath(nullptr);
        MainMenuTest::TearDown();
        s_driverCreator = nullptr;
    }

    // A finger on the menu at a movie point, a frame, up, a frame.
    void tapMenu(int x, int y)
    {
        m_app.m_touchScreen->touchBegan(Point2D<short>(short(x), short(y)), 0);
        view->drawView();
        m_app.m_touchScreen->touchEnded(Point2D<short>(short(x), short(y)), 0);
        view->drawView();
    }
    // A tap at an overlay point, through the view's portrait touches.
    void tapOverlay(int x, int y)
    {
        platform::Touch t;
        t.x = t.previousX = float(EAGLView::WIDTH - y);
        t.y = t.previousY = float(x);
        view->touchesBegan(&t, 1);
        view->drawView();
        view->touchesEnded(&t, 1);
    }
    // Opens the overlay from the title screen's social button; the menu's
    // frame before the tap (the focus it gives the button leaves with the
    // overlay's touches).
    std::vector<uint8_t> openOverlay()
    {
        enterLoaded();
        view->drawView();
        const std::vector<uint8_t> menu = frame();
        constexpr mainmenu_layout::Box social = mainmenu_layout::kSocialButton;
        tapMenu(social.x + social.width / 2, social.y + social.height / 2);
        EXPECT_TRUE(m_app.GetOrvixState());
        for (int i = 0; i < 4; ++i)
            view->drawView();
        EXPECT_TRUE(view->hasOverlay());
        return menu;
    }
    // The login page's back button; true when the overlay closed.
    bool backToTheMenu()
    {
        tapOverlay(43, 273);
        for (int i = 0; i < 8 && view->hasOverlay(); ++i)
            view->drawView();
        return !view->hasOverlay() && !m_app.GetOrvixState();
    }
    static std::vector<uint8_t> frame()
    {
        std::vector<uint8_t> pixels(size_t(EAGLView::WIDTH) * EAGLView::HEIGHT * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, EAGLView::WIDTH, EAGLView::HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    platform::HeadlessLayer layer;
    platform::RunLoop loop;
    testsupport::ScratchFolder overlayBundle;
    std::unique_ptr<EAGLView> view;
    std::unique_ptr<OverlayViewHost> host;
};

TEST_F(MainMenuOverlayTest, TheSocialButtonOpensTheOverlayAndItsBackButtonGivesTheMenuBack)
{
    const std::vector<uint8_t> menu = openOverlay();
    EXPECT_FALSE(frame() == menu) << "the overlay draws over the menu";
    EXPECT_TRUE(backToTheMenu());
    view->drawView();
    EXPECT_TRUE(frame() == menu) << "the menu draws after the overlay as before it";
}

// A remembered player logs in at once; the sample service is unreachable,
// so the login ends in the network-error box, and the game goes on.
TEST_F(MainMenuOverlayTest, OnTheSampleServiceALoginEndsInTheNetworkErrorBox)
{
    const std::vector<uint8_t> profile = packkit::OverlaySaveWriter::profile(true, "alice", "PassWord", 42);
    std::ofstream(m_folder.file("Documents/profile.sav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(profile.data()), std::streamsize(profile.size()));
    const std::vector<uint8_t> menu = openOverlay();
    const auto login = [] { return static_cast<orvix::OrvixStateLogin*>(orvix::g_pOrvixInstance->GetStateAt(1)); };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (login()->GetSubState() != orvix::OrvixStateLogin::SUB_MESSAGE && std::chrono::steady_clock::now() < end)
        view->drawView();
    ASSERT_EQ(login()->GetSubState(), orvix::OrvixStateLogin::SUB_MESSAGE);
    const char* text = login()->GetMessageBox()->GetText();
    EXPECT_STREQ(text, "Network error. Check your connection and try again.");

    tapOverlay(240, 160); // the box goes
    for (int i = 0; i < 8; ++i)
        view->drawView();
    EXPECT_EQ(login()->GetSubState(), orvix::OrvixStateLogin::SUB_LOGIN);
    EXPECT_TRUE(backToTheMenu());
    view->drawView();
    EXPECT_TRUE(frame() == menu);
}

} // namespace
} // namespace mainmenu
