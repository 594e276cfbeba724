#pragma once
// The skater's blob shadow, the model "./PlayerShadow.bdae" with its part
// "Player_Shadow", drawn without depth test or depth writes and from both
// sides. The world places it under the skater every frame.

#include "RenderingEffects/ModelEffectObject.h"

class Shadow : public ModelEffectObject
{
public:
    Shadow();

    // Places the drawn shadow: the same as SetPosition.
    void setPosition(const engine::core::vector3df& position) { SetPosition(position); }
};
