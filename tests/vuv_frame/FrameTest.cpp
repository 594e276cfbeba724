// The catalogue's frame in pixels, opened through the game view's factory
// and closed back to the game, a cover page as the player sees it, and the
// catalogue closed while its workers run or a host look-up hangs.
#include "support/CatalogueFixture.h"

#include "Core/Application.h"
#include "CreateDevice.h"
#include "EAGLView.h"
#include "EngineDevice.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "VUV/ScreenshotView.h"
#include "VUV/VUVData.h"
#include "VUV/VUVGame.h"
#include "VUV/VUVTexture.h"
#include "VUV/WhatsNewViewController.h"
#include "platform/window/HeadlessLayer.h"
#include "platform/views/TabBarController.h"
#include "support/HeldResolver.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

using Server = testsupport::LoopbackHttpServer;

namespace {

// The colour at a point of the view (y down).
std::array<int, 3> colourAt(int x, int y)
{
    uint8_t px[4] = {};
    glReadPixels(x, 480 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return { px[0], px[1], px[2] };
}

using CataloguePixels = CatalogueFixture;

TEST_F(CataloguePixels, TheSelectedCoverShowsInTheMiddleBrighterThanTheSideCovers)
{
    browse();
    for (int i = 0; i < 30; ++i)
        frame();
    vuv::VUVGame* const* list = vuv->GetGameList();
    ASSERT_EQ(vuv->GetGameIndex(), 0);
    EXPECT_TRUE(list[0]->GetSplash()->pointInRect(kCoverX, kCoverY));
    // A point of the cover's own colour (not its white band) on each: the
    // selected cover (TILE, 220 180 30) at full brightness, the next one
    // (GRND, 200 60 40, 120 points out) darkened to about three quarters. The
    // hit boxes lie above the quads, so the background is skipped too.
    const auto colourOn = [&](int index, float fromX, float toX) {
        for (float y = 300; y < 470; y += 3)
            for (float x = fromX; x < toX; x += 3)
                if (list[index]->GetSplash()->pointInRect(x, y) && colourAt(int(x), int(y))[2] < 100 &&
                    colourAt(int(x), int(y))[0] > 100)
                    return colourAt(int(x), int(y));
        return std::array<int, 3>{};
    };
    const std::array<int, 3> selected = colourOn(0, 120, 200);
    EXPECT_NEAR(selected[0], 220, 8);
    EXPECT_NEAR(selected[1], 180, 8);
    const std::array<int, 3> side = colourOn(1, 206, 240);
    EXPECT_LT(side[0], 200 * 0.85);
    EXPECT_GT(side[0], 200 * 0.6);
    EXPECT_LT(side[1], 60);
}

// The catalogue made by the game view's factory, drawn by its frame over the
// game and closed back to it.
class CatalogueInTheGameView : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ASSERT_TRUE(layer.create(EAGLView::WIDTH, EAGLView::HEIGHT));
        view = std::make_unique<EAGLView>(layer, loop, LinkRequests::Settings());
        ASSERT_TRUE(view->initView());
        view->setGameFrame([this] { gameFrame(); });
        app.m_device = engine::createDevice(engine::video::EDT_NULL);
        app.m_touchScreen = new TouchScreenIPhone(0, 0, 320, 480);
        app.SetView(view.get());
    }
    void TearDown() override
    {
        DestroyVUV(app.m_vuv);
        app.m_vuv = nullptr;
        app.SetView(nullptr);
        view.reset();
        delete app.m_touchScreen;
        app.m_touchScreen = nullptr;
        app.m_device->drop();
        app.m_device = nullptr;
    }
    // A game that sets its GL state once, as the engine's driver caches it.
    void gameFrame()
    {
        static const GLfloat triangle[] = { -0.8f, -0.8f, 0.8f, -0.8f, 0.0f, 0.8f };
        if (!m_gameReady) {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glViewport(0, 0, 320, 480);
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(2, GL_FLOAT, 0, triangle);
            glColor4f(0.2f, 0.6f, 0.9f, 0.5f);
            m_gameReady = true;
        }
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    std::vector<uint8_t> frameDrawn()
    {
        std::vector<uint8_t> pixels(320 * 480 * 4);
        glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    bool catalogueFramesUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 20000 && !condition(); ++i) {
            loop.runOnce(0.001);
            view->drawVUV();
        }
        return condition();
    }

    Application& app = Application::GetInstance();
    platform::HeadlessLayer layer;
    std::unique_ptr<EAGLView> view;
    bool m_gameReady = false;
};

