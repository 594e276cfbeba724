// Particle systems and forces of scene files: carried through with their
// materials and force links, never drawn.

#include "support/MeshFixture.h"

#include "collada/CColladaFactory.h"
#include "collada/CGravityForceSceneNode.h"
#include "collada/CMaterial.h"
#include "collada/CParticleSystemSceneNode.h"
#include "collada/IRootSceneNode.h"
#include "collada/CWindForceSceneNode.h"

namespace colladatest {
namespace {

using collada::CParticleSystemSceneNode;

// Forces that remember what they were bound to.
template <class Kind>
class RecordingForce : public Kind
{
public:
    // The list is held by reference and belongs to the factory, so it has to exist for as long as
    // bind() may be called.
    RecordingForce(const collada::CColladaDatabase& db, collada::SForce& force, std::vector<void*>& binds)
        : Kind(db, force), m_binds(binds)
    {
    }
    // Records the system and does not call the bind() of the base class, so the force has no
    // further effect on it.
    void bind(CParticleSystemSceneNode* system) override { m_binds.push_back(system); }

private:
    std::vector<void*>& m_binds;
};

// Passed to constructScene(), this puts recording nodes in place of the two kinds of force and
// leaves the creation of other nodes to the base class. Both kinds write to one list, so the binds
// of a scene can be counted together.
class RecordingForceFactory : public collada::CColladaFactory
{
public:
    scene::ISceneNode* createParticleSystemGravityForce(const collada::CColladaDatabase& db,
                                                        collada::SForce* force) override
    {
        return new RecordingForce<collada::particle_system::CGravityForceSceneNode>(db, *force, binds);
    }
    scene::ISceneNode* createParticleSystemWindForce(const collada::CColladaDatabase& db,
                                                     collada::SForce* force) override
    {
        return new RecordingForce<collada::particle_system::CWindForceSceneNode>(db, *force, binds);
    }
    std::vector<void*> binds;
};

class Particles : public MeshFixture
{
protected:
    // Emitter node "ps" bound to materials 0 (alpha-blended) and 1
    // (additive), acted on by "holder" (gravity, wind and a light) and by a
    // node that does not exist.
    static Scene emitterScene()
    {
        Instance emitter = instanceOf(EMITTER, "#em");
        emitter.bindings = { Binding{ "", "", 0 }, Binding{ "", "", 1 } };
        // The first link leads to a node with children and the second to nothing, which loading
        // has to survive.
        emitter.forces = { "#holder", "#nobody" };
        // The light sits among the forces to show that a linked node's children are picked by kind
        // and not all bound.
        Node holder = nodeOf(
            "holder", {}, { instanceOf(FORCE, "#gravity"), instanceOf(FORCE, "#wind"), instanceOf(LIGHT, "#light") });
        Scene file = sceneOf({ nodeOf("ps", {}, { emitter }), holder });
        file.emitters = { "em" };
        file.forces = { Force{ "gravity", 0 }, Force{ "wind", 1 } };
        file.lights = { Light{ "light" } };
        Effect blended("blended");
        // Half transparency in the effect makes a material alpha-blended. Both materials use this
        // effect, and the additive mark on the second one wins over it.
        blended.transparency = 0.5f;
        file.effects = { blended };
        Material additive("add", 0);
        additive.additive = 1;
        file.materials = { Material("alpha", 0), additive };
        return file;
    }
    // Returns null unless the tree holds exactly one particle system, so a missing or doubled one
    // stops the test at its ASSERT.
    CParticleSystemSceneNode* system()
    {
        std::vector<scene::ISceneNode*> found;
        collect(built, collada::ESNT_COLLADA_PARTICLE_SYSTEM, found);
        return found.size() == 1 ? dynamic_cast<CParticleSystemSceneNode*>(found[0]) : nullptr;
    }
};

TEST_F(Particles, SystemsRegisterNothingAndBindOnlyForceChildren)
{
    write("particles.bdae", emitterScene());
    RecordingForceFactory factory;
    // The scene is constructed directly because a factory has to be passed in; it must then be
    // added to the root by hand.
    built = collada::CColladaDatabase::constructScene("particles.bdae", &factory);
    ASSERT_NE(built, nullptr);
    smgr.getRootSceneNode()->addChild(built);
    CParticleSystemSceneNode* ps = system();
    ASSERT_NE(ps, nullptr);
    // One entry comes from gravity and one from wind. The light and the link to nobody add none.
    EXPECT_EQ(factory.binds, (std::vector<void*>{ ps, ps }));
    EXPECT_EQ(ps->Forces.size(), 2u);
    EXPECT_STREQ(ps->getUID(), "em");
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->MaterialRecords.size(), 2u);
    EXPECT_EQ(ps->getMaterialCount(), 0u) << "materials wait for prepareMaterial";

    // Registers the whole tree, in which other nodes may add entries, so the loop below looks for
    // the system alone.
    built->OnRegisterSceneNode();
    ps->render(nullptr);
    for (const auto& registration : smgr.registrations)
        EXPECT_NE(registration.node, ps);
    EXPECT_TRUE(smgr.driver.draws.empty());
    // The box is a fixed cube around the origin, present even though there are no particles.
    EXPECT_EQ(ps->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
}

// Preparing creates the materials from their records and then adapts the blend type of each. Plain
// alpha kinds turn into the type that combines texture and vertex alpha, while additive and opaque
// ones pass unchanged.
TEST_F(Particles, BlendedMaterialTypesBecomeTextureVertexAlpha)
{
    build("particles.bdae", emitterScene());
    CParticleSystemSceneNode* ps = system();
    ASSERT_NE(ps, nullptr);
    ps->prepareMaterial();
    ASSERT_EQ(ps->getMaterialCount(), 2u);
    EXPECT_EQ(ps->getMaterial(0).getMaterialType(), video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
    EXPECT_EQ(ps->getMaterial(1).getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);

    // The first four types are converted and the last four stay as they are, among them the target
    // type itself, so preparing twice does no harm.
    const struct
    {
        video::E_MATERIAL_TYPE from, to;
    } cases[] = {
        { video::EMT_TRANSPARENT_ALPHA_CHANNEL, video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA },
        { video::EMT_TRANSPARENT_VERTEX_ALPHA, video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA },
        { video::EMT_TRANSPARENT_REFLECTION_2_LAYER, video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA },
        { video::EMT_2D_ALPHA, video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA },
        { video::EMT_TRANSPARENT_ADD_COLOR, video::EMT_TRANSPARENT_ADD_COLOR },
        { video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA },
        { video::EMT_SOLID, video::EMT_SOLID },
        { video::EMT_LIGHTMAP, video::EMT_LIGHTMAP },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // Writes to the existing shared material. The next prepareMaterial() starts from this type
        // and does not read the file's again, otherwise EMT_SOLID could not come out as EMT_SOLID.
        ps->Materials[0]->Material.setMaterialType(c.from);
        ps->prepareMaterial();
        EXPECT_EQ(ps->getMaterial(0).getMaterialType(), c.to);
    }
    // Shared through the root by id: preparing again makes nothing new.
    auto* root = dynamic_cast<collada::IRootSceneNode*>(built);
    // By now prepareMaterial() has run nine times, once at the start and once for each of the
    // eight cases.
    EXPECT_EQ(root->Materials.getSize(), 2u);
}

} // namespace
} // namespace colladatest
