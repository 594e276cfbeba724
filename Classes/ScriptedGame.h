#pragma once
// The running game as an input script sees it: the top state and its shown
// movie, the social overlay's top screen, touches through the view's
// portrait touch path (as the platform would deliver them), engine keys (in
// any run, not only a developer's), text typed into the control being
// edited, the catalogue's rest, screenshots and the skater's report
// ("skate: skater STEPS HASH at X Y Z STATE speed SPEED": the fixed steps
// since the level's skater was made, the FNV-1a 64 hash of its scene node's
// absolute transformation, its place, whether it is on the ground, in the
// air, on a rail or fallen, and its speed in units a second) and the clip
// it plays.

#include "InputScriptPlayer.h"
#include "LandscapeTouches.h"
#include "platform/window/VirtualGamepad.h"

#include <cstdint>
#include <functional>

class EAGLView;

namespace engine {
namespace core {
template <class T>
class CMatrix4;
}
} // namespace engine

namespace platform {
class ViewEvents;
}

class ScriptedGame : public InputScriptPlayer::Game
{
public:
    using Shot = std::function<bool(const std::string& file, std::string& error)>;

    // gamepadsRead: the run reads gamepads (a window's run), so that the
    // script's virtual gamepad reaches the game.
    ScriptedGame(const EAGLView& view, platform::ViewEvents& events, Shot shot, bool gamepadsRead);

    std::string stateName() const override;
    bool stateReady() const override;
    bool hasState(const std::string& name) const override;
    bool moviePlaying() const override;
    bool clipCentre(const std::string& name, float& x, float& y) const override;
    bool clipShown(const std::string& name) const override;
    void touch(platform::TouchPhase phase, int finger, float x, float y) override;
    void key(unsigned code, bool pressed) override;
    bool padButton(int button, bool pressed, std::string& error) override;
    bool padStick(float x, float y, std::string& error) override;
    bool shot(const std::string& file, std::string& error) override { return m_shot(file, error); }
    bool reportSkater(std::string& error) override;
    bool skaterClip(std::string& name) const override;
    bool skaterState(std::string& state) const override;
    // "skate: sound MS": the milliseconds of sound the game's audio device
    // has mixed since it opened, where a recording of its output stands.
    bool reportSound(std::string& error) override;
    long fixedSteps() const override;
    bool overlayScreen(int& state, bool& busy) const override;
    bool overlayChatShows(const std::string& text) const override;
    bool overlayItemCentre(int id, float& x, float& y) const override;
    bool type(const std::string& text, std::string& error) override;
    bool catalogueShown(bool& settled) const override;
    void screenPointOf(float portraitX, float portraitY, float& x, float& y) const override;

    // FNV-1a 64 over the matrix's sixteen floats, as their bytes.
    static uint64_t PoseHash(const engine::core::CMatrix4<float>& transform);

private:
    // The virtual gamepad, connected at its first use; false, with the
    // reason in error, when it cannot be.
    bool gamepad(std::string& error);

    const EAGLView& m_view;
    LandscapeTouches m_touches;
    Shot m_shot;
    bool m_gamepadsRead;
    platform::VirtualGamepad m_gamepad;
};
