// The carousel's slots and turns: which item each slot carries, the turn
// states on a scripted wheel, the command latch, and refused carousels.

#include "CarouselFixture.h"
#include "scene/ISceneManager.h"

#include <gtest/gtest.h>

namespace {

using namespace carouseltest;

// Where fewer items than slots name one item twice, the slot nearer the
// middle carries it: the shown middle three keep the target and its
// neighbours.
TEST_F(CarouselTest, EachSlotCarriesThePositionItNamesAndTheMiddleSlotsWin)
{
    // A slot names (target + slot - middle) modulo the item count. With 4 items on 7 slots and
    // target 0, slot 0 names -3, which wraps to 1. Item 1 is named by slots 0 and 4 and goes to 4,
    // one step from the middle. Item 2 is named by slots 1 and 5, both two steps away, and there
    // the higher slot wins.
    const struct
    {
        unsigned items, slots, target;
        std::vector<unsigned> positions; // named by each slot
        std::vector<int> carried; // item under each slot at the end, -1 none
    } cases[] = {
        { 4, 7, 0, { 1, 2, 3, 0, 1, 2, 3 }, { -1, -1, 3, 0, 1, 2, -1 } },
        { 5, 7, 0, { 2, 3, 4, 0, 1, 2, 3 }, { -1, 3, 4, 0, 1, 2, -1 } },
        { 5, 7, 2, { 4, 0, 1, 2, 3, 4, 0 }, { -1, 0, 1, 2, 3, 4, -1 } },
        { 3, 7, 1, { 1, 2, 0, 1, 2, 0, 1 }, { -1, -1, 0, 1, 2, -1, -1 } },
        { 3, 11, 0, { 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2 }, { -1, -1, -1, -1, 2, 0, 1, -1, -1, -1, -1 } },
        { 1, 7, 0, { 0, 0, 0, 0, 0, 0, 0 }, { -1, -1, -1, 0, -1, -1, -1 } },
        { 8, 7, 0, { 5, 6, 7, 0, 1, 2, 3 }, { 5, 6, 7, 0, 1, 2, 3 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items on " << c.slots << " slots, target " << c.target);
        Items items(c.items);
        // The path is a temporary that ends with this declaration, so the menu can read it only
        // while it is being constructed.
        SpinMenu menu(carousel(int(c.slots)).c_str(), items.nodes.data(), items.ids.data(), c.items);
        ASSERT_TRUE(menu.IsValid());
        // Setting the target and refreshing the wheel state seats the items without playing a
        // turn.
        menu.m_target = c.target;
        menu.UpdateWheelState();
        for (unsigned j = 0; j < c.slots; ++j) {
            EXPECT_EQ(c.positions[j], menu.PositionOfSlot(j)) << "slot " << j;
            EXPECT_EQ(c.carried[j], itemOnSlot(menu, items, j)) << "slot " << j;
        }
        // An item on no slot still needs a parent: with 8 items on 7 slots, item 4 is named by
        // none.
        for (size_t i = 0; i < items.nodes.size(); ++i)
            EXPECT_NE(nullptr, items.nodes[i]->getParent()) << "item " << i;
    }
}

TEST_F(CarouselTest, ItemsOnNoSlotWaitInTheSceneThatIsNeverDrawn)
{
    // Around target 0 the seven slots name 6, 7, 8, 0, 1, 2 and 3, which leaves items 4 and 5
    // without a slot.
    Items items(9);
    SpinMenu menu(carousel(7).c_str(), items.nodes.data(), items.ids.data(), 9);
    EXPECT_EQ(menu.m_parkingSceneManager->getRootSceneNode(), items.nodes[4]->getParent());
    EXPECT_EQ(menu.m_slots[3], items.nodes[0]->getParent());
}

// What a step does to the menu or its wheel. The order matters: the test runs an Update for every
// value from FRAME on, so a new command belongs before FRAME and a new frame action after it.
enum Action
{
    CW,
    CCW,
    STAY,
    FRAME, // the wheel still playing
    END, // the wheel's clip ended, then a frame
    AT_START, // a backwards clip is back at its start, then a frame
};

// One action and what must hold right after it. States 1 and 2 are the clockwise and
// counter-clockwise turns, 4 and 3 the same turns played backwards after a cancel, 5 and 6 the
// same turns resumed, and 0 is rest.
struct Step
{
    Action action;
    int state;
    unsigned target;
    float direction;
    const char* clip;
    float scaleSign; // of the wheel's playback speed
};

// Steps played in order on one menu, each starting from the state the last one left. With
// inputTurns the commands run as finger turns, which may be reversed midway; without it they latch
// and refuse further commands.
struct Scenario
{
    const char* what;
    bool inputTurns;
    std::vector<Step> steps;
};

TEST_F(CarouselTest, TurnsMoveThroughTheirStatesOnTheWheel)
{
    // A clockwise turn moves the target when it starts, so cancelling it has to bring the target
    // back from 4 to 0 once the clip is at its start. A counter-clockwise turn moves it only at
    // the end, so its cancel has nothing to restore. Stay keeps the target already reached, drops
    // the latch and lets the next command through.
    const Scenario scenarios[] = {
        { "RotateCW from 0 of 5 targets 4 at once",
          false,
          { { CW, 1, 4, 1, "right2left", 1 }, { FRAME, 1, 4, 1, "right2left", 1 }, { END, 0, 4, 1, "static", 1 } } },
        { "RotateCCW targets the next item only when its clip ends",
          false,
          { { CCW, 2, 0, 1, "left2right", 1 }, { FRAME, 2, 0, 1, "left2right", 1 }, { END, 0, 1, 1, "static", 1 } } },
        { "RotateCCW during a clockwise turn plays it backwards and restores the item at its start",
          true,
          { { CW, 1, 4, 1, "right2left", 1 },
            { CCW, 4, 4, -1, "right2left", -1 },
            { FRAME, 4, 4, -1, "right2left", -1 },
            { AT_START, 0, 0, 1, "static", 1 } } },
        { "RotateCW then resumes a cancelled clockwise turn",
          true,
          { { CW, 1, 4, 1, "right2left", 1 },
            { CCW, 4, 4, -1, "right2left", -1 },
            { CW, 5, 4, 1, "right2left", 1 },
            { CW, 5, 4, 1, "right2left", 1 },
            { END, 0, 4, 1, "static", 1 } } },
        { "a cancelled counter-clockwise turn back at its start keeps the item",
          true,
          { { CCW, 2, 0, 1, "left2right", 1 },
            { CW, 3, 0, -1, "left2right", -1 },
            { CCW, 6, 0, 1, "left2right", 1 },
            { CW, 3, 0, -1, "left2right", -1 },
            { AT_START, 0, 0, 1, "static", 1 } } },
        { "a command turn refuses commands until Stay",
          false,
          { { CW, 1, 4, 1, "right2left", 1 },
            { CCW, 1, 4, 1, "right2left", 1 },
            { CW, 1, 4, 1, "right2left", 1 },
            { STAY, 0, 4, 1, "static", 1 },
            { CCW, 2, 4, 1, "left2right", 1 } } },
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
        Items items(5);
        ScriptedWheel wheel;
        SpinMenu menu(carousel(7).c_str(), items.nodes.data(), items.ids.data(), 5, &wheel);
        ASSERT_TRUE(menu.IsValid());
        ASSERT_EQ("static", wheel.clip);
        for (size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i);
            // Raised only around the command, so that the Update below runs without it.
            menu.m_inputTurn = scenario.inputTurns;
            if (step.action == CW)
                menu.RotateCW();
            else if (step.action == CCW)
                menu.RotateCCW();
            else if (step.action == STAY)
                menu.Stay();
            menu.m_inputTurn = false;
            if (step.action == END)
                wheel.playing = false;
            // A backwards turn is finished by the clip's time being back at 0; the playing flag is
            // left as it was.
            if (step.action == AT_START)
                wheel.timeMs = 0;
            // Commands are checked before any frame has run, which shows that they take effect at
            // once.
            if (step.action >= FRAME)
                menu.Update();
            EXPECT_EQ(step.state, menu.m_state);
            EXPECT_EQ(step.target, menu.m_target);
            EXPECT_EQ(step.direction, menu.m_direction);
            EXPECT_EQ(step.clip, wheel.clip);
            // Only the sign is compared, so the size of the playback speed is free to change.
            EXPECT_GT(wheel.scale * step.scaleSign, 0);
            // The latch holds just while a command turn is under way: not at rest, and not for a
            // finger turn.
            EXPECT_EQ(!scenario.inputTurns && step.state != 0, menu.m_commandTurn);
            // The position is compared only at rest, because during a clockwise turn the target is
            // already ahead of it.
            if (step.state == 0) {
                EXPECT_EQ(menu.m_target, menu.m_position);
            }
        }
    }
}

TEST_F(CarouselTest, InputTurnsMarkTheFrameAndDoNotLatch)
{
    Items items(5);
    ScriptedWheel wheel;
    SpinMenu menu(carousel(7).c_str(), items.nodes.data(), items.ids.data(), 5, &wheel);
    menu.m_inputTurn = true;
    menu.RotateCW();
    // The mark is set by RotateCW itself and lasts until the next Update, so it must be read
    // before one runs.
    EXPECT_TRUE(menu.m_steppedByInput);
    EXPECT_FALSE(menu.m_commandTurn);
    menu.m_inputTurn = false;
    menu.Update();
    EXPECT_FALSE(menu.m_steppedByInput) << "cleared at the start of each update";
}

TEST_F(CarouselTest, DisabledRotationRefusesEverythingWhileTouchesAreStillTracked)
{
    Items items(5);
    ScriptedWheel wheel;
    SpinMenu menu(carousel(7).c_str(), items.nodes.data(), items.ids.data(), 5, &wheel);
    menu.m_rotationEnabled = false;
    menu.RotateCW();
    menu.RotateCCW();
    touches().touchBegan(Point2D<short>{ 240, 160 }, 0);
    menu.Update();
    // 40 pixels to the right are well past the 8 that start a turn, so only the disabled rotation
    // holds the menu at state 0. The touch id, phase and drag code are still kept.
    touches().touchMoved(Point2D<short>{ 280, 160 }, 0);
    menu.Update();
    EXPECT_EQ(0, menu.m_state);
    EXPECT_EQ(0u, menu.m_target);
    EXPECT_EQ(0, menu.m_touchId);
    EXPECT_EQ(2, menu.m_touchPhase);
    EXPECT_EQ(4, menu.m_dragCode);
}

TEST_F(CarouselTest, ACarouselOfNoItemsIsRefusedAndNeverTurns)
{
    ScriptedWheel wheel;
    const std::string path = carousel(7);
    // Drops the errors counted so far, so that the next call counts the constructor's alone. The
    // path is made before it for the same reason.
    loggedErrors();
    SpinMenu menu(path.c_str(), nullptr, nullptr, 0, &wheel);
    EXPECT_FALSE(menu.IsValid());
    EXPECT_EQ(1, loggedErrors());
    // With no items there is nothing to turn to and both arrays are null, so each of these calls
    // has to return without reaching for an item.
    menu.RotateCW();
    menu.RotateCCW();
    menu.Update();
    menu.Render();
    EXPECT_EQ(0, menu.m_state);
}

TEST_F(CarouselTest, AMissingSlotNodeIsLoggedAndLeftEmpty)
{
    packkit::CarouselDescriptorWriter descriptor;
    // The descriptor asks for "slot_1" where the wheel has "slot_01", so all seven lookups fail,
    // with one error each.
    descriptor.slotFormat = "slot_%d"; // "slot_1" and on: the wheel's nodes are "slot_01"
    Items items(3);
    const std::string path = carousel(7, descriptor);
    loggedErrors();
    SpinMenu menu(path.c_str(), items.nodes.data(), items.ids.data(), 3);
    // Missing slots do not refuse the carousel; the items then all wait under the parking scene's
    // root.
    ASSERT_TRUE(menu.IsValid());
    EXPECT_EQ(7, loggedErrors());
    for (unsigned j = 0; j < 7; ++j)
        EXPECT_EQ(nullptr, menu.m_slots[j]);
    for (engine::scene::ISceneNode* node : items.nodes)
        EXPECT_EQ(menu.m_parkingSceneManager->getRootSceneNode(), node->getParent());
}

} // namespace
