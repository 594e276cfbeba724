/*
 * Holds the single World record, constructed by the first GetInstance call.
 */
#include "Game/World/World.h"

World& World::GetInstance()
{
    static World s_world;
    return s_world;
}
