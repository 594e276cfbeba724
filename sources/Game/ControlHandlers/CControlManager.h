#pragma once
// The virtual pad as a script object: its automat reads the pad state. The
// application steps it after the updatables on every frame with a step due.

#include "Game/Scripts/SkateScriptWrapper.h"

class ISkater;
class WorldManager;

class CControlManager : public SkateScriptWrapper
{
public:
    // Runs the pad's automat when enabled.
    void Update(int ms);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    // The skater the pad drives, bound when a level has loaded and unbound
    // when it unloads; and the world the pad's camera requests go to.
    void setTarget(ISkater* skater) { m_target = skater; }
    void unsetTarget() { m_target = nullptr; }
    void setCameraProxy(WorldManager* world) { m_cameraProxy = world; }
    ISkater* GetTarget() const { return m_target; }
    WorldManager* GetCameraProxy() const { return m_cameraProxy; }

private:
    bool m_enabled = false;
    ISkater* m_target = nullptr;
    WorldManager* m_cameraProxy = nullptr;
};
