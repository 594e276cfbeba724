#include "Game/World/VLServerConfigObserver.h"

void VLServerConfigObserver::Init()
{
    m_initialised = true;
}

void VLServerConfigObserver::update(double)
{
}
