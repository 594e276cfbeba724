#pragma once
// The challenge direction arrow, the model "./playerArrow.bdae" with its
// part "arrow", drawn without depth test or depth writes and with neither
// face culled. The world shows it, in front of the camera, while a
// challenge that points somewhere runs, and hides it otherwise.

#include "RenderingEffects/ModelEffectObject.h"

class Arrow : public ModelEffectObject
{
public:
    Arrow();
};
