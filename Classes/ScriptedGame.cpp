/*
 * Carries an input script's questions and actions to the running game. Queries look up the
 * application, the shown movie, the world or the view's overlay afresh on each call, and answer
 * false or an empty name when what they ask for is absent. Touches go through the landscape touch
 * sender, keys to the application delegate, pad input to a virtual gamepad attached on demand, and
 * text to the control being edited. The skater and sound reports write their findings to the log.
 */
#include "ScriptedGame.h"

#include "Brevanto2AppDelegate.h"
#include "Core/Application.h"
#include "Core/Logs.h"
#include "EAGLView.h"
#include "Game/Skate/ISkater.h"
#include "Game/States/GS3DStuff.h"
#include "Game/States/GSMainMenu.h"
#include "Game/States/GSSplash.h"
#include "Game/World/WorldManager.h"
#include "ShownMovie.h"
#include "StateMachine/StateBase.h"
#include "StateMachine/StateMachine.h"
#include "VUV/VUV.h"
#include "core/CMatrix4.h"
#include "menufx/RenderFX.h"
#include "platform/views/TextInput.h"
#include "platform/window/ViewEvents.h"
#include "scene/ISceneNode.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <cinttypes>
#include <cstdio>
#include <cmath>
#include <cstring>

namespace {

const StateBase* topState()
{
    const StateMachine* machine = Application::GetInstance().m_stateMachine;
    return machine ? machine->getTop() : nullptr;
}

const char* stateOf(const ISkater& skater)
{
    // The order decides where several hold: a skater who bails on a rail is "bail", and "air" is
    // what remains when none does.
    return skater.IsBailing() ? "bail" : skater.IsOnGrind() ? "grind" : skater.IsGrounded() ? "ground" : "air";
}

} // namespace

ScriptedGame::ScriptedGame(const EAGLView& view, platform::ViewEvents& events, Shot shot, bool gamepadsRead)
    : m_view(view), m_touches(events), m_shot(std::move(shot)), m_gamepadsRead(gamepadsRead)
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
    RenderFX* movie = ShownMovie::Get();
    return movie && movie->GetScreenCentre(name.c_str(), x, y);
}

bool ScriptedGame::clipShown(const std::string& name) const
{
    RenderFX* movie = ShownMovie::Get();
    return movie && RenderFX::IsShown(movie->Find(name.c_str()));
}

void ScriptedGame::touch(platform::TouchPhase phase, int finger, float x, float y)
{
    // Shifted by one: finger 0 is sent as touch 1.
    m_touches.send(phase, finger + 1, x, y);
}

void ScriptedGame::key(unsigned code, bool pressed)
{
    Brevanto2AppDelegate::PostKey(0, code, pressed, false, false);
}

bool ScriptedGame::padButton(int button, bool pressed, std::string& error)
{
    // Each pad call attaches the gamepad first, so a script needs no separate step to connect it.
    if (!gamepad(error))
        return false;
    m_gamepad.press(button, pressed);
    return true;
}

bool ScriptedGame::padStick(float x, float y, std::string& error)
{
    if (!gamepad(error))
        return false;
    m_gamepad.stick(x, y);
    return true;
}

bool ScriptedGame::gamepad(std::string& error)
{
    // Checked before attaching, so a run that reads no gamepads fails with a reason instead of
    // sending presses nobody reads.
    if (!m_gamepadsRead) {
        error = "gamepads are read with the window's events: a run without --headless reads them";
        return false;
    }
    return m_gamepad.attach(error);
}

bool ScriptedGame::reportSkater(std::string& error)
{
    // The world, its skater and the skater's node are each looked up only if the one before
    // exists, so one test of the node covers them all.
    WorldManager* world = WorldManager::ExistingInstance();
    ISkater* skater = world ? world->GetSkater() : nullptr;
    engine::scene::ISceneNode* node = skater ? skater->GetSceneNode() : nullptr;
    if (!node) {
        error = "there is no skater to report: no level is loaded";
        return false;
    }
    const engine::core::vector3df at = node->getAbsolutePosition();
    // The clip it plays, "-" for none (an empty name).
    const char* clip = skater->GetClipName();
    // The place is rounded to whole units, while the hash covers every bit of the matrix: 10.2 and
    // 10.4 both print as 10 but feed the hash different bytes.
    Logs::infof("skater %ld %016" PRIx64 " at %.0f %.0f %.0f %s %s speed %.0f", world->GetSkaterSteps(),
                PoseHash(node->getAbsoluteTransformation()), double(at.X), double(at.Y), double(at.Z), stateOf(*skater),
                clip && *clip ? clip : "-", double(skater->GetSpeed()));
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

bool ScriptedGame::skaterState(std::string& state) const
{
    WorldManager* world = WorldManager::ExistingInstance();
    const ISkater* skater = world ? world->GetSkater() : nullptr;
    if (!skater)
        return false;
    state = stateOf(*skater);
    return true;
}

bool ScriptedGame::reportSound(std::string& error)
{
    ALCcontext* context = alcGetCurrentContext();
    // The device is asked for only with a context at hand, and the extension is tested before its
    // function is looked up, as the call below needs a real pointer.
    ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
    if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_device_clock")) {
        error = "the game has no audio device that tells its clock";
        return false;
    }
    const auto getInteger64 =
        reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    ALCint64SOFT nanoseconds = 0;
    getInteger64(device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    // Whole milliseconds, the rest cut off: 2345678901 ns prints as 2345.
    Logs::infof("sound %" PRId64, static_cast<int64_t>(nanoseconds / 1000000));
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

bool ScriptedGame::overlayChatShows(const std::string& text) const
{
    const ISocialOverlay* overlay = m_view.overlay();
    return overlay && overlay->ChatShows(text);
}

bool ScriptedGame::overlayItemCentre(int id, float& x, float& y) const
{
    // The overlay's screen is the game's landscape space: both keep the
    // same landscape side, as the point taps assume.
    const ISocialOverlay* overlay = m_view.overlay();
    // Whole numbers at first, because the overlay counts in ints; x and y stay untouched when no
    // item is found.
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
    // Written in either case, and false without a catalogue, so the result alone tells whether one
    // is shown.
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
    // Passed as a C string, so the text ends at its first null character.
    input->insertText(text.c_str());
    return true;
}

uint64_t ScriptedGame::PoseHash(const engine::core::CMatrix4<float>& transform)
{
    // The copy gives the floats' raw bytes, so 0.0 and -0.0 hash differently and the value depends
    // on the machine's byte order.
    unsigned char bytes[16 * sizeof(float)];
    std::memcpy(bytes, transform.pointer(), sizeof bytes);
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes) {
        // FNV-1a mixes the byte in before multiplying; the unsigned product wraps at 64 bits, as
        // the hash requires.
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}
