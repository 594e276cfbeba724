// The menu's frame: the movie stands still while the music pages close, and
// the list clip is told the frame time only while it lives.
#include "Core/Application.h"
#include "Game/Menus/VLRenderFX.h"
#include "packkit/MenuMovieKit.h"
#include "support/MenuHarness.h"

#include <algorithm>

namespace {

using testsupport::HarnessMenu;
using A = packkit::ActionAssembler;

// _root.ticks counts the movie's frames; "mc_list" logs update_position;
// the root function drop_list takes the list clip off the stage.
std::vector<uint8_t> ListMovie()
{
    packkit::MenuMovieKit kit;
    kit.placeholder("mc_list", 10, 10);
    kit.loggedFunction("mc_list", "update_position", 0);
    A drop;
    drop.pushInt(1000).pushInt(1).pushString("_root").getVariable().pushString("mc_list").action(A::GET_MEMBER);
    drop.pushString("swapDepths").action(A::CALL_METHOD).pop();
    drop.pushInt(0).pushString("_root").getVariable().pushString("mc_list").action(A::GET_MEMBER);
    drop.pushString("removeMovieClip").action(A::CALL_METHOD).pop();
    kit.loggedFunction("_root", "drop_list", 0, drop.bytes());
    kit.frameCounter("ticks");
    return kit.finish();
}

class MenuUpdateTest : public testsupport::MenuHarness
{
protected:
    void SetUp() override
    {
        m_extraFiles.push_back({ "list.swf", ListMovie() });
        MenuHarness::SetUp();
        menu = &makeMenu<HarnessMenu>();
        menu->Init("./list.swf");
    }
    double ticks() { return rootNumber(menu->movie(), "ticks"); }
    long updates()
    {
        const std::vector<std::string> lines = calls(menu->movie());
        return std::count(lines.begin(), lines.end(), "update_position()");
    }

    HarnessMenu* menu = nullptr;
};

TEST_F(MenuUpdateTest, TheMovieStandsStillWhileThePagesClose)
{
    const double start = ticks();
    menu->m_exitCountdown = 2;
    menu->Update();
    menu->Update();
    EXPECT_EQ(ticks(), start);
    EXPECT_EQ(menu->m_exitCountdown, -1) << "closed";
    menu->Update();
    EXPECT_EQ(ticks(), start + 1);
}

TEST_F(MenuUpdateTest, TheListClipHearsTheFrameWhileItLives)
{
    menu->m_listClip = menu->movie().Find("mc_list");
    ASSERT_TRUE(menu->m_listClip);
    m_update = [this] { menu->Update(); };
    advance(2);
    EXPECT_EQ(updates(), 2);
    EXPECT_EQ(rootNumber(menu->movie(), "currentDt"), int(Application::getDT(true) * 1000.0));

    menu->CallFlashFunction("drop_list");
    advance(2);
    EXPECT_EQ(updates(), 2);
    EXPECT_EQ(calls(menu->movie()).back(), "drop_list()");
}

} // namespace
