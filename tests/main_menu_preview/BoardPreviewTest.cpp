// The character previews: a board under each character wearing its
// equipped parts, the selection animation and what it does to the
// carousels, and the textures the menu leaves in the driver.
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "PreviewFixture.h"
#include "scene/ISceneNode.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace mainmenu {
namespace {

using BoardPreviewTest = PreviewTest;

// The texture a board's part wears (its mesh is the named node's first
// child).
std::string Wears(const SimpleAnimatedWorldObject& board, const char* node)
{
    // Goes from the named node to its first child and reads texture 0 of material 0. A missing
    // node, a node without children, a mesh without materials and an empty texture slot all end as
    // "(none)", so a comparison fails with a readable name instead of a crash.
    const engine::scene::ISceneNode* part = board.FindSceneNode(node);
    engine::scene::ISceneNode* mesh = part && !part->getChildren().empty() ? *part->getChildren().begin() : nullptr;
    const engine::video::ITexture* texture =
        mesh && mesh->getMaterialCount() > 0 ? mesh->getMaterial(0).getTexture(0) : nullptr;
    const std::string path = texture ? texture->getName().c_str() : "(none)";
    // Keeps what follows the last slash. Without a slash rfind gives npos, and npos + 1 wraps to
    // 0, so "(none)" comes through whole.
    return path.substr(path.rfind('/') + 1);
}

// Deck, trucks, wheels: the same order as the part kinds 0, 1 and 2 that index m_selected.
std::vector<std::string> Worn(const SimpleAnimatedWorldObject& board)
{
    return { Wears(board, "skateboard"), Wears(board, "skateboard_trucks"), Wears(board, "skateboard_wheels") };
}

// A snapshot of the file names the driver lists at the moment of the call. The names are copies,
// so they can still be compared after the menu has let its textures go.
std::vector<std::string> DriverTextures()
{
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    std::vector<std::string> names;
    for (engine::u32 i = 0; i < driver->getTextureCount(); ++i) {
        const std::string path = driver->getTextureByIndex(i)->getName().c_str();
        names.push_back(path.substr(path.rfind('/') + 1));
    }
    return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(BoardPreviewTest, EachCharacterCarriesABoardInItsEquippedParts)
{
    OpenMainMenu& menu = enterLoaded();
    // Indexed by i % 2: the even characters wear the first set, the odd ones the second.
    const std::vector<std::string> parts[2] = { { "deck_plain_maple.tga", "truck_silver.tga", "wheel_street.tga" },
                                                { "deck_plain_maple.tga", "truck_black_iron.tga", "wheel_park.tga" } };
    SubSpinMenuFramework& characters = carousel(menu, GSMainMenu::CAROUSEL_CHARACTERS);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const SimpleAnimatedWorldObject& board = *menu.GetBoard(i);
        // Hanging under the character's own carousel node, the board moves along with it as the
        // carousel turns.
        EXPECT_EQ(board.GetSceneNode()->getParent(), characters.m_nodes[i]);
        EXPECT_EQ(Worn(board), parts[i % 2]);
        EXPECT_FALSE(board.FindSceneNode("skateboard_goofy")->isVisible());
        EXPECT_FALSE(characters.m_items[i]->FindSceneNode("skater_goofy")->isVisible());
        EXPECT_STREQ(board.GetCurrentAnimName(), i % 2 ? "menu_japanese_punk_idle" : "menu_tatoo_guy_idle");
    }
}

TEST_F(BoardPreviewTest, ChangingTheEquipmentChangesTheBoardAndUnknownPartsShowTheDefault)
{
    OpenMainMenu& menu = enterLoaded();
    // A reference to the record the menu itself reads; a change to it shows on the board only once
    // ChangeSkateboard runs.
    SkaterConfiguration& record = *menu.GetSkaterConfig(0);
    record.m_selected[2] = 1; // "Park 54"
    menu.ChangeSkateboard(0);
    EXPECT_EQ(Worn(*menu.GetBoard(0)),
              (std::vector<std::string>{ "deck_plain_maple.tga", "truck_silver.tga", "wheel_park.tga" }));
    record.m_selected[0] = 99; // past the character's list
    record.m_selected[1] = -1;
    // Each kind is judged by itself: the deck and the trucks fall back to their defaults, while
    // the valid wheels from before stay on.
    const std::string refused = testsupport::PrintedBy([&] { menu.ChangeSkateboard(0); }).err;
    for (const char* line :
         { "character 0 equips part 99 of kind 0, which its inventory lacks; the board shows the default",
           "character 0 equips part -1 of kind 1, which its inventory lacks; the board shows the default" })
        EXPECT_NE(refused.find(line), std::string::npos) << line << " in:\n" << refused;
    EXPECT_EQ(Worn(*menu.GetBoard(0)),
              (std::vector<std::string>{ "skateboard_qav_deck.tga", "skateboard_qav_trucks.tga", "wheel_park.tga" }));
    // One below and one past the eight characters. These calls have no expectation of their own;
    // the test only has to get through them.
    for (int outside : { -1, 8 }) {
        menu.ChangeSkateboard(outside);
        menu.FreeTexture(menu.GetBoard(0)->GetSceneNode(), outside);
        menu.ReplaceTexture(menu.GetBoard(0)->GetSceneNode(), outside, 0, 0, 0);
    }
    // "load3D" "char_select" dresses the current character's board.
    record.m_selected[0] = 2;
    // The trucks are still at -1 while the deck is valid again, so exactly one line is due.
    // Comparing the whole output also catches a board dressed twice or a complaint about another
    // kind.
    const std::string dressed = testsupport::PrintedBy([&] { menu.OnFSCommand("load3D", "char_select"); }).err;
    EXPECT_EQ(dressed,
              "ERROR: character 0 equips part -1 of kind 1, which its inventory lacks; the board shows the "
              "default\n");
    EXPECT_EQ(Wears(*menu.GetBoard(0), "skateboard"), "deck_sunburst.tga");
}

TEST_F(BoardPreviewTest, TheSelectionPlaysUntilTheCharacterScreenComesBack)
{
    OpenMainMenu& menu = showing("char_select");
    SubSpinMenuFramework& characters = carousel(menu, GSMainMenu::CAROUSEL_CHARACTERS);
    characters.SetCurrentItem(1);
    menu.GetSkaterConfig(1)->m_selected[0] = 2; // "Sunburst"
    // Ids no list gives, as if another character's had been refreshed.
    for (int kind = 0; kind < 3; ++kind) {
        SubSpinMenuFramework& parts = carousel(menu, GSMainMenu::CAROUSEL_DECKS + kind);
        // Fills every slot with the last index, so three decks read 2, 2, 2 and two trucks read 1,
        // 1. The rising ids expected below can then only come from a refresh.
        std::fill_n(parts.m_ids, parts.m_count, parts.m_count - 1);
    }
    menu.OnFSCommand("playCharAnim", "");
    EXPECT_STREQ(characters.m_items[1]->GetCurrentAnimName(), "menu_japanese_punk_select");
    EXPECT_STREQ(menu.GetBoard(1)->GetCurrentAnimName(), "menu_japanese_punk_select");
    // The part carousels show character 1's lists, on its equipped parts.
    const std::vector<unsigned> ids[3] = { { 0, 1, 2 }, { 0, 1 }, { 0, 1, 2 } };
    // Deck 2 was set above; trucks 1 and wheels 1 are what character 1 already wears, the black
    // iron and the park wheels.
    const unsigned equipped[3] = { 2, 1, 1 };
    for (int kind = 0; kind < 3; ++kind) {
        SubSpinMenuFramework& parts = carousel(menu, GSMainMenu::CAROUSEL_DECKS + kind);
        EXPECT_EQ(std::vector<unsigned>(parts.m_ids, parts.m_ids + parts.m_count), ids[kind]) << kind;
        EXPECT_EQ(menu.CurrentItem(GSMainMenu::CAROUSEL_DECKS + kind), equipped[kind]) << kind;
    }
    // Neither a finger nor the arrows turn the character.
    drag(345, 330, 200);
    menu.OnFSCommand("rotate", "ccw");
    // A turn plays out over several frames, so the menu comes to rest first; checked at once, a
    // turn just begun could still report the old item.
    settle(menu);
    EXPECT_EQ(characters.m_spinMenu->m_state, SpinMenu::STATE_IDLE);
    EXPECT_EQ(menu.CurrentItem(GSMainMenu::CAROUSEL_CHARACTERS), 1u);

    menu.OnFSCommand("load3D", "char_select");
    EXPECT_STREQ(characters.m_items[1]->GetCurrentAnimName(), "menu_japanese_punk_idle");
    // The same drag as before now moves from character 1 to 2, which shows that the selection held
    // it back earlier and not the length of the drag.
    drag(345, 330, 200);
    settle(menu);
    EXPECT_EQ(menu.CurrentItem(GSMainMenu::CAROUSEL_CHARACTERS), 2u);
}

// Turned to on the character screen, before a selection refreshed the part
// carousels, each character's shop names the part each item shows, and
// that part is the item of the character's own list. The character the
// ride is told (which the pause menu's shop and the career's reward read)
// lists the same parts.
TEST_F(BoardPreviewTest, EachCharactersShopNamesThePartsItShowsAndItsRideReads)
{
    OpenMainMenu& menu = showing("char_select");
    const SkateInventoryConfiguration& inventory = *m_app.m_inventory;
    // In the order of the kinds, so one index picks the tab, the carousel and the inventory's
    // library.
    const char* const tabs[] = { "decks", "trucks", "wheels" };
    for (unsigned character = 0; character < 8; ++character) {
        SCOPED_TRACE(character);
        if (character > 0) {
            menu.OnFSCommand("rotate", "ccw"); // the next character
            settle(menu);
        }
        // Stops the test if a turn failed, as everything after it would be compared with the wrong
        // character's list.
        ASSERT_EQ(menu.CurrentItem(GSMainMenu::CAROUSEL_CHARACTERS), character);
        for (int kind = 0; kind < 3; ++kind) {
            SubSpinMenuFramework& parts = carousel(menu, GSMainMenu::CAROUSEL_DECKS + kind);
            for (unsigned item = 0; item < parts.m_count; ++item) {
                SCOPED_TRACE(std::string(tabs[kind]) + " " + std::to_string(item));
                // The item is chosen before "load3D", since that command is what puts the part's
                // name on the screen.
                parts.SetCurrentItem(item);
                menu.OnFSCommand("load3D", tabs[kind]);
                // The carousel's id is an index into the kind's library. The name on screen must
                // be the one at that index, and GetMapId must give the same index for this
                // character and slot.
                const int shown = static_cast<int>(parts.m_ids[item]);
                EXPECT_EQ(root(menu, "part_name"), inventory.GetLibrary(kind).Get(shown)->m_name.get());
                EXPECT_EQ(shown, inventory.GetMapId(static_cast<int>(character), kind, static_cast<int>(item)));
            }
        }
        // Brings the characters back to the front, so that the next "rotate" turns them and not
        // the wheels shown last.
        menu.OnFSCommand("load3D", "char_select");
    }
    for (unsigned character = 0; character < 8; ++character) {
        carousel(menu, GSMainMenu::CAROUSEL_CHARACTERS).SetCurrentItem(character);
        menu.OnFSCommand("startGame", "free_ride");
        // The ride's index may differ from the carousel's; what counts is that both map every
        // listed item to the same part.
        const int ridden = World::GetInstance().m_characterIndex;
        for (int kind = 0; kind < 3; ++kind) {
            const int listed = static_cast<int>(carousel(menu, GSMainMenu::CAROUSEL_DECKS + kind).m_count);
            for (int item = 0; item < listed; ++item)
                EXPECT_EQ(inventory.GetMapId(ridden, kind, item),
                          inventory.GetMapId(static_cast<int>(character), kind, item))
                    << character << " rides as " << ridden << ", kind " << kind << " item " << item;
        }
    }
}

// The default textures, held as the game's own board would hold them
// (the scene-file cache lets go of textures only it and the driver hold).
class HeldDefaults
{
public:
    // Takes one reference on each default, so the driver is not its only holder. It needs a live
    // driver that finds all three names, as grab is called on each result.
    HeldDefaults()
    {
        for (const char* name : kNames)
            m_held.push_back(Application::s_videoDriver->getTexture(name));
        for (engine::video::ITexture* texture : m_held)
            texture->grab();
    }
    // Gives back exactly the references taken above. As a local of a test body, the object goes
    // before the fixture's TearDown, while the driver is still there.
    ~HeldDefaults()
    {
        for (engine::video::ITexture* texture : m_held)
            texture->drop();
    }
    static constexpr const char* kNames[] = { "skateboard_qav_deck.tga", "skateboard_qav_trucks.tga",
                                              "skateboard_qav_wheels.tga" };

private:
    std::vector<engine::video::ITexture*> m_held;
};

TEST_F(BoardPreviewTest, LeavingRemovesThePartTexturesButTheDefaults)
{
    OpenMainMenu& menu = enterLoaded();
    // No character wears the sunburst deck at the start, yet the menu has loaded it. Without this
    // check, its absence after leaving would prove nothing.
    ASSERT_TRUE(Holds(DriverTextures(), "deck_sunburst.tga"));
    // Has to be taken before the menu goes and to last until the names are read.
    const HeldDefaults held;
    menu.dtor(m_app.m_stateMachine);
    const std::vector<std::string> left = DriverTextures();
    for (const char* part :
         { "deck_plain_maple.tga", "deck_sunburst.tga", "truck_silver.tga", "wheel_park.tga", "char_select_black.tga" })
        EXPECT_FALSE(Holds(left, part)) << part;
    for (const char* fallback : HeldDefaults::kNames)
        EXPECT_TRUE(Holds(left, fallback)) << fallback;
}

// Here a default is also one of the inventory's parts, so clearing every listed part on leaving
// would take it along; the default has to win.
TEST_F(ShortInventoryTest, ADefaultTheInventoryListsStaysWhenLeaving)
{
    OpenMainMenu& menu = enterLoadedSkipping();
    const HeldDefaults held;
    menu.dtor(m_app.m_stateMachine);
    EXPECT_TRUE(Holds(DriverTextures(), "skateboard_qav_trucks.tga"));
}

} // namespace
} // namespace mainmenu
