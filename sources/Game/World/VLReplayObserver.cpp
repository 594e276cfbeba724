#include "Game/World/VLReplayObserver.h"

void VLReplayObserver::update(double)
{
}
