// The career NPCs and the NPC effect that carries one of them: how they
// load, and how the effect shows, hides and animates its NPC and icon.

#include "Game/NPC/NPC.h"
#include "Game/NPC/NPCFX.h"
#include "RenderingEffects/NPCIcon.h"
#include "WorldObjectsFixture.h"
#include "packkit/PngImageFile.h"
#include "support/MeshFixture.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace worldobjects;
using Slot = AnimatedWorldObject::Slot;

// The first mesh node below node.
engine::scene::ISceneNode* MeshBelow(engine::scene::ISceneNode* node)
{
    std::vector<engine::scene::ISceneNode*> found;
    colladatest::collect(node, engine::collada::ESNT_COLLADA_MESH, found);
    // Null when nothing is found; callers that use the result directly need a node with a mesh
    // below it.
    return found.empty() ? nullptr : found[0];
}

engine::video::E_MATERIAL_TYPE MaterialOf(engine::scene::ISceneNode* node)
{
    return MeshBelow(node)->getMaterial(0).getMaterialType();
}

// Writes every file the classes under test load. NPCFX takes no file name, so the effect, logo and
// animation files must carry exactly these names; only the characters' names are free.
class NPCTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        packkit::AnimatedModelWriter animations;
        // The order fixes the clip indices: waiting is 0, talking 1, cheering 2. The cross-fade
        // test depends on waiting being 0, as a change away from clip 0 does not fade.
        animations.node("Bip01").clip("npc_wait_idle", 0, 1000).clip("npc_talk_idle", 1000, 2000);
        write("ANIM_SKATER_NPC.bdae", animations.clip("npc_cheer_idle", 2000, 3000));
        WriteCharacter("guy");
        WriteCharacter("girl");
        packkit::AnimatedModelWriter effect;
        // The tests find these nodes by name. "glow" carries the plain property "mask", while a
        // character's hair has "mask=1" on a second line; both forms must lead to the masked
        // material.
        effect.node("fx").meshNode("root", "fx").meshNode("NPC_FX_silhouette", "fx").meshNode("glow", "fx", "mask");
        write("fx_npc.bdae", effect.texture("fx.png").clip("npc_fx", 0, 1000));
        packkit::AnimatedModelWriter icon;
        icon.node("logo").meshNode("root", "logo").clip("challenge_active", 0, 1000);
        write("fx_npc_logo.bdae", icon.clip("challenge_accomplished", 1000, 2000));
        WriteTexture("fx.png");
    }

    // "<name>.bdae": a skeleton root, a skin textured with "<name>.png", a
    // goofy stance part and hair drawn through a mask.
    void WriteCharacter(const std::string& name)
    {
        packkit::AnimatedModelWriter model;
        model.node("Bip01").meshNode("skin", "Bip01").meshNode("skater_goofy", "Bip01");
        // The character file has no clips of its own, so what an NPC plays comes from the shared
        // animation file.
        write(name + ".bdae", model.meshNode("hair", "Bip01", "part\r\nmask=1").texture(name + ".png"));
        WriteTexture(name + ".png");
    }
    void WriteTexture(const std::string& name)
    {
        // Four pixels of four bytes each, for a 2 by 2 picture.
        const std::vector<uint8_t> rgba(4 * 4, 200);
        ASSERT_TRUE(packkit::PngImageFile::write(folder.file(name), 2, 2, rgba));
    }
};

// Loading must switch mipmap creation off, create the texture and then put back the value found
// before. Both starting values are tried, since a load that always ended with "on" would pass with
// true alone.
TEST_F(NPCTest, ACharacterLoadsWithoutMipmapsAndKeepsTheDriversOption)
{
    testsupport::RecordingVideoDriver& driver = *device->driver();
    for (bool mipMaps : { true, false }) {
        SCOPED_TRACE(mipMaps);
        // A different character each round, so that its texture is really created and not found
        // again from the round before.
        const char* name = mipMaps ? "guy" : "girl";
        driver.setOption(engine::video::EDO_TEXTURE_CREATE_MIP_MAPS, mipMaps);
        // Forgets the setOption call just made by the test, which would otherwise be counted as
        // the character's.
        driver.clearRecords();
        NPC npc((std::string(name) + ".bdae").c_str());
        std::vector<std::string> calls;
        for (const std::string& call : driver.calls)
            if (call.rfind("setOption 16", 0) == 0 || call.rfind("createTexture", 0) == 0)
                calls.push_back(call.substr(0, 14));
        EXPECT_EQ(calls,
                  (std::vector<std::string>{ "setOption 16 0", "createTexture ",
                                             mipMaps ? "setOption 16 1" : "setOption 16 0" }));
        EXPECT_EQ(driver.getOption(engine::video::EDO_TEXTURE_CREATE_MIP_MAPS), mipMaps);
    }
}

