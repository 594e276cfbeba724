// The buy prompt, the trophy banner, the unlocked item with its 3D part in
// the HUD's own scene, and the texts with one conversion the HUD fills.
#include "DisplaysFixture.h"

#include "Core/Application.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Game/Camera/GenericCamera.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "support/StreamCapture.h"
#include "support/WorldCharacter.h"
#include "video/IVideoDriver.h"

#include <cstring>

namespace {

using hudtest::DisplaysTest;

// Whether any node of the tree draws with lighting.
bool AnyLit(engine::scene::ISceneNode* node)
{
    // Checks the node's own materials, then its children depth first, and stops at the first lit
    // one.
    for (engine::u32 i = 0; i < node->getMaterialCount(); ++i) {
        if (node->getMaterial(i).getFlag(engine::video::EMF_LIGHTING))
            return true;
    }
    for (engine::scene::ISceneNode* child : node->getChildren()) {
        if (AnyLit(child))
            return true;
    }
    return false;
}

// The materials of the tree.
int Materials(engine::scene::ISceneNode* node)
{
    // Keeps the lighting check honest: a tree without materials would count as unlit, so the test
    // also asks for more than 0 here.
    int count = int(node->getMaterialCount());
    for (engine::scene::ISceneNode* child : node->getChildren())
        count += Materials(child);
    return count;
}

// A text is filled when it holds exactly one plain conversion of the expected kind; "%%" doesn't
// count as one. So "100%% %s" becomes "100% Night Owl", while "%s %s", a "%5d" with a width and a
// stray "%" at the end are left untouched.
TEST_F(DisplaysTest, OnlyATextWithOneConversionOfTheKindIsFilled)
{
    const struct
    {
        const char* format;
        char conversion;
        const char* expected;
    } cases[] = {
        { "You unlocked the deck %s", 's', "You unlocked the deck Night Owl" },
        { "%s %s", 's', "%s %s" },
        { "%n", 's', "%n" },
        { "100%%", 's', "100%%" },
        { "100%% %s", 's', "100% Night Owl" },
        { "no conversion", 's', "no conversion" },
        { "%s at the end %", 's', "%s at the end %" },
        { "", 's', "" },
        { "Best: %d", 'd', "Best: 1200" },
        { "Best: %s", 'd', "Best: %s" },
        { "Best: %5d", 'd', "Best: %5d" },
    };
    for (const auto& c : cases) {
        // The value is handed over as text for both kinds, so a number arrives already written
        // out.
        const char* value = c.conversion == 'd' ? "1200" : "Night Owl";
        std::string filled;
        const std::string logged =
            testsupport::PrintedBy([&] { filled = display->FormatText(c.format, c.conversion, value); }).err;
        EXPECT_EQ(filled, c.expected) << c.format;
        // A text left as it stands is named; a filled one, or one without
        // any conversion, is not.
        const std::string refusal = std::string("ERROR: HUD text \"") + c.format + "\" is not one %" + c.conversion +
            " conversion; shown as it stands\n";
        // Derives the expected log from the outcome: unchanged and containing a percent sign means
        // refused. "no conversion" and the empty text are unchanged too, but have no percent sign
        // and log nothing; "100%%" is logged and keeps both signs.
        const bool refused = filled == c.format && std::strchr(c.format, '%') != nullptr;
        EXPECT_EQ(logged, refused ? refusal : "") << c.format;
    }
}

TEST_F(DisplaysTest, TheTrophyBannerAndTheBuyPrompt)
{
    display->ShowUnlockedTrophy(2);
    EXPECT_TRUE(display->IsUnlockedTrophyShown());
    // A value other than 0, so that the check after hiding proves the time was cleared.
    display->m_trophyBannerTime = 5000;
    display->HideUnlockedTrophy();
    EXPECT_FALSE(display->IsUnlockedTrophyShown());
    EXPECT_EQ(display->m_trophyBannerTime, 0);
    display->BuyNow();
    // The log isn't emptied in between, so this fixes the order across banner and prompt. Trophy 2
    // counts from 0 and is shown as number 3.
    const std::vector<std::string> expected = { "show_trophy(Trophy unlocked,Trophy 3,3)", "hide_trophy()",
                                                "hide_scoreboard()", "init_moveList()", "buy_now()" };
    EXPECT_EQ(takeCalls(), expected);
}

TEST_F(DisplaysTest, ACharacterRewardShowsItsTextsAndNoPart)
{
    display->ShowUnlockedItem(-1, 3);
    EXPECT_EQ(root("rewardTitle"), "New skater");
    // \x11 separates the two lines. A hex escape runs on through hex digits and ends here because
    // P is not one; a second line starting with A to F would need its literal split.
    EXPECT_EQ(root("rewardInfo"), "A new skater joins the crew\x11Pick them in the skater menu");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{ "show_unlocked(characters)" });
    EXPECT_EQ(display->m_itemKind, -1);
    EXPECT_EQ(display->m_itemIndex, 3);
    EXPECT_EQ(display->m_itemObject, nullptr) << "the banner's display3dReward builds nothing";
    EXPECT_FALSE(display->controlsShown());
}

