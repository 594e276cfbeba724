// The screen fades, the start of a respawn, and the world's two passes.
//
// A fade-in covers the screen with a colour over its time; a fade-out
// uncovers it again. Their clocks (milliseconds, -1 when idle) run down in
// the world update. Between the end of a fade-in and the start of the
// fade-out the screen stays covered, in the fade-out's colour. Colours are
// words with red in the lowest byte; the overlay's alpha comes from the
// fade's progress.

#include "Game/World/WorldManager.h"

#include "Core/Application.h"
#include "Game/Camera/GenericCamera.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/ISkater.h"
#include "io/IAttributes.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

#include <cmath>

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0;
// A respawn's fade-in lasts as long as the skater's animation, within these.
constexpr float kShortestRespawnMs = 1500.0f;
constexpr float kLongestRespawnMs = 3000.0f;
// Falling into water fades faster.
constexpr float kWaterSpeedUp = 1.5f;
constexpr float kScriptSlowMotion = 0.4f;

void ShowHudControls(bool show)
{
    if (HudMenu::m_hudMenu)
        HudMenu::m_hudMenu->ShowControls(show);
}

// A fade time from a script or a caller: not a number, negative or
// infinite times give a fade that is over at once.
float FadeMs(float ms)
{
    return std::isfinite(ms) && ms > 0.0f ? ms : 0.0f;
}

// 0 to 255 from a fraction of 255 (clamped; a fade of no duration is
// fully on or fully off, never a value out of range).
engine::u32 Alpha(float value)
{
    if (!(value > 0.0f))
        return 0;
    return value >= 255.0f ? 255u : engine::u32(value);
}

engine::video::SColor Overlay(uint32_t colour, engine::u32 alpha)
{
    return engine::video::SColor(alpha, colour & 255u, (colour >> 8) & 255u, (colour >> 16) & 255u);
}

// The whole screen in the 2D pass's coordinates: landscape turns the
// framebuffer's width and height around.
engine::core::rect<engine::s32> WholeScreen(const engine::video::IVideoDriver& driver)
{
    const engine::core::dimension2d<engine::s32>& size = driver.getScreenSize();
    const engine::video::E_ORTHO_ORIENTATION turn = driver.getOrthoOrientation();
    const bool landscape = turn == engine::video::EOO_90 || turn == engine::video::EOO_270;
    return engine::core::rect<engine::s32>(0, 0, landscape ? size.Height : size.Width,
                                           landscape ? size.Width : size.Height);
}

} // namespace

// Fades ------------------------------------------------------------------------------------

void WorldManager::StartFadeIn(float ms, uint32_t colour)
{
    m_fadeInTime = m_fadeInDuration = FadeMs(ms);
    m_fadeInColor = colour;
    m_fadeInDrawnInPlay = true;
}

void WorldManager::StartFadeOut(float ms, uint32_t colour, bool drawnInPlay)
{
    m_fadeOutTime = m_fadeOutDuration = FadeMs(ms);
    m_fadeOutColor = colour;
    m_fadeOutDrawnInPlay = drawnInPlay;
}

void WorldManager::script_FadeIn(const CallFunc& call)
{
    // Each value falls back to the first argument.
    const float time = call.GetNumber("time", 0, 1000.0f);
    const uint32_t colour = TruncateToWord(call.GetNumber("color", 0, 16777215.0f));
    if (call.GetNumber("slowMotion", 0, 0.0f) != 0.0f)
        Application::GetInstance().SetSlowMotion(kScriptSlowMotion);
    m_fadesFinished = false;
    ShowHudControls(false);
    StartFadeIn(time, colour);
}

void WorldManager::script_FadeOut(const CallFunc& call)
{
    const float time = call.GetNumber("time", 0, 1000.0f);
    FadeOut(time, int(TruncateToWord(call.GetNumber("color", 0, 0.0f))), true);
}

void WorldManager::FadeOut(float duration, int colour, bool drawnInPlay)
{
    ShowHudControls(true);
    Application::GetInstance().SetSlowMotion(1.0f);
    StartFadeOut(duration, uint32_t(colour), drawnInPlay);
}

