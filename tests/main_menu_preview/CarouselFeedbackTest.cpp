// What the movie hears of the shown carousel, frame by frame: the item it
// came to rest on, the arrows a finger's turn lights, whether it rests, and
// the slide of a finger's turn.
#include "Data/Settings/SkaterConfiguration.h"
#include "PreviewFixture.h"

namespace mainmenu {
namespace {

using CarouselFeedbackTest = PreviewTest;

// The characters' touch rectangle spans x 120 to 360 and y 40 to 250.
constexpr int kY = 200;

TEST_F(CarouselFeedbackTest, DraggingTheCharactersSendsTheNewCharacterAndSlidesOnce)
{
    OpenMainMenu& menu = showing("char_select");
    carousel(menu, GSMainMenu::CAROUSEL_CHARACTERS).SetCurrentItem(1);
    advance(1);
    clearCalls(menu);
    drag(345, 330, kY); // to the left: counter-clockwise, the next item
    settle(menu);
    EXPECT_EQ(menu.CurrentItem(GSMainMenu::CAROUSEL_CHARACTERS), 2u);
    EXPECT_EQ(root(menu, "array_index"), "2");
    EXPECT_EQ(count(menu, "LoadCharacter()"), 1);
    EXPECT_EQ(slides, 1);
}

TEST_F(CarouselFeedbackTest, AFingersTurnLightsItsArrowUntilRestButTheMoviesArrowsDoNot)
{
    OpenMainMenu& menu = showing("char_select");
    advance(1);
    clearCalls(menu);
    drag(330, 345, kY); // to the right: clockwise
    settle(menu);
    EXPECT_EQ(movieCalls(menu),
              (std::vector<std::string>{ "LockCarousselMenu()", "ScrollLeft()", "UnlockCarousselMenu()", "ScrollLeft()",
                                         "LoadCharacter()" }));
    EXPECT_EQ(root(menu, "array_index"), "7");

    clearCalls(menu);
    menu.OnFSCommand("rotate", "cw");
    settle(menu);
    EXPECT_EQ(movieCalls(menu),
              (std::vector<std::string>{ "LockCarousselMenu()", "UnlockCarousselMenu()", "LoadCharacter()" }));
    EXPECT_EQ(slides, 2); // the finger's, and the command's own
}

TEST_F(CarouselFeedbackTest, IdleIsSentOnlyOnChanges)
{
    OpenMainMenu& menu = showing("char_select");
    menu.SetFlashVariable("is_idle", "before");
    advance(3);
    EXPECT_EQ(movieCalls(menu), std::vector<std::string>{ "UnlockCarousselMenu()" });
    EXPECT_EQ(root(menu, "is_idle"), "1");
    menu.SetFlashVariable("is_idle", "before");
    advance(3);
    EXPECT_EQ(root(menu, "is_idle"), "before");
    EXPECT_EQ(count(menu, "UnlockCarousselMenu()"), 1);
    // The title shows no carousel: the movie is told it rests every frame.
    menu.OnFSCommand("load3D", "title");
    advance(1);
    EXPECT_EQ(root(menu, "is_idle"), "1");
}

TEST_F(CarouselFeedbackTest, ARestingTruckIsEquippedUnlessLocked)
{
    // Character 0's trucks: 0 owned and equipped, 1 locked.
    const struct
    {
        unsigned from;
        int to;
        const char* locked;
        int equipped;
    } cases[] = { { 0, 1, "1", 0 }, { 1, 0, "0", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        OpenMainMenu& menu = showing("trucks");
        SkaterConfiguration& record = *menu.GetSkaterConfig(0);
        record.m_selected[1] = 0;
        carousel(menu, GSMainMenu::CAROUSEL_TRUCKS).SetCurrentItem(c.from);
        advance(1);
        clearCalls(menu);
        menu.OnFSCommand("rotate", "ccw");
        settle(menu);
        EXPECT_EQ(menu.CurrentItem(GSMainMenu::CAROUSEL_TRUCKS), static_cast<unsigned>(c.to));
        EXPECT_EQ(root(menu, "array_index"), std::to_string(c.to));
        EXPECT_EQ(root(menu, "isLocked"), c.locked);
        EXPECT_EQ(count(menu, "LoadTrucks()"), 1);
        EXPECT_EQ(record.m_selected[1], c.equipped);
    }
}

} // namespace
} // namespace mainmenu
