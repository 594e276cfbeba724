#pragma once
// A HUD of type `Hud` on the generator's "Tricks.swf", drawn by Mesa's
// OpenGL ES 1.1 in the game's 320 x 480 framebuffer: the movie written into
// a scratch folder the case runs in, the application's device and driver
// set, the Flash layer up and the HUD initialised. A fixture adds what its
// HUD needs beyond the movie in `Prepare` and takes it down in `Finish`; the
// application's start files are there before, empty, for it to replace.

#include "Core/Application.h"
#include "MenuMovieSamples.h"
#include "menufx/RenderFX.h"
#include "support/ApplicationTestSupport.h"
#include "support/GlDriverTestContext.h"
#include "support/SampleMenuHost.h"
#include "support/ScratchFolder.h"
#include "support/TestEngineDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

template <typename Hud>
class HudOnMesaFixture : public GlDriverTestContext
{
protected:
    engine::core::dimension2d<engine::s32> frameSize() const override { return { 320, 480 }; }

    void SetUp() override
    {
        GlDriverTestContext::SetUp();
        folder = std::make_unique<ScratchFolder>(ScratchFolder::Entered);
        const std::vector<uint8_t> movie = TricksMovie();
        folder->write("Tricks.swf", std::string(movie.begin(), movie.end()));
        Application& app = Application::GetInstance();
        device = new TestEngineDevice(driver);
        app.m_device = device;
        Application::s_videoDriver = driver;
        menuhost::InitializeFlash(driver);
        apptest::WriteMissingStartFiles(folder->path());
        Prepare();
        hud = std::make_unique<Hud>();
        hud->Init();
    }
    void TearDown() override
    {
        hud.reset();
        RenderFX::Finalize();
        Finish();
        Application& app = Application::GetInstance();
        app.m_device = nullptr;
        Application::s_videoDriver = nullptr;
        device->drop();
        folder.reset();
        GlDriverTestContext::TearDown();
    }
    virtual void Prepare() { }
    virtual void Finish() { }

    // Starts a frame over a black screen and draws the HUD in it; the caller
    // reads its pixels, then ends the frame.
    void beginHudFrame()
    {
        driver->setClearColor(engine::video::SColor(255, 0, 0, 0));
        EXPECT_TRUE(driver->beginScene());
        driver->clearBuffers(engine::video::ECB_COLOR | engine::video::ECB_DEPTH);
        hud->Render();
    }
    // The pixel at (x, y) of the landscape screen (y from the top), read in
    // the portrait framebuffer.
    static Rgba screenPixel(int x, int y) { return readPixel(319 - y, 479 - x); }

    std::unique_ptr<ScratchFolder> folder;
    TestEngineDevice* device = nullptr;
    std::unique_ptr<Hud> hud;
};

} // namespace testsupport
