#include "Game/Cheats/CheatManager.h"

void CheatManager::Init() { }

void CheatManager::update(double) { }
