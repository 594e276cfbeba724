#include "Game/ControlHandlers/CControlManager.h"

void CControlManager::Update(int ms)
{
    if (m_enabled)
        SkateScriptWrapper::Update(ms);
}