TEST_F(DisplaysTest, ABoardPartRewardTurnsThePartInTheItemScene)
{
    // Must outlive the calls below: the item index is looked up in the list of the ridden
    // character.
    const testsupport::WorldCharacter ridden(0);
    display->ShowUnlockedItem(0, 1);
    EXPECT_EQ(root("rewardTitle"), "New gear");
    EXPECT_EQ(root("rewardInfo"), "You unlocked the deck Night Owl");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{ "show_unlocked()" });
    EXPECT_EQ(display->m_itemIndex, 1) << "the character's second deck is the library's second";
    // ShowUnlockedItem only starts the banner. The part is built when the movie's first frame
    // sends display3dReward back to the HUD, so a null here can also mean the command never came.
    ASSERT_NE(display->m_itemObject, nullptr) << "the banner's first frame sent display3dReward";
    EXPECT_TRUE(display->m_itemCallbackSet);
    engine::scene::ISceneNode* node = display->m_itemObject->GetSceneNode();
    // The part hangs under the item scene's own root, where the item camera looks.
    EXPECT_EQ(node->getParent(), display->m_itemScene->getRootSceneNode());
    EXPECT_GT(Materials(node), 0);
    EXPECT_FALSE(AnyLit(node));

    display->HideUnlockedItem();
    EXPECT_EQ(display->m_itemObject, nullptr);
    // Hiding must take the part out of the scene as well as clear the pointer, or parts would pile
    // up from one reward to the next.
    EXPECT_EQ(display->m_itemScene->getRootSceneNode()->getChildren().getSize(), 1u) << "only the camera stays";
    EXPECT_EQ(display->m_itemKind, -1);
    EXPECT_FALSE(display->m_itemCallbackSet);
    EXPECT_TRUE(display->controlsShown());
    EXPECT_EQ(takeCalls(), std::vector<std::string>{ "hide_unlocked()" });
}

// The main menu tells the ride 0 or 3 for its two characters: the banner
// names the part it turns, the item of the ridden character's own list.
TEST_F(DisplaysTest, EitherCharactersRewardNamesThePartItTurns)
{
    const SkateInventoryConfiguration& inventory = *m_app.m_inventory;
    const char* const kinds[] = { "deck", "trucks", "wheels" };
    for (int character : { 0, 3 }) {
        // Rebuilt for each character, so the lists searched by the HUD and those read from the
        // inventory here belong to the same one.
        const testsupport::WorldCharacter ridden(character);
        for (int kind = 0; kind < 3; ++kind) {
            const InventoryItemDescriptorArray* items = inventory.GetItems(character, kind);
            ASSERT_NE(items, nullptr) << "no lists for character " << character;
            for (int item = 0; item < static_cast<int>(items->GetCount()); ++item) {
                SCOPED_TRACE(std::to_string(character) + " " + kinds[kind] + " " + std::to_string(item));
                display->ShowUnlockedItem(kind, item);
                // An item number counts within the character's own list, while m_itemIndex is the
                // library entry it maps to. The two may differ, so the name below is read by
                // m_itemIndex. This is an assertion because a wrong index would make that look-up
                // meaningless.
                ASSERT_EQ(display->m_itemIndex, inventory.GetMapId(character, kind, item));
                EXPECT_EQ(root("rewardInfo"),
                          std::string("You unlocked the ") + kinds[kind] + " " +
                              inventory.GetLibrary(kind).Get(display->m_itemIndex)->m_name.get());
                // Clears the part, so the next item starts without one.
                display->HideUnlockedItem();
            }
        }
    }
}

