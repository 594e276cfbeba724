#pragma once
// A world effect drawn from a model file (the skater's shadow, the
// challenge arrow): one instance of the model, which the world attaches
// and places as a LevelObject, never culled as a whole, with chosen
// material flags off on every node, and the model's named part, or null
// when the file lacks it (every user then skips the part).

#include "Game/World/LevelObject.h"
#include "video/EMaterialFlags.h"

#include <initializer_list>

class ModelEffectObject : public LevelObject
{
public:
    // The part, null when the model lacks it.
    engine::scene::ISceneNode* GetPart() const { return m_part; }
    // Shows or hides the model and its part.
    void SetVisible(bool visible);

protected:
    ModelEffectObject(const char* modelFile, const char* partName,
                      std::initializer_list<engine::video::E_MATERIAL_FLAG> flagsOff);

private:
    engine::scene::ISceneNode* m_part = nullptr;
};
