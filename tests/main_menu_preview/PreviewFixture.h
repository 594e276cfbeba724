#pragma once
// The main menu loaded on the generated pack, with a finger on the scripted
// touch screen, the movie's call log cleared on demand, and the carousel's
// slide sound counted: each frame a playing slide is counted and stopped
// (the test's audio device plays nothing by itself). Each frame ends with
// the engine clock's tick, as the shell's device runs it, so the carousels'
// clips play on the frames' time.

#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "Game/ResManager/FileManager.h"
#include "IO/Audio/SoundManager.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "PackFolder.h"
#include "support/MainMenuFixture.h"
#include "os/Timer.h"
#include "packkit/BdaeWriter.h"
#include "packkit/GmapWriter.h"
#include "packkit/SkaterFigure.h"
#include "support/StreamCapture.h"

#include <string>
#include <vector>

namespace mainmenu {

class PreviewTest : public MainMenuTest
{
protected:
    // The menu loaded, showing carousel `which` ("char_select", "trucks"...),
    // its log cleared, each frame counting slides.
    OpenMainMenu& showing(const char* which)
    {
        OpenMainMenu& menu = enterLoaded();
        menu.OnFSCommand("load3D", which);
        clearCalls(menu);
        m_update = [this] {
            engine::os::Timer::tick();
            countSlides();
        };
        return menu;
    }
    static void clearCalls(OpenMainMenu& menu) { menu.SetFlashVariable("calls", ""); }
    SubSpinMenuFramework& carousel(OpenMainMenu& menu, int index) { return *menu.GetCarousel(index); }

    // A finger down at (x0, y), a frame, moved to x1, a frame, up, a frame.
    void drag(int x0, int x1, int y)
    {
        TouchScreenBase& screen = *m_app.m_touchScreen;
        screen.touchBegan(Point2D<short>(short(x0), short(y)), 0);
        advance(1);
        screen.touchMoved(Point2D<short>(short(x1), short(y)), 0);
        advance(1);
        screen.touchEnded(Point2D<short>(short(x1), short(y)), 0);
        advance(1);
    }
    // Frames until the shown carousel has rested for a frame (at most 60).
    void settle(OpenMainMenu& menu)
    {
        for (int i = 0; i < 60; ++i) {
            advance(1);
            const int shown = menu.GetCurrent3DMenu();
            if (shown > 0 && menu.GetCarousel(shown - 1)->m_spinMenu->m_state == SpinMenu::STATE_IDLE)
                break;
        }
        advance(1);
    }
    int count(OpenMainMenu& menu, const std::string& line)
    {
        const std::vector<std::string> lines = movieCalls(menu);
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    void countSlides()
    {
        const int id = FileManager::_GetId(GSMainMenu::kSlideSound);
        if (m_app.m_soundManager->IsSoundPlaying(id, 0)) {
            ++slides;
            m_app.m_soundManager->stop(id, 0);
        }
    }

    int slides = 0;
};

// Three characters, the first named by 30 ASCII bytes and a two-byte
// character; one part of each kind, with its texture and its shop preview,
// whose truck wears the board's default texture.
inline void ShortInventory(PackFolder& pack)
{
    struct Kind
    {
        const char* library;
        const char* profiles;
        const char* list;
        const char* texture;
        bool ownTexture; // false: the board's own, which the skater's files hold
        const char* preview;
    };
    const Kind kinds[] = {
        { "SkateboardDeckLibrary.gmap", "SkateboardDeckPerformanceProfile.gmap", "decks.gmap", "deck_one.tga", true,
          "deck_one.bdae" },
        { "SkateboardTruckLibrary.gmap", "SkateboardTruckPerformanceProfile.gmap", "trucks.gmap",
          "skateboard_qav_trucks.tga", false, "truck_one.bdae" },
        { "SkateboardWheelLibrary.gmap", "SkateboardWheelPerformanceProfile.gmap", "wheels.gmap", "wheel_one.tga", true,
          "wheel_one.bdae" },
    };
    const auto profile = [](packkit::GmapWriter& file, const std::string& name) {
        packkit::ByteWriter& record = file.record().string("");
        for (int i = 1; i <= 5; ++i)
            record.int32(i);
        record.string(name).int32(0).int32(7).int32(8).int32(9);
    };
    packkit::GmapWriter inventory;
    const uint8_t colour[3] = { 200, 120, 40 };
    for (int part = 0; part < 3; ++part) {
        const Kind& kind = kinds[part];
        const std::string preview = std::string("./") + kind.preview;
        packkit::GmapWriter library, profiles, list;
        library.record().string(preview).string(kind.texture).string(preview).string("one").int32(0);
        profile(profiles, "one");
        list.record().int32(1).string("one").int32(1).int32(0);
        pack.add(kind.library, library.bytes());
        pack.add(kind.profiles, profiles.bytes());
        pack.add(kind.list, list.bytes());
        if (kind.ownTexture)
            pack.add(kind.texture, packkit::SkaterFigure::PartTexture(part, colour));
        packkit::bdae::Scene scene = packkit::SkaterFigure::PartPreview(part, kind.texture);
        scene.clips = { packkit::bdae::Clip{ "idle", 0, 1000 } };
        pack.add(kind.preview, packkit::BdaeWriter::write(scene));
    }
    for (int i = 0; i < 8; ++i)
        inventory.record().string(kinds[0].list).string(kinds[1].list).string(kinds[2].list);
    pack.add("SkaterInventory.gmap", inventory.bytes());
    packkit::GmapWriter characters;
    profile(characters, std::string(30, 'a') + "\xC3\xA9");
    profile(characters, "two");
    profile(characters, "three");
    pack.add("SkaterPerformanceProfile.gmap", characters.bytes());
}

class ShortInventoryTest : public PreviewTest
{
protected:
    static constexpr int kCharacters = 3;

    ShortInventoryTest() { m_inventoryFamily = ShortInventory; }

    // The menu loaded, each of the game's eight character rows past the
    // file named as it is skipped.
    OpenMainMenu& enterLoadedSkipping()
    {
        OpenMainMenu* menu = nullptr;
        const testsupport::Printed printed = testsupport::PrintedBy([&] { menu = &enterLoaded(); });
        for (int character = kCharacters; character < 8; ++character) {
            const std::string number = std::to_string(character);
            for (const std::string& line :
                 { "ERROR: \"./SkaterPerformanceProfile.gmap\" has no character " + number + "; its name is not shown",
                   "ERROR: no profile or record for character " + number + "; its row is not sent" })
                EXPECT_NE(printed.err.find(line + "\n"), std::string::npos) << line << " in:\n" << printed.err;
        }
        return *menu;
    }
};

} // namespace mainmenu
