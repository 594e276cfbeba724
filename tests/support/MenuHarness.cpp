/*
 * Builds a file pack for each test, starts the application on it and gives tests the means to
 * drive a menu movie. Time moves through advance, which tap and unfitLabels use to let the
 * application react to their input. The remaining helpers read results back, from variables on the
 * movie's root clip or from files in the Documents folder. A derived fixture fills m_extraFamilies
 * and m_extraFiles before calling SetUp.
 */
#include "support/MenuHarness.h"

#include "support/LabelFit.h"

#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "PackFolder.h"
#include "Text/StringMgr.h"
#include "SampleFamilies.h"
#include "swfplayer/as_value.h"
#include "video/IVideoDriver.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace testsupport {

HarnessMenu::~HarnessMenu()
{
    delete m_menu;
}

void HarnessMenu::Init(const char* path)
{
    // A second Init replaces the movie, and deleting null on the first does nothing.
    delete m_menu;
    m_menu = new SwfMenu(path, this, nullptr);
}

VLRenderFX& HarnessMenu::movie() const
{
    // Needs an earlier Init, since m_menu is dereferenced unchecked.
    return *m_menu->m_movie;
}

void MenuHarness::SetUp()
{
    ApplicationTest::SetUp();
    PackFolder pack(m_folder.path());
    ASSERT_TRUE(pack.claim()) << pack.error();
    for (void (*family)(PackFolder&) :
         { WriteTextSamples, WriteConstantSamples, WriteSoundSamples, WriteFontSamples, WriteMenuMovieSamples })
        family(pack);
    for (void (*family)(PackFolder&) : m_extraFamilies)
        family(pack);
    for (const auto& [name, bytes] : m_extraFiles)
        pack.add(name, bytes);
    // The pack is finished before start runs, and a failed assertion leaves SetUp before the
    // application starts.
    ASSERT_TRUE(pack.finish()) << pack.error();
    VLRenderFX::s_logCalls = true;
    start();
    Application::s_videoDriver->setOrthoOrientation(engine::video::EOO_270);
    GameMenu::ApplyLanguage(LANGUAGE_EN);
}

void MenuHarness::TearDown()
{
    // The callback goes first, then the menu, while the application they may use still exists.
    m_update = nullptr;
    m_menu.reset();
    ApplicationTest::TearDown();
    VLRenderFX::s_logCalls = false;
}

void MenuHarness::advance(int n)
{
    for (int i = 0; i < n; ++i) {
        frameAt(s_now + kFrameMs);
        if (m_update)
            m_update();
    }
}

void MenuHarness::tap(int x, int y)
{
    TouchScreenBase& screen = *m_app.m_touchScreen;
    screen.touchBegan(Point2D<short>(short(x), short(y)), 0);
    // A frame passes between press and release, and two follow, so m_update runs three times per
    // tap.
    advance(1);
    screen.touchEnded(Point2D<short>(short(x), short(y)), 0);
    advance(2);
}

void MenuHarness::tapClip(VLRenderFX& movie, const char* clip)
{
    float x = 0, y = 0;
    // A missing or hidden clip fails the test and returns before any touch is sent.
    ASSERT_TRUE(movie.GetScreenCentre(clip, x, y)) << clip;
    ASSERT_TRUE(RenderFX::IsShown(movie.Find(clip))) << clip << " is hidden";
    tap(int(x), int(y));
}

std::vector<std::string> MenuHarness::unfitLabels(VLRenderFX& movie, std::initializer_list<const char*> screens)
{
    std::vector<std::string> unfit;
    for (const char* screen : screens) {
        const swfplayer::as_value label(screen);
        movie.InvokeASCallback(movie.root_clip, "showScreen", &label, 1);
        movie.InvokeASCallback(movie.root_clip, "showCaptions", nullptr, 0);
        // The frame lets the screen and its captions take effect before the labels are measured.
        advance(1);
        CollectLabelsThatDoNotFit(movie.GetRootMovie(), screen, unfit);
    }
    return unfit;
}

std::string MenuHarness::rootText(VLRenderFX& movie, const char* name)
{
    swfplayer::as_value value;
    if (!movie.root_clip || !movie.root_clip->get_member(name, &value))
        return "(none)";
    return value.to_string();
}

double MenuHarness::rootNumber(VLRenderFX& movie, const char* name)
{
    swfplayer::as_value value;
    if (!movie.root_clip || !movie.root_clip->get_member(name, &value))
        return -1e9;
    return value.to_number();
}

std::vector<std::string> MenuHarness::calls(VLRenderFX& movie)
{
    std::vector<std::string> lines;
    std::istringstream log(rootText(movie, "calls"));
    // One line per call; without the variable the result is the single line "(none)", not an empty
    // list.
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

std::vector<uint8_t> MenuHarness::documentsFile(const char* name) const
{
    std::ifstream file(m_folder.path() + "Documents/" + name, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace testsupport
