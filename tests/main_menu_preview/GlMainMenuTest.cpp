// On Mesa's OpenGL ES 1.1, in the game's 320 x 480 framebuffer: the main
// menu's movie draws the characters' carousel where its placeholder is, the
// current character in the middle, and gives the driver's batching option
// back as it was.
#include "PreviewFixture.h"
#include "support/GlTestContext.h"
#include "support/OnMesa.h"

#include <GLES/gl.h>

namespace mainmenu {
namespace {

class GlMainMenuTest : public testsupport::OnMesa<PreviewTest>
{
protected:
    // The framebuffer's centre, the landscape screen's too.
    static testsupport::Rgba centre()
    {
        uint8_t px[4] = {};
        glReadPixels(160, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return { px[0], px[1], px[2], px[3] };
    }
};

bool Near(const testsupport::Rgba& got, int red, int green, int blue)
{
    return std::abs(got.r - red) <= 8 && std::abs(got.g - green) <= 8 && std::abs(got.b - blue) <= 8;
}

TEST_F(GlMainMenuTest, TheCharactersPlaceholderDrawsTheMiddleCharacter)
{
    OpenMainMenu& menu = showing("char_select");
    engine::video::IVideoDriver& driver = *Application::s_videoDriver;
    const struct
    {
        unsigned item;
        int red, green, blue; // the sample's figures' shirts, at the centre
    } cases[] = { { 0, 105, 24, 21 }, { 1, 31, 85, 36 }, { 4, 105, 24, 21 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        carousel(menu, GSMainMenu::CAROUSEL_CHARACTERS).SetCurrentItem(c.item);
        driver.setOption(engine::video::EDO_BATCHING, false);
        advance(1);
        const testsupport::Rgba got = centre();
        EXPECT_TRUE(Near(got, c.red, c.green, c.blue)) << got;
        EXPECT_FALSE(driver.getOption(engine::video::EDO_BATCHING));
    }
    // The title shows no carousel.
    menu.OnFSCommand("load3D", "title");
    advance(1);
    EXPECT_FALSE(Near(centre(), 105, 24, 21));
}

} // namespace
} // namespace mainmenu
