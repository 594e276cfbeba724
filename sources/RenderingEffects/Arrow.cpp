/*
 * Hands its model, part name and list of cleared flags to the base constructor, which does all the
 * work.
 */
#include "RenderingEffects/Arrow.h"

using namespace engine::video;

Arrow::Arrow()
    : ModelEffectObject("./playerArrow.bdae", "arrow",
                        { EMF_ZBUFFER, EMF_ZWRITE_ENABLE, EMF_FRONT_FACE_CULLING, EMF_BACK_FACE_CULLING })
{
}
