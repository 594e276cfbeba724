// The play state's drawing: the loading screen while loading; in play the
// world and the HUD over it; under the pause menu the world's fade and the
// menu, with the world and the HUD behind it only while the replay view
// plays.

#include "Game/States/GS3DStuff.h"

#include "Core/Application.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/World/IWorldManager.h"
#include "glesext/GlCheck.h"
#include "video/IVideoDriver.h"

#include <GLES/gl.h>

namespace {

// The world draws with the alpha test's reference at 0.5, the HUD with 0;
// the driver's own reference, on which the menus' alpha-reference
// materials rely, is 0.5 again afterwards.
constexpr GLfloat kWorldAlphaRef = 0.5f;
constexpr GLfloat kHudAlphaRef = 0.0f;
constexpr GLfloat kDriverAlphaRef = 0.5f;

// The alpha function is set behind the driver, which keeps no copy of it.
void SetAlphaReference(GLfloat reference)
{
    GL_CHECK(glDisable(GL_ALPHA_TEST));
    GL_CHECK(glAlphaFunc(GL_GREATER, reference));
}

} // namespace

void GS3DStuff::draw(const StateMachine*)
{
    if (!m_loaded) {
        m_loadingScreen.Draw();
        return;
    }
    if (!m_menuShown || IsReplayViewActive()) {
        SetAlphaReference(kWorldAlphaRef);
        if (m_world)
            m_world->Render();
        SetAlphaReference(kHudAlphaRef);
        if (m_hud && !m_hudHidden)
            m_hud->Render();
        SetAlphaReference(kDriverAlphaRef);
    }
    if (!m_menuShown)
        return;
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    if (driver && m_world) {
        driver->beginScene2D();
        m_world->Render2D(false);
        driver->endScene2D();
    }
    if (m_inGameMenu)
        m_inGameMenu->Render();
}

void GS3DStuff::Draw2D(const StateMachine*)
{
    const Application& app = Application::GetInstance();
    if (m_loaded && m_world && ((!app.m_hudPaused && !app.m_inGameMenuShown) || IsReplayViewActive()))
        m_world->Render2D(true);
}
