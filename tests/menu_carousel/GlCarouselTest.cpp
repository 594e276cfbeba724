// On Mesa's OpenGL ES 1.1: an item carousel of coloured items drawn through
// the sample wheel and camera shows the middle item at the centre of the
// screen.

#include "Core/Application.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "CarouselFixture.h"
#include "packkit/GmapWriter.h"
#include "support/GlDriverTestContext.h"
#include "support/ScratchFolder.h"
#include "support/TestEngineDevice.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Renders a real carousel and reads back the pixel at the middle of the screen. The test writes
// the camera, the wheel, one single-coloured model per item, the library listing them and the
// descriptor into a scratch folder, then opens the carousel on these files. For each chosen item
// it sets the current item, updates, clears, renders and compares the colour. The application's
// device and driver pointers are borrowed for the length of the test.
class GlCarousel : public testsupport::GlDriverTestContext
{
};

const struct
{
    const char* file;
    uint8_t red, green, blue;
} kItems[] = {
    { "red.bdae", 255, 0, 0 },      { "green.bdae", 0, 255, 0 },     { "blue.bdae", 0, 0, 255 },
    { "yellow.bdae", 255, 255, 0 }, { "magenta.bdae", 255, 0, 255 },
};

TEST_F(GlCarousel, TheMiddleItemShowsAtTheScreenCentre)
{
    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice(driver);
    Application& app = Application::GetInstance();
    app.m_device = device;
    Application::s_videoDriver = driver;

    CarouselCamera().write("carousel_camera.bdae");
    CarouselWheelClips(7).write("wheel.bdae");
    packkit::GmapWriter library;
    // Records are written in the order of kItems, so an item number given to SetCurrentItem() also
    // picks its expected colour from the table.
    for (const auto& item : kItems) {
        packkit::AnimatedModelWriter model;
        model.meshNode("body", "", "", 100).place(-33, -33, 0).color(item.red, item.green, item.blue);
        model.write(item.file);
        library.record().string(item.file).string("").string(item.file).string(item.file).int32(0);
    }
    library.writeFile("library.gmap");
    packkit::CarouselDescriptorWriter descriptor;
    descriptor.cameraFile = "carousel_camera.bdae";
    descriptor.modelFile = descriptor.animationFile = "wheel.bdae";
    descriptor.writeFile("carousel.array");
    {
        // Lives in its own block so that it is destroyed while the device and driver are still
        // set.
        SubSpinMenuFramework carousel("carousel.array", "library.gmap");
        ASSERT_TRUE(carousel.IsValid());
        for (unsigned item : { 0u, 2u, 3u }) {
            SCOPED_TRACE(item);
            carousel.SetCurrentItem(item);
            carousel.Update();
            ASSERT_TRUE(driver->beginScene());
            driver->setClearColor(video::SColor(255, 0, 0, 0));
            // Cleared to black on each pass. No item is black, so neither an empty scene nor the
            // previous item's colour can pass the check.
            driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
            carousel.m_spinMenu->Render();
            EXPECT_TRUE(
                pixelIs(kWidth / 2, kHeight / 2, { kItems[item].red, kItems[item].green, kItems[item].blue, 255 }, 2));
            driver->endScene();
        }
    }
    // The application must let go of the device before the drop below gives up the test's
    // reference to it.
    app.m_device = nullptr;
    Application::s_videoDriver = nullptr;
    device->drop();
}

} // namespace
