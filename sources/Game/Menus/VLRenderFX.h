#pragma once
// The game's Flash movie wrapper: the movie's commands reach the game
// through it.

#include "menufx/RenderFX.h"

class VLRenderFX : public RenderFX, public RenderFX::EventListener
{
};
