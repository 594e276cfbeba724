/*
 * Sets the shadow up through the base constructor alone; front-face culling is not among the
 * cleared flags and stays as loaded.
 */
#include "RenderingEffects/Shadow.h"

using namespace engine::video;

Shadow::Shadow()
    : ModelEffectObject("./PlayerShadow.bdae", "Player_Shadow",
                        { EMF_ZBUFFER, EMF_ZWRITE_ENABLE, EMF_BACK_FACE_CULLING })
{
}
