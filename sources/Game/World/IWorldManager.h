#pragma once
// What game code outside the world asks of it.

class ISkater;
class Scriptable;

namespace engine {
namespace scene {
class ISceneNode;
}
} // namespace engine

class IWorldManager
{
public:
    virtual ~IWorldManager() = default;

    // The world as a script object.
    virtual Scriptable* GetScriptObject() = 0;
    // The skater the world owns; null while none is loaded.
    virtual ISkater* GetSkater() = 0;
    // The root of the world's scene (of the device's while the world has
    // none); null without either.
    virtual engine::scene::ISceneNode* GetSceneRoot() = 0;
    // True while a fade-in or a fade-out of the screen runs.
    virtual bool IsFading() const = 0;
    // The application pauses and resumes the world with itself.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Gameplay input counts: no fade-in or respawn is starting.
    virtual bool AllowsInput() const = 0;
    // A screen fade of that many ms to the colour (0x00RRGGBB), drawn in
    // play or over everything.
    virtual void FadeOut(float ms, int colour, bool drawnInPlay) = 0;
    // The screen turned: the current camera's projection is to be rebuilt
    // before it is next used.
    virtual void OnOrientationChanged() = 0;
    // The named camera animation; null or empty: back to the chase camera.
    virtual void SetCameraAnim(const char* name) = 0;
    // A clip of the level's NPC effect object; nothing without one.
    virtual void SetNpcEffectAnim(const char* clip, bool loop, int blendMs, float speed) = 0;
};