TEST_F(DisplaysTest, APartNoLibraryEntryNamesStillShowsItsBannerWithoutAPart)
{
    SkateInventoryConfiguration* inventory = m_app.m_inventory;
    // Taken away for one call and put back before the first expectation. Without an inventory the
    // look-up ends at -1: the banner still appears, with an empty name after "trucks ".
    m_app.m_inventory = nullptr;
    const std::string shown = testsupport::PrintedBy([&] { display->ShowUnlockedItem(1, 0); }).err;
    m_app.m_inventory = inventory;
    EXPECT_NE(shown.find("ERROR: HUD unlocked part -1 of kind 1 names no library entry; no 3D part\n"),
              std::string::npos)
        << shown;
    EXPECT_EQ(root("rewardInfo"), "You unlocked the trucks ");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{ "show_unlocked()" });
    EXPECT_EQ(display->m_itemIndex, -1);
    EXPECT_EQ(display->m_itemObject, nullptr);

    const struct
    {
        int kind, index;
        const char* logged;
    } parts[] = {
        { 0, -1, "ERROR: HUD unlocked part -1 of kind 0 names no library entry; no 3D part\n" },
        { 2, 3, "ERROR: HUD unlocked part 3 of kind 2 names no library entry; no 3D part\n" },
        { 3, 0, "" }, // a character: no part to build
    };
    for (const auto& part : parts) {
        // Kind and index are set by hand and the command is sent directly, which reaches the part
        // builder without the look-up in ShowUnlockedItem. Index 3 of kind 2 tries the upper end
        // of the library, -1 the lower.
        display->m_itemKind = part.kind;
        display->m_itemIndex = part.index;
        const std::string logged = testsupport::PrintedBy([&] { display->OnFSCommand("display3dReward", ""); }).err;
        EXPECT_EQ(display->m_itemObject, nullptr) << part.kind << " " << part.index;
        EXPECT_EQ(logged, part.logged) << part.kind << " " << part.index;
    }
    display->HideUnlockedItem();
    clearCalls();
    // An unknown kind is refused earlier than a missing part: with 7 not even the banner is shown.
    EXPECT_EQ(testsupport::PrintedBy([&] { display->ShowUnlockedItem(7, 0); }).err,
              "ERROR: HUD unlocked item of unknown kind 7; not shown\n");
    EXPECT_TRUE(takeCalls().empty()) << "an unknown kind shows nothing";
}

TEST_F(DisplaysTest, TurningTheScreenTurnsTheItemCamerasProjection)
{
    ASSERT_NE(display->m_itemCamera, nullptr);
    engine::scene::ICameraSceneNode* camera = display->m_itemCamera->GetCamera();
    EXPECT_EQ(display->m_itemScene->getActiveCamera(), camera);
    EXPECT_EQ(camera->getTarget(), engine::core::vector3df(0, 0, 15));
    // Entry 1 lies off the diagonal and is filled because the projection is turned by a quarter.
    // Turning the other way, from 90 to 270 degrees, flips its sign.
    const float before = camera->getProjectionMatrix()[1];
    // Without this a projection that isn't turned would pass below, since 0 equals -0.
    EXPECT_NE(before, 0.0f);
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    const auto orientation = driver->getOrthoOrientation();
    driver->setOrthoOrientation(orientation == engine::video::EOO_90 ? engine::video::EOO_270 : engine::video::EOO_90);
    display->OnOrientationChanged();
    EXPECT_FLOAT_EQ(camera->getProjectionMatrix()[1], -before);
    // The driver is shared through Application, so its orientation is put back for the tests that
    // follow.
    driver->setOrthoOrientation(orientation);
}

} // namespace
