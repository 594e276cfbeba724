#include "ScriptedGame.h"

#include "Brevanto2AppDelegate.h"
#include "Core/Application.h"
#include "EAGLView.h"
#include "Game/Menus/GameMenu.h"
#include "Game/Skate/ISkater.h"
#include "Game/States/GS3DStuff.h"
#include "Game/States/GSMainMenu.h"
#include "Game/States/GSSplash.h"
#include "Game/World/WorldManager.h"
#include "StateMachine/StateBase.h"
#include "StateMachine/StateMachine.h"
#include "VUV/VUV.h"
#include "core/CMatrix4.h"
#include "menufx/RenderFX.h"
#include "platform/runloop/RunLoop.h"
#include "platform/views/TextInput.h"
#include "platform/window/ViewEvents.h"
#include "scene/ISceneNode.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const StateBase* topState()
{
    const StateMachine* machine = Application::GetInstance().m_stateMachine;
    return machine ? machine->getTop() : nullptr;
}

// The top state's shown movie; null without one.
RenderFX* shownMovie()
{
    const StateBase* top = topState();
    GameMenu* menu = top ? top->GetShownMenu() : nullptr;
    return menu ? menu->GetMovie() : nullptr;
}

} // namespace

ScriptedGame::ScriptedGame(const EAGLView& view, platform::ViewEvents& events, Shot shot)
    : m_view(view), m_events(events), m_shot(std::move(shot))
{
}

std::string ScriptedGame::stateName() const
{
    const StateBase* top = topState();
    return top ? top->GetName() : "";
}

bool ScriptedGame::stateReady() const
{
    const StateBase* top = topState();
    return top && top->IsReady();
}

bool ScriptedGame::hasState(const std::string& name) const
{
    // The states the game switches between; it makes no others.
    for (const char* state : { GSSplash::kName, GSMainMenu::kName, GS3DStuff::kName })
        if (name == state)
            return true;
    return false;
}

bool ScriptedGame::moviePlaying() const
{
    return m_view.isMoviePlaying();
}

bool ScriptedGame::clipCentre(const std::string& name, float& x, float& y) const
{
    RenderFX* movie = shownMovie();
    return movie && movie->GetScreenCentre(name.c_str(), x, y);
}

bool ScriptedGame::clipShown(const std::string& name) const
{
    RenderFX* movie = shownMovie();
    return movie && RenderFX::IsShown(movie->Find(name.c_str()));
}

void ScriptedGame::touch(platform::TouchPhase phase, int finger, float x, float y)
{
    // The touch screen keeps whole pixels: a whole point turns back exactly.
    const EAGLView::Point at =
        EAGLView::ViewPointOf(std::round(x), std::round(y), Application::GetInstance().m_landscapeRight);
    float(&previous)[2] = m_previous[finger];
    if (phase == platform::TouchPhase::Began) {
        previous[0] = at.x;
        previous[1] = at.y;
    }
    platform::Touch touch;
    touch.phase = phase;
    touch.x = at.x;
    touch.y = at.y;
    touch.previousX = previous[0];
    touch.previousY = previous[1];
    touch.timestamp = platform::RunLoop::now();
    touch.identity = finger + 1;
    previous[0] = at.x;
    previous[1] = at.y;
    m_events.touches(phase, &touch, 1);
}

void ScriptedGame::key(unsigned code, bool pressed)
{
    Brevanto2AppDelegate::PostKey(0, code, pressed, false, false);
}

bool ScriptedGame::reportSkater(std::string& error)
{
    WorldManager* world = WorldManager::ExistingInstance();
    ISkater* skater = world ? world->GetSkater() : nullptr;
    engine::scene::ISceneNode* node = skater ? skater->GetSceneNode() : nullptr;
    if (!node) {
        error = "there is no skater to report: no level is loaded";
        return false;
    }
    const engine::core::vector3df at = node->getAbsolutePosition();
    const char* state = skater->IsBailing() ? "bail"
        : skater->IsOnGrind()               ? "grind"
        : skater->IsGrounded()              ? "ground"
                                            : "air";
    std::printf("skate: skater %ld %016" PRIx64 " at %.0f %.0f %.0f %s speed %.0f\n", world->GetSkaterSteps(),
                PoseHash(node->getAbsoluteTransformation()), double(at.X), double(at.Y), double(at.Z), state,
                double(skater->GetSpeed()));
    std::fflush(stdout);
    return true;
}

bool ScriptedGame::skaterClip(std::string& name) const
{
    WorldManager* world = WorldManager::ExistingInstance();
    const ISkater* skater = world ? world->GetSkater() : nullptr;
    if (!skater)
        return false;
    name = skater->GetClipName();
    return true;
}

bool ScriptedGame::reportSound(std::string& error)
{
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
    if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_device_clock")) {
        error = "the game has no audio device that tells its clock";
        return false;
    }
    const auto getInteger64 =
        reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    ALCint64SOFT nanoseconds = 0;
    getInteger64(device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    std::printf("skate: sound %" PRId64 "\n", static_cast<int64_t>(nanoseconds / 1000000));
    std::fflush(stdout);
    return true;
}

long ScriptedGame::fixedSteps() const
{
    return Application::GetInstance().GetStepsRun();
}

bool ScriptedGame::overlayScreen(int& state, bool& busy) const
{
    const ISocialOverlay* overlay = m_view.overlay();
    return overlay && overlay->TopScreen(state, busy);
}

bool ScriptedGame::overlayItemCentre(int id, float& x, float& y) const
{
    // The overlay's screen is the game's landscape space: both keep the
    // same landscape side, as the point taps assume.
    const ISocialOverlay* overlay = m_view.overlay();
    int centreX = 0, centreY = 0;
    if (!overlay || !overlay->MenuItemCentre(id, centreX, centreY))
        return false;
    x = float(centreX);
    y = float(centreY);
    return true;
}

bool ScriptedGame::catalogueShown(bool& settled) const
{
    const VUV* vuv = Application::GetInstance().m_vuv;
    settled = vuv && vuv->settled() && vuv->screenshotAtFull();
    return vuv != nullptr;
}

void ScriptedGame::screenPointOf(float portraitX, float portraitY, float& x, float& y) const
{
    // The way back of the view point a landscape touch lands on.
    const EAGLView::Point at =
        EAGLView::ConvertCoordP(portraitX, portraitY, Application::GetInstance().m_landscapeRight);
    x = at.x;
    y = at.y;
}

bool ScriptedGame::type(const std::string& text, std::string& error)
{
    platform::TextInput* input = platform::TextInput::firstResponder();
    if (!input) {
        error = "no text control is being edited to type \"" + text + "\" into";
        return false;
    }
    input->insertText(text.c_str());
    return true;
}

uint64_t ScriptedGame::PoseHash(const engine::core::CMatrix4<float>& transform)
{
    unsigned char bytes[16 * sizeof(float)];
    std::memcpy(bytes, transform.pointer(), sizeof bytes);
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}