void WorldManager::script_Respawn(const CallFunc& call)
{
    m_fadeInColor = m_fadeOutColor = TruncateToWord(call.GetNumber("color", 16777215.0f));
    m_respawnPending = true;
}

void WorldManager::startRespawn()
{
    const float animation = m_skater ? m_skater->GetAnimTotalTime() : kShortestRespawnMs;
    const float ms = !(animation >= kShortestRespawnMs) ? kShortestRespawnMs : std::min(animation, kLongestRespawnMs);
    m_fadesFinished = false;
    ShowHudControls(false);
    // A fall into water flashes white, and faster; a bail whites out too,
    // and only a respawn in place (the tutorial's end) dips to black.
    if (m_skater && m_skater->IsWaterLocked())
        StartFadeIn(ms / kWaterSpeedUp, kWhite);
    else
        StartFadeIn(ms, m_respawnInPlace ? kBlack : kWhite);
    m_respawnPending = true;
    if (m_skater)
        m_skater->ClearRespawnState();
}

// The 2D pass ------------------------------------------------------------------------------

void WorldManager::Render2D(bool inPlay)
{
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    if (!driver)
        return;
    if (m_skipDraw) {
        m_skipDraw = false;
        driver->clearBuffers(engine::video::ECB_COLOR);
        return;
    }
    driver->set2DUseVertexAlpha(true);
    const bool fadeIn = m_fadeInDrawnInPlay || !inPlay;
    const bool fadeOut = m_fadeOutDrawnInPlay || !inPlay;
    engine::video::SColor colour;
    if (fadeIn && m_fadeInTime > 0.0f)
        colour = Overlay(m_fadeInColor, Alpha((1.0f - m_fadeInTime / m_fadeInDuration) * 255.0f));
    else if (fadeOut && m_fadeOutTime > 0.0f)
        colour = Overlay(m_fadeOutColor, Alpha(m_fadeOutTime * 255.0f / m_fadeOutDuration));
    else if ((fadeIn && m_fadeInTime != -1.0f) || (fadeOut && m_fadeOutTime != -1.0f))
        colour = Overlay(m_fadeOutColor, 255);
    else
        return;
    driver->draw2DRectangle(WholeScreen(*driver), colour, colour, colour, colour);
}

// The 3D pass ------------------------------------------------------------------------------

void WorldManager::Render()
{
    Render(m_activeCamera, true);
}

void WorldManager::Render(GenericCamera* camera, bool updateLod)
{
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    if (m_skipDraw) {
        if (driver)
            driver->clearBuffers(engine::video::ECB_COLOR);
        return;
    }
    if (!camera || !m_sceneManager)
        return;
    camera->UpdateViewMatrix();
    if (updateLod)
        UpdateLOD(camera->GetCamera());
    camera->UpdateProjectionMatrix();

    // A replay moves the scene's animations at its own speed, never back,
    // and with its clock: by the time an update pass stands for, on the frame
    // that ran the pass.
    float time = engine::scene::SCENE_TIME_FROM_CLOCK;
    const ReplayManager* replay = Application::GetInstance().m_replayManager;
    if (replay && replay->GetState() == ReplayManager::STATE_PLAYING) {
        const bool passRan = Application::m_numUpdatesNeeded > 0;
        time = passRan ? std::max(0.0f, replay->GetSpeed() * Application::getDT(true) * 1000.0f) : 0.0f;
    }
    m_sceneManager->update(time, false);
    m_sceneManager->drawAll();
    m_sceneManager->setActiveCamera(camera->GetCamera());

    const engine::io::IAttributes* parameters = m_sceneManager->getParameters();
    m_renderStatistics[kRenderRegistrations] += parameters->getAttributeAsInt("calls");
    m_renderStatistics[kRenderCulled] += parameters->getAttributeAsInt("culled");
    m_renderStatistics[kRenderPrimitives] += driver ? int32_t(driver->getPrimitiveCountDrawn(0)) : 0;
    m_renderStatistics[kRenderBindings] += parameters->getAttributeAsInt("bindings");
}
