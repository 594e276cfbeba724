#pragma once
// A started application on the generator's own files (texts, constants,
// sounds, the Flash fonts and the menu movies, with any movies the test
// adds), in English, its driver turned as the game's view turns it so that touch-screen
// points are movie pixels, and a scripted touch screen. A test attaches the
// update of its menu; advance(n) then runs n frames of the application,
// each followed by that update. Root variables and the `_root.calls` log of
// the kit's logged functions (kept while the harness runs) are read from a
// menu's movie.

#include "Game/Menus/GameMenu.h"
#include "menufx/RenderFX.h"
#include "support/ApplicationTestSupport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class PackFolder;
class VLRenderFX;

namespace testsupport {

// A concrete menu on any movie: the shared commands only, and the base's
// state open to tests.
class HarnessMenu : public GameMenu, public RenderFX::EventListener
{
public:
    ~HarnessMenu() override;
    void Init(const char* path);
    void OnFSCommand(const char* command, const char* args) override { GameMenu::OnFSCommand(command, args); }
    void OnEvent(RenderFX::Event&) override { }

    VLRenderFX& movie() const;

    using GameMenu::m_exitCountdown;
    using GameMenu::m_listClip;
    using GameMenu::m_menu;
};

class MenuHarness : public apptest::ApplicationTest
{
protected:
    static constexpr int kFrameMs = 33;

    // Starts the application in English, as the splash leaves it.
    void SetUp() override;
    // Deletes the test's menu before the Flash layer goes.
    void TearDown() override;

    // The test's menu, deleted by TearDown.
    template <class Menu, class... Args>
    Menu& makeMenu(Args&&... args)
    {
        Menu* menu = new Menu(std::forward<Args>(args)...);
        m_menu.reset(menu);
        return *menu;
    }

    // Movies of the test, written into the pack before the application starts.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_extraFiles;
    // Further sample families, written after the harness's own.
    std::vector<void (*)(PackFolder&)> m_extraFamilies;
    // What advance() runs after each application frame.
    std::function<void()> m_update;
    std::unique_ptr<GameMenu> m_menu;

    // n frames of 33 ms.
    void advance(int n);
    // A finger down at (x, y), a frame, up, two frames (the release's
    // click waits for the "released" animation).
    void tap(int x, int y);
    // The same on the middle of a clip of the movie, which must show.
    void tapClip(VLRenderFX& movie, const char* clip);
    // Each screen of the movie shown in turn (its root's showScreen and
    // showCaptions, a frame for its fields to lay out their words): the
    // shown fields whose words do not fit (LabelFit.h).
    std::vector<std::string> unfitLabels(VLRenderFX& movie, std::initializer_list<const char*> screens);

    static std::string rootText(VLRenderFX& movie, const char* name);
    static double rootNumber(VLRenderFX& movie, const char* name);
    // The lines of _root.calls.
    static std::vector<std::string> calls(VLRenderFX& movie);
    // The bytes of a file in Documents; empty when there is none.
    std::vector<uint8_t> documentsFile(const char* name) const;
};

} // namespace testsupport
