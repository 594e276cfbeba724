// The item carousel over an object library: items prepared for the menu
// (lock markers, mask materials, no lighting), the outer slots hidden, the
// one-update changed flag, SetCurrentItem, refusals, and a real wheel
// turning on the engine clock.

#include "CarouselFixture.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "packkit/GmapWriter.h"
#include "scene/ISceneNode.h"
#include "support/ManualClock.h"
#include "video/SMaterial.h"

#include <gtest/gtest.h>

namespace {

using namespace carouseltest;

// The first material of the node or of the first node below it that has one.
const engine::video::SMaterial* materialOf(engine::scene::ISceneNode* node)
{
    // Lets a failed FindSceneNode be passed straight in: the null comes back and the caller's
    // assertion reports it.
    if (!node)
        return nullptr;
    if (node->getMaterialCount() > 0)
        return &node->getMaterial(0);
    // Depth first: everything below one child is searched before the next child is looked at.
    for (engine::scene::ISceneNode* child : node->getChildren())
        if (const engine::video::SMaterial* material = materialOf(child))
            return material;
    return nullptr;
}

// Puts an item model and a library of eight entries into place before each test. Eight is one more
// than the seven slots, so one item is always without a slot. A test that needs another size calls
// library again before it builds its menu.
class SubSpinMenuFrameworkTest : public CarouselTest
{
protected:
    void SetUp() override
    {
        CarouselTest::SetUp();
        packkit::AnimatedModelWriter item;
        // "deck" and "grip" differ in the "mask" argument, which gives the first test a plain and
        // a masked mesh to compare; "lock" is the node the menu must find as its marker.
        item.node("board").meshNode("deck", "board").meshNode("lock", "board").meshNode("grip", "board", "mask");
        write("item.bdae", item.clip("idle", 0, 1000).bytes());
        library(8);
    }
    // "library.gmap" of `count` entries, each the item model as its own
    // animations.
    void library(int count)
    {
        // The file is written anew under the same name, so a later call replaces the library, and
        // a count of 0 leaves one without records.
        packkit::GmapWriter gmap;
        for (int i = 0; i < count; ++i)
            gmap.record().string("item.bdae").string("").string("item.bdae").string("item").int32(0);
        gmap.writeFile("library.gmap");
    }
};

TEST_F(SubSpinMenuFrameworkTest, ItemsAreLockMarkedUnlitAndMaskedAndOnlyTheMiddleSlotsShow)
{
    ScriptedWheel wheel;
    SubSpinMenuFramework menu(carousel(7).c_str(), "library.gmap", &wheel);
    ASSERT_TRUE(menu.IsValid());
    ASSERT_EQ(8u, menu.m_count);
    EXPECT_EQ(7u, menu.m_slotCount);
    // This runs over all eight items, so the one that has no slot must be prepared like the rest.
    for (unsigned i = 0; i < menu.m_count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, menu.m_ids[i]);
        ASSERT_NE(nullptr, menu.m_lockMarkers[i]);
        EXPECT_STREQ("lock", menu.m_lockMarkers[i]->getName());
        const engine::video::SMaterial* deck = materialOf(menu.m_items[i]->FindSceneNode("deck"));
        const engine::video::SMaterial* grip = materialOf(menu.m_items[i]->FindSceneNode("grip"));
        ASSERT_TRUE(deck && grip);
        EXPECT_FALSE(deck->getFlag(engine::video::EMF_LIGHTING));
        // The plain mesh is checked too, or a menu that gave every mesh the mask material would
        // pass.
        EXPECT_NE(15, int(deck->getMaterialType()));
        EXPECT_EQ(15, int(grip->getMaterialType()));
    }
    // Slot 3 is the middle; it and its two neighbours show, and the two outer slots on each side
    // are hidden.
    const bool shown[7] = { false, false, true, true, true, false, false };
    for (unsigned j = 0; j < 7; ++j)
        EXPECT_EQ(shown[j], menu.m_spinMenu->m_slots[j]->isVisible()) << "slot " << j;
}

TEST_F(SubSpinMenuFrameworkTest, ChangedHoldsForTheOneUpdateThatRestsOnANewItem)
{
    ScriptedWheel wheel;
    SubSpinMenuFramework menu(carousel(7).c_str(), "library.gmap", &wheel);
    // One step clockwise from item 0 wraps to item 7 of 8. The target has moved already, but the
    // menu reports the change only when the wheel rests.
    menu.m_spinMenu->RotateCW();
    menu.Update();
    EXPECT_FALSE(menu.m_changed) << "still turning";
    wheel.playing = false;
    menu.Update();
    EXPECT_TRUE(menu.m_changed);
    EXPECT_EQ(7u, menu.m_position);
    // No turn has happened since, so this update must take the flag down again.
    menu.Update();
    EXPECT_FALSE(menu.m_changed);
}