TEST_F(NPCTest, ACharacterHidesItsGoofyPartAndMasksItsMaskedNodes)
{
    // With no application driver set, hiding and masking must still happen, so they cannot depend
    // on the step that switches mipmaps.
    Application::s_videoDriver = nullptr;
    NPC npc("guy.bdae");
    EXPECT_FALSE(npc.FindSceneNode("skater_goofy")->isVisible());
    EXPECT_TRUE(npc.FindSceneNode("skin")->isVisible());
    EXPECT_EQ(MaterialOf(npc.FindSceneNode("hair")), engine::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
    EXPECT_EQ(MaterialOf(npc.FindSceneNode("skin")), engine::video::EMT_SOLID);

    npc.SetAnim("npc_talk_idle", true, 200, 1.0f);
    engine::scene::ITimelineController* timeline = npc.GetTimeline(npc.GetAnimatorSet(Slot::CURRENT));
    EXPECT_TRUE(timeline->getLoop());
    EXPECT_EQ(timeline->UserData, &npc);
    ASSERT_NE(timeline->EndCallback, nullptr);
    Animate(npc.GetSceneNode(), 0);
    // The clip is 1000 long, so 1500 carries it past its end, where an end callback would have its
    // chance to change the clip.
    Animate(npc.GetSceneNode(), 1500);
    EXPECT_STREQ(npc.GetCurrentAnimName(), "npc_talk_idle") << "its end callback changes nothing";
}

TEST_F(NPCTest, TheEffectCarriesItsIconAndSharpensItsTextures)
{
    // The model's texture, as the GL driver would make it: with mipmaps.
    engine::video::ITexture* texture = device->getVideoDriver()->getTexture(folder.file("fx.png").c_str());
    ASSERT_NE(texture, nullptr);
    texture->PendingParameters |= engine::video::ITexture::EPP_HAS_MIPMAPS;
    NPCFX fx;
    ASSERT_EQ(MeshBelow(fx.GetFxRoot())->getMaterial(0).getTexture(0), texture);
    EXPECT_EQ(fx.GetIcon()->GetSceneNode()->getParent(), fx.GetSceneNode());
    EXPECT_TRUE(fx.GetIcon()->GetSceneNode()->isVisible());
    EXPECT_STREQ(fx.GetIcon()->GetRootNode()->getName(), "root");
    EXPECT_STREQ(fx.GetSilhouette()->getName(), "NPC_FX_silhouette");
    EXPECT_EQ(fx.GetFxRoot(), fx.FindSceneNode("root"));
    EXPECT_EQ(MaterialOf(fx.FindSceneNode("glow")), engine::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
    // The strongly negative bias makes the sampler pick larger mipmap levels, which is what
    // sharpens the picture.
    EXPECT_EQ(texture->LODBias, -8.0f);
    EXPECT_EQ(texture->MinFilter, engine::video::ITexture::ETF_LINEAR_MIPMAP_LINEAR);

    fx.SetIcon(true);
    EXPECT_STREQ(fx.GetIcon()->GetCurrentAnimName(), "challenge_accomplished");
    // Back to the first clip, so that both directions of the switch are seen.
    fx.SetIcon(false);
    EXPECT_STREQ(fx.GetIcon()->GetCurrentAnimName(), "challenge_active");
    EXPECT_TRUE(fx.GetIcon()->GetTimeline()->getLoop());
    fx.ShowFX(false);
    EXPECT_FALSE(fx.GetSceneNode()->isVisible());
    fx.ShowFX(true);
    EXPECT_TRUE(fx.GetSceneNode()->isVisible());

    fx.SetAnim("npc_fx", true, 200, 1.0f);
    engine::scene::ITimelineController* timeline = fx.GetTimeline(fx.GetAnimatorSet(Slot::CURRENT));
    EXPECT_TRUE(timeline->getLoop());
    EXPECT_EQ(timeline->UserData, &fx);
}

TEST_F(NPCTest, TheEffectShowsItsNPCOnlyNearAndLetsThePreviousOneGo)
{
    // Declared before the effect, so both characters outlive it; it is only given pointers to
    // them.
    NPC guy("guy.bdae"), girl("girl.bdae");
    NPCFX fx;
    engine::scene::ISceneNode* const effect = fx.GetSceneNode();
    // Counted rather than assumed, because the effect already carries its own nodes and the icon.
    const size_t children = effect->getChildren().getSize();
    fx.TalkingNPC(true);
    fx.ShowSilhouette(false);
    EXPECT_EQ(effect->getChildren().getSize(), children) << "nothing to carry yet";

    // Setting an NPC hides it and starts its waiting clip, but does not attach it. That happens
    // when the silhouette goes from shown to hidden.
    fx.SetNPC(&guy);
    EXPECT_FALSE(guy.GetSceneNode()->isVisible());
    EXPECT_STREQ(guy.GetCurrentAnimName(), "npc_wait_idle");
    fx.ShowSilhouette(true);
    EXPECT_TRUE(fx.GetSilhouette()->isVisible());
    fx.ShowSilhouette(false);
    EXPECT_FALSE(fx.GetSilhouette()->isVisible());
    EXPECT_EQ(guy.GetSceneNode()->getParent(), effect);
    EXPECT_TRUE(guy.GetSceneNode()->isVisible());
    // Hidden behind the effect's back: if the repeated call did any work, it would show the NPC
    // again.
    guy.GetSceneNode()->setVisible(false);
    fx.ShowSilhouette(false);
    EXPECT_FALSE(guy.GetSceneNode()->isVisible()) << "asked again, nothing happens";

    // The NPC carried until now is released and left without a parent. The new one is not attached
    // in its place, although the effect is in its near state; it waits for the next change from
    // far to near.
    fx.SetNPC(&girl);
    EXPECT_EQ(guy.GetSceneNode()->getParent(), nullptr);
    EXPECT_NE(girl.GetSceneNode()->getParent(), effect);
    EXPECT_FALSE(girl.GetSceneNode()->isVisible());
    fx.ShowSilhouette(true);
    fx.ShowSilhouette(false);
    EXPECT_EQ(girl.GetSceneNode()->getParent(), effect);
    EXPECT_TRUE(girl.GetSceneNode()->isVisible());
    // Going far undoes the attachment: the silhouette takes over and the NPC has no parent and is
    // hidden.
    fx.ShowSilhouette(true);
    EXPECT_EQ(girl.GetSceneNode()->getParent(), nullptr);
    EXPECT_FALSE(girl.GetSceneNode()->isVisible());
}

TEST_F(NPCTest, TheCarriedNPCTalksAndCheersWithACrossFade)
{
    NPC guy("guy.bdae");
    NPCFX fx;
    fx.SetNPC(&guy);
    // Each row starts from the clip the row before it left. From waiting, clip 0, the change is
    // immediate and the previous weight is 0; from talking or cheering, 100 of 200 ms leaves 0.5.
    const struct
    {
        void (NPCFX::*call)(bool);
        bool on;
        const char* clip;
        float previousWeight; // 100 ms into the 200 ms fade, from a clip above 0
    } steps[] = {
        { &NPCFX::TalkingNPC, true, "npc_talk_idle", 0.0f },   { &NPCFX::CheeringNPC, true, "npc_cheer_idle", 0.5f },
        { &NPCFX::CheeringNPC, false, "npc_wait_idle", 0.5f }, { &NPCFX::TalkingNPC, true, "npc_talk_idle", 0.0f },
        { &NPCFX::TalkingNPC, false, "npc_wait_idle", 0.5f },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.clip);
        (fx.*step.call)(step.on);
        guy.Update(100);
        EXPECT_STREQ(guy.GetCurrentAnimName(), step.clip);
        EXPECT_TRUE(guy.IsLooping());
        EXPECT_FLOAT_EQ(guy.GetWeight(Slot::PREVIOUS), step.previousWeight);
        // Brings the step to 300 ms, past the 200 ms fade, so the next row starts from one clip at
        // full weight.
        guy.Update(200);
    }
}

TEST_F(NPCTest, WithoutSilhouetteTheEffectKeepsNearAndFarInAFlag)
{
    packkit::AnimatedModelWriter plain;
    // Replaces the fixture's effect file with one that has no meshes, and must come before the
    // effect is built.
    write("fx_npc.bdae", plain.node("fx").clip("npc_fx", 0, 1000));
    NPC guy("guy.bdae");
    NPCFX fx;
    EXPECT_EQ(fx.GetSilhouette(), nullptr);
    EXPECT_EQ(fx.GetFxRoot(), nullptr);
    fx.SetNPC(&guy);
    // Already counted as far, so this call attaches nothing; the call with false after it is the
    // first real change.
    fx.ShowSilhouette(true);
    EXPECT_NE(guy.GetSceneNode()->getParent(), fx.GetSceneNode()) << "far from the start";
    fx.ShowSilhouette(false);
    EXPECT_EQ(guy.GetSceneNode()->getParent(), fx.GetSceneNode());
    EXPECT_TRUE(guy.GetSceneNode()->isVisible());
    guy.GetSceneNode()->setVisible(false);
    // With no silhouette node whose visibility could be compared, the repeated call must still be
    // recognised and leave the hidden NPC alone.
    fx.ShowSilhouette(false);
    EXPECT_FALSE(guy.GetSceneNode()->isVisible());
    fx.ShowSilhouette(true);
    EXPECT_EQ(guy.GetSceneNode()->getParent(), nullptr);
}

} // namespace
