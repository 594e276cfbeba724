#pragma once
// The skater's board: a model with a regular and a goofy variant under one
// root, which plays the skater's clips, and whose deck, trucks and wheels
// wear the textures of the chosen parts.

#include "Game/World/AnimatedWorldObject.h"

namespace engine {
namespace video {
class ITexture;
}
} // namespace engine

class Skateboard : public AnimatedWorldObject
{
public:
    static constexpr int kPartCount = 3; // deck, trucks, wheels
    // The textures of the board model that the parts replace.
    static const char* const kDefaultTextures[kPartCount];
    static const char* const kLibraries[kPartCount];

    Skateboard();
    ~Skateboard() override;

    void ChangeGoofiness();
    // Turns half a revolution; the stance ends where it was.
    void ChangeFacing();
    // The textures of items deck, truck and wheels of the part libraries. A
    // part whose item the library lacks keeps its texture (logged).
    void ReplaceTexture(int deck, int truck, int wheels);
    // Back to the model's own textures; the part textures leave the driver.
    void FreeTexture();
    void SetAnimationCallback(engine::collada::CSceneNodeAnimatorSet* set, bool loop) override;

    bool IsGoofy() const { return m_isGoofy; }
    float GetFacingAngle() const { return m_facingAngle; }
    engine::video::ITexture* GetPartTexture(int part) const { return m_textures[part]; }

private:
    void ToggleStance();
    void ReplacePartTexture(int part, int item);

    engine::scene::ISceneNode* m_regularNode = nullptr;
    engine::scene::ISceneNode* m_goofyNode = nullptr;
    engine::scene::ISceneNode* m_rootNode = nullptr;
    engine::video::ITexture* m_textures[kPartCount] = {};
    bool m_isGoofy = false;
    float m_facingAngle = 0.0f;
};