TEST_F(SubSpinMenuFrameworkTest, SetCurrentItemPastTheCountSelectsTheFirst)
{
    ScriptedWheel wheel;
    SubSpinMenuFramework menu(carousel(7).c_str(), "library.gmap", &wheel);
    // The selection is seated without a turn or an Update: item 5 is under the middle slot as soon
    // as the call returns.
    menu.SetCurrentItem(5);
    EXPECT_EQ(5u, menu.m_position);
    EXPECT_EQ(5u, menu.m_spinMenu->m_target);
    EXPECT_EQ(menu.m_spinMenu->m_slots[3], menu.m_nodes[5]->getParent());
    // The count itself, 8, is the first index out of range. Both the menu's own position and that
    // of the carousel under it must fall back to 0.
    menu.SetCurrentItem(menu.m_count);
    EXPECT_EQ(0u, menu.m_position);
    EXPECT_EQ(0u, menu.m_spinMenu->m_position);
    EXPECT_EQ(menu.m_spinMenu->m_slots[3], menu.m_nodes[0]->getParent());
    menu.Update();
    EXPECT_FALSE(menu.m_changed) << "a selection made by the owner is not a change";
}

TEST_F(SubSpinMenuFrameworkTest, AnOwnerKeepingFewerItemsGetsTheFirstOnes)
{
    // The library holds eight. A limit of 5 drops three items and logs one error, 8 fits exactly,
    // and 9 leaves all eight without an error.
    const struct
    {
        unsigned maxItems;
        unsigned count;
        int errors;
    } cases[] = { { 5, 5, 1 }, { 8, 8, 0 }, { 9, 8, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxItems);
        ScriptedWheel wheel;
        loggedErrors();
        SubSpinMenuFramework menu(carousel(7).c_str(), "library.gmap", &wheel, c.maxItems);
        EXPECT_EQ(loggedErrors(), c.errors);
        ASSERT_EQ(menu.m_count, c.count);
        EXPECT_EQ(menu.m_spinMenu->m_itemCount, c.count);
        menu.SetCurrentItem(c.count);
        EXPECT_EQ(menu.m_position, 0u) << "the first item past the kept ones selects the first";
    }
}

TEST_F(SubSpinMenuFrameworkTest, FewerThanSevenSlotsOrNoItemsAreRefused)
{
    ScriptedWheel wheel;
    // Both carousels are written first, so that no error from making them falls into the counts
    // below.
    const std::string six = carousel(6), seven = carousel(7);
    loggedErrors();
    SubSpinMenuFramework fewSlots(six.c_str(), "library.gmap", &wheel);
    EXPECT_FALSE(fewSlots.IsValid());
    EXPECT_EQ(1, loggedErrors());
    // The first menu has already been built, so replacing the library now affects only the second.
    library(0);
    loggedErrors();
    SubSpinMenuFramework noItems(seven.c_str(), "library.gmap", &wheel);
    EXPECT_FALSE(noItems.IsValid());
    EXPECT_EQ(1, loggedErrors());
    // A refused menu can still be updated and given a selection; both calls must come back without
    // reporting a change.
    for (SubSpinMenuFramework* menu : { &fewSlots, &noItems }) {
        menu->Update();
        menu->SetCurrentItem(3);
        EXPECT_FALSE(menu->m_changed);
    }
}

TEST_F(SubSpinMenuFrameworkTest, TheWheelModelTurnsOnTheEngineClock)
{
    // Declared before the menu, so the clock is in place when the menu is built and outlasts it.
    testsupport::ManualClock clock;
    // No wheel is passed, so here the carousel's own model plays the clips.
    SubSpinMenuFramework menu(carousel(7).c_str(), "library.gmap");
    ASSERT_TRUE(menu.IsValid());
    menu.m_spinMenu->RotateCCW();
    menu.Update();
    EXPECT_EQ(SpinMenu::STATE_CCW, menu.m_spinMenu->m_state);
    clock.Advance(100);
    menu.Update();
    EXPECT_EQ(SpinMenu::STATE_CCW, menu.m_spinMenu->m_state) << "the 300 ms clip plays";
    // 100 + 250 = 350 ms, past the clip's 300, so this update ends the turn and moves from item 0
    // to 1.
    clock.Advance(250);
    menu.Update();
    EXPECT_EQ(SpinMenu::STATE_IDLE, menu.m_spinMenu->m_state);
    EXPECT_TRUE(menu.m_changed);
    EXPECT_EQ(1u, menu.m_position);
}

} // namespace