TEST_F(CatalogueInTheGameView, TheFactoryOpensItOverTheViewAndTheGameComesBackAsItWas)
{
    view->drawView();
    const std::vector<uint8_t> before = frameDrawn();
    app.m_vuv = app.CreateVUV(0);
    ASSERT_NE(app.m_vuv, nullptr);
    EXPECT_EQ(VUV::s_vuvInstance, app.m_vuv);
    testing::internal::CaptureStderr(); // the scratch bundle has no fonts
    ASSERT_TRUE(catalogueFramesUntil([&] { return app.m_vuv->state() == VUV::VUV_STATE_BROWSE; }));
    EXPECT_EQ(app.m_vuv->tabBarController()->view().superview(), &view->window());
    EXPECT_EQ(view->glView().superview(), &app.m_vuv->coverPage(1)->rootPage().view());
    app.m_vuv->coverPage(1)->quitVUV();
    ASSERT_TRUE(catalogueFramesUntil([&] { return app.m_vuv == nullptr; }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(VUV::s_vuvInstance, nullptr);
    EXPECT_EQ(view->glView().superview(), &view->window());
    view->drawView();
    EXPECT_TRUE(frameDrawn() == before);
    DestroyVUV(nullptr);
}

// A cover page as the player sees it: the selected game's screenshot through
// the hole of its frame, and the selected cover whole, its floor reflection
// between it and the tab bar. The generator draws a game's cover, icon and
// screenshot in the game's one colour.
TEST_F(CatalogueInTheGameView, ACoverPageShowsTheScreenshotInItsFrameAndTheCoverAboveTheTabBar)
{
    app.m_vuv = app.CreateVUV(0);
    testing::internal::CaptureStderr(); // the scratch bundle has no fonts
    ASSERT_TRUE(catalogueFramesUntil([&] {
        return app.m_vuv->state() == VUV::VUV_STATE_BROWSE && !app.m_vuv->shotsLoading() &&
            app.m_vuv->shotsIndex() == app.m_vuv->GetGameIndex() && app.m_vuv->coverPage(1)->currentGame();
    }));
    vuv::WhatsNewViewController& page = *app.m_vuv->coverPage(1);
    vuv::VUVGame& game = *page.currentGame();
    s_now += 2.0; // the screenshot has faded in
    page.changeScreen();
    view->drawVUV();
    testing::internal::GetCapturedStderr();
    using testsupport::Rgba;
    const auto at = [](float x, float y) { return readPixel(int(x), 479 - int(y)); };
    const auto near = [](Rgba a, Rgba b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    };
    const auto middleOf = [](const platform::Image& image) {
        const uint8_t* p =
            &image.pixels()[(size_t(image.height() / 2) * size_t(image.width()) + size_t(image.width() / 2)) * 4];
        return Rgba{ p[0], p[1], p[2], p[3] };
    };

    const platform::View& shot = page.screenshotView(game.IsLandscape(0));
    float x = 0.0f, y = 0.0f;
    shot.toRoot().apply(shot.width() / 2.0f, shot.height() / 2.0f, x, y);
    const Rgba screenshot = middleOf(*game.GetScreenshot(0));
    EXPECT_TRUE(near(at(x, y), screenshot, 8)) << at(x, y) << " where the screenshot's middle is " << screenshot;

    // Up the selected cover's middle line from the tab bar: the reflection,
    // half as bright, then the cover's lower edge.
    const Rgba colour = middleOf(*game.GetIcon());
    const float tabBarTop = 480.0f - platform::TabBarController::BAR_HEIGHT;
    float coverBottom = tabBarTop;
    while (coverBottom > kCoverY && !near(at(kCoverX, coverBottom), colour, 8))
        --coverBottom;
    ASSERT_GT(coverBottom, kCoverY) << "the cover's colour on its middle line";
    EXPECT_LT(coverBottom, tabBarTop - 10) << "the cover ends above the tab bar";
    const Rgba reflected{ uint8_t(colour.r / 2), uint8_t(colour.g / 2), uint8_t(colour.b / 2), 255 };
    bool reflection = false;
    for (float row = coverBottom + 1; row < tabBarTop; ++row)
        reflection = reflection || near(at(kCoverX, row), reflected, 10);
    EXPECT_TRUE(reflection) << "the reflection under the cover";
}

// Closing while the workers run: nothing is left behind, nothing touches
// the catalogue after it went (the sanitizers watch).
class CatalogueClosing : public CatalogueFixture
{
};

TEST_F(CatalogueClosing, WhileAnyDownloadOrScreenshotLoadRuns)
{
    struct Case
    {
        const char* what;
        std::function<void()> start;
    };
    const Case cases[] = {
        { "configuration",
          [&] {
              server.setRoute("/getAdvertisedGames140.php", { { Server::Step::Hold, "", 0 } });
              open();
              ASSERT_TRUE(framesUntil([&] { return server.hits("/getAdvertisedGames140.php") == 1; }));
          } },
        { "pack",
          [&] {
              serveService();
              server.setRoute("/VUVPackages/GRND_EN_v2.VUV", Server::drip(std::string(4000, 'x'), 100, 50));
              open();
              ASSERT_TRUE(framesUntil([&] { return server.hits("/VUVPackages/GRND_EN_v2.VUV") == 1; }));
          } },
        { "demo",
          [&] {
              serveService();
              server.setRoute("/VUVPackages/SNWL_icon.png", Server::drip(std::string(4000, 'x'), 100, 50));
              open();
              ASSERT_TRUE(framesUntil([&] { return server.hits("/VUVPackages/SNWL_icon.png") == 1; }));
          } },
        { "screenshots",
          [&] {
              browse();
              touch(0, 160, 400, 160, 400);
              touch(1, 120, 400, 160, 400);
              frame();
              ASSERT_TRUE(vuv->shotsLoading());
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setNetwork(true);
        c.start();
        vuv.reset();
        server.setRoute("/getAdvertisedGames140.php", Server::status(404, ""));
    }
    // And through the pages, with a load running.
    setNetwork(false);
    browse();
    touch(0, 160, 400, 160, 400);
    touch(1, 120, 400, 160, 400);
    frame();
    vuv->coverPage(1)->quitVUV();
    EXPECT_TRUE(framesUntil([&] { return frame(); }));
}

// A host look-up the test holds holds neither the catalogue's closing nor
// the game behind it: the catalogue is gone before the look-up answers.
TEST_F(CatalogueClosing, AtOnceWhileAHostLookUpHangs)
{
    testsupport::HeldResolver resolver;
    setNetwork(true);
    open();
    ASSERT_TRUE(framesUntil([&] { return resolver.entered() == 1; }));
    vuv.reset();
    EXPECT_EQ(resolver.answered(), 0) << "the closing waited for the look-up";
}

} // namespace
