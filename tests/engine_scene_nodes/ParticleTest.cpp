/*
 * Checks the particle system from birth to drawing, along with its affectors and its saved form.
 * Most system tests use a small scene whose emitter hands out exactly the particles a test queued,
 * so positions and lifetimes can be worked out by hand. Time is passed in explicitly, in
 * milliseconds, and the first step of a node just records the clock; that is why tests step once
 * before queueing anything. Affectors are also called directly on single particles, with no system
 * around them. Where random values matter, the seed is fixed first.
 */
#include "SceneTestSupport.h"

#include "io/CAttributes.h"
#include "os/Randomizer.h"
#include "scene/CEmptySceneNode.h"
#include "scene/CParticlePointEmitter.h"
#include "scene/CParticleSizeAffector.h"
#include "scene/CParticleSpinAffector.h"
#include "scene/CParticleSystemSceneNode.h"
#include "scene/IParticleFadeOutAffector.h"
#include "scene/IParticleGravityAffector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using namespace engine::scene;
using scenetest::TestCamera;
using scenetest::TestSceneManager;

namespace {

const video::SColor kWhite(255, 255, 255, 255);

// Hands out exactly the particles a test queues, stamped with the time.
class ScriptedEmitter : public CParticlePointEmitter
{
public:
    // The rates and life times given to the base class have no effect on what this class emits,
    // because the override below ignores them.
    ScriptedEmitter() : CParticlePointEmitter(core::vector3df(), 1, 1, kWhite, kWhite, 0, 0, 0) { }
    // Moves the queued particles into the batch and returns a pointer to that storage, so the
    // pointer holds until the next call. Each queued particle is handed out once. The elapsed time
    // is ignored.
    s32 emitt(u32 now, u32, SParticle*& out) override
    {
        // After the swap, queued holds the previous batch, which the clear then discards; without
        // it, old particles would be emitted again.
        batch.swap(queued);
        queued.clear();
        for (SParticle& particle : batch)
            particle.startTime = now;
        // An empty batch gives a null pointer together with a count of 0.
        out = batch.empty() ? nullptr : batch.data();
        return s32(batch.size());
    }
    // Adds identical particles at the default position. The velocity goes into both the current
    // and the start vector, since affectors work from the start values. The start time is left for
    // emitt to stamp, and a test that needs a position edits queued.back() afterwards.
    void queue(u32 count, u32 endTime, const core::vector3df& velocity = core::vector3df())
    {
        SParticle particle;
        particle.endTime = endTime;
        particle.vector = particle.startVector = velocity;
        particle.color = particle.startColor = kWhite;
        queued.insert(queued.end(), count, particle);
    }
    std::vector<SParticle> queued;
    std::vector<SParticle> batch;
};

// A complete scene around one particle node. The camera sits at the origin and looks along -Z, and
// the node hangs under a root that owns it. The raw node and emitter pointers are borrowed: they
// stay valid as long as the root holds the node and the node holds the emitter.
struct ParticleScene
{
    ParticleScene() : camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, -10)), root(nullptr, &manager, -1)
    {
        manager.camera = &camera;
        // False creates the node without a default emitter, so nothing but the scripted one can
        // add particles.
        node = new CParticleSystemSceneNode(false, 1);
        root.addChild(node);
        node->drop();
        emitter = new ScriptedEmitter();
        node->setEmitter(emitter);
        emitter->drop();
    }
    // Declared before root, whose initialiser takes its address. Members are destroyed in reverse
    // order, so the manager also outlives the nodes that point to it.
    TestSceneManager manager;
    TestCamera camera;
    CEmptySceneNode root;
    CParticleSystemSceneNode* node;
    ScriptedEmitter* emitter;
};

void expectNear(const core::vector3df& actual, const core::vector3df& expected, f32 tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

} // namespace

TEST(ParticleSystem, GlobalParticlesAreBornThroughTheNodesTransformAndStayInTheWorld)
{
    ParticleScene scene;
    scene.node->setParticleSize(core::dimension2df(2, 2));
    scene.node->setPosition(core::vector3df(10, 0, 0));
    core::quaternion turn;
    turn.fromAngleAxis(core::HALF_PI, core::vector3df(0, 1, 0));
    scene.node->setRotation(turn);
    scene.root.OnAnimate(0);
    // The first step records the time and emits nothing, so the particle is queued after it.
    scene.node->doParticleSystem(100);
    scene.emitter->queue(1, 1000);
    scene.emitter->queued.back().pos = core::vector3df(1, 2, 3);
    scene.node->doParticleSystem(110);
    ASSERT_EQ(scene.node->getNumberOfParticles(), 1u);
    core::vector3df born(1, 2, 3);
    // Works out the expected birthplace independently, by sending the local point through the
    // node's absolute transform.
    scene.node->getAbsoluteTransformation().transformVect(born);
    // With the turn ignored, the particle would be born at (11, 2, 3). The expected point must lie
    // well away from that, or the comparison below could not tell the difference.
    ASSERT_GT(born.getDistanceFrom(core::vector3df(11, 2, 3)), 1.0f) << "the turn matters";
    expectNear(scene.node->getParticles()[0].pos, born);

    // The node moves away; its particle stays where it was born.
    scene.node->setPosition(core::vector3df(-5, 0, 0));
    scene.root.OnAnimate(0);
    // The particle has no velocity, so any shift in this step could come only from the moved node.
    scene.node->doParticleSystem(120);
    expectNear(scene.node->getParticles()[0].pos, born);
}

TEST(ParticleSystem, TheBoxHoldsTheNodeAndItsParticlesInTheNodesOwnSpace)
{
    // Both modes must give the same box: global particles are kept in world space, yet the box is
    // expressed relative to the node.
    for (const bool global : { true, false }) {
        SCOPED_TRACE(global);
        ParticleScene scene;
        scene.node->setParticlesAreGlobal(global);
        scene.node->setParticleSize(core::dimension2df(2, 4)); // a margin of half the larger side
        scene.node->setPosition(core::vector3df(10, 0, 0));
        scene.root.OnAnimate(0);
        scene.node->doParticleSystem(100);
        scene.emitter->queue(1, 1000);
        scene.emitter->queued.back().pos = core::vector3df(1, 2, 3);
        scene.node->doParticleSystem(110);
        // Born at (1, 2, 3) of the node; the box starts at the node's origin.
        EXPECT_EQ(scene.node->getBoundingBox(), core::aabbox3df(-2, -2, -2, 3, 4, 5));
    }
}

TEST(ParticleSystem, FirstStepAndABackwardClockOnlyRecordTheTime)
{
    os::Randomizer::seed = 0x0F0F0F0F;
    CParticleSystemSceneNode node(false, 1);
    IParticleEmitter* emitter =
        node.createPointEmitter(core::vector3df(0, 0.01f, 0), 100, 100, kWhite, kWhite, 5000, 5000, 0);
    node.setEmitter(emitter);
    emitter->drop();
    node.doParticleSystem(1000);
    EXPECT_EQ(node.getNumberOfParticles(), 0u);
    // 100 ms at 100 particles a second gives 10 births.
    node.doParticleSystem(1100);
    EXPECT_EQ(node.getNumberOfParticles(), 10u);
    // New particles move for the whole step in which they were born.
    expectNear(node.getParticles()[0].pos, core::vector3df(0, 0.01f * 100, 0));
    // Going back from 1100 to 500 neither emits nor removes anything, but 500 becomes the new
    // base. The step to 600 therefore counts as 100 ms and adds another 10.
    node.doParticleSystem(500);
    EXPECT_EQ(node.getNumberOfParticles(), 10u);
    node.doParticleSystem(600);
    EXPECT_EQ(node.getNumberOfParticles(), 20u);
}

TEST(ParticleSystem, LiveParticlesAreCappedWhateverTheEmitterReturns)
{
    ParticleScene scene;
    scene.node->doParticleSystem(1);
    // Asks for more than the cap in one go, with lives long enough that no death can lower the
    // count during the test.
    scene.emitter->queue(20000, 100000);
    scene.node->doParticleSystem(2);
    EXPECT_EQ(scene.node->getNumberOfParticles(), CParticleSystemSceneNode::MaxParticles);
    // At the cap there is no room left, so even five more must change nothing.
    scene.emitter->queue(5, 100000);
    scene.node->doParticleSystem(3);
    EXPECT_EQ(scene.node->getNumberOfParticles(), CParticleSystemSceneNode::MaxParticles);
}

TEST(ParticleSystem, DeadParticlesLeaveInOrderAndTheLastMillisecondStillMoves)
{
    ParticleScene scene;
    scene.node->doParticleSystem(100);
    // The x velocity of each particle equals its index, which identifies it later by how far it
    // has moved.
    const u32 ends[] = { 150, 300, 120, 200, 300 };
    for (u32 i = 0; i < 5; ++i)
        scene.emitter->queue(1, ends[i], core::vector3df(f32(i), 0, 0));
    scene.node->doParticleSystem(110);
    ASSERT_EQ(scene.node->getNumberOfParticles(), 5u);
    scene.node->doParticleSystem(150); // 120 dies; 150 ends now and still moves
    ASSERT_EQ(scene.node->getNumberOfParticles(), 4u);
    // The survivors moved 10 ms in the step to 110 and 40 ms in the step to 150, so 50 ms in
    // total. The third particle is gone, and the others keep their order.
    const f32 expectedX[] = { 0 * 50.0f, 1 * 50.0f, 3 * 50.0f, 4 * 50.0f };
    for (u32 i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(scene.node->getParticles()[i].pos.X, expectedX[i]);
    // One millisecond later the particle that ended at 150 is removed, leaving the ends 300, 200,
    // 300.
    scene.node->doParticleSystem(151);
    EXPECT_EQ(scene.node->getNumberOfParticles(), 3u);
    EXPECT_EQ(scene.node->getParticles()[0].endTime, 300u);
    EXPECT_EQ(scene.node->getParticles()[1].endTime, 200u);
}

TEST(ParticleSystem, InvisibleNodeAgesItsParticlesButEmitsAndRegistersNothing)
{
    ParticleScene scene;
    scene.node->doParticleSystem(10);
    scene.emitter->queue(2, 1000, core::vector3df(1, 0, 0));
    scene.node->doParticleSystem(20);
    scene.node->setVisible(false);
    // These two stay with the emitter, so the count remains 2. The older pair keeps moving: 10 ms
    // at birth plus 10 ms while hidden gives x = 20.
    scene.emitter->queue(2, 1000);
    scene.node->doParticleSystem(30);
    EXPECT_EQ(scene.node->getNumberOfParticles(), 2u);
    EXPECT_FLOAT_EQ(scene.node->getParticles()[0].pos.X, 20.0f);
    scene.root.OnRegisterSceneNode();
    EXPECT_TRUE(scene.manager.registrations.empty());
}

TEST(ParticleSystem, QuadsFaceTheCameraOrLieFlat)
{
    // Expected corners are world positions for a 2 by 4 particle at z = -5. Facing the camera, the
    // height runs along y from -2 to 2; lying flat, it runs along z from -3 to -7 and the normal
    // is +Y.
    struct Case
    {
        E_PARTICLE_BILLBOARD_TYPE type;
        core::vector3df corners[4];
        core::vector3df normal;
    } cases[] = { { EPBT_CAMERA_FACING, { { -1, -2, -5 }, { -1, 2, -5 }, { 1, 2, -5 }, { 1, -2, -5 } }, { 0, 0, -1 } },
                  { EPBT_FLAT, { { -1, 0, -3 }, { -1, 0, -7 }, { 1, 0, -7 }, { 1, 0, -3 } }, { 0, 1, 0 } } };
    for (const Case& c : cases) {
        ParticleScene scene;
        scene.node->setParticleSize(core::dimension2df(2, 4));
        // Local particles keep their vertices relative to the node, so the draw call has to supply
        // the node's translation as the world matrix, which the last check confirms.
        scene.node->setParticlesAreGlobal(false);
        scene.node->setBillboardType(c.type);
        scene.node->setPosition(core::vector3df(0, 0, -5));
        scene.root.OnAnimate(0);
        scene.node->doParticleSystem(1);
        scene.emitter->queue(1, 1000);
        scene.node->doParticleSystem(2);
        // The non-null argument asks for a real draw; null would just fill the vertices.
        scene.node->render(reinterpret_cast<void*>(1));
        const video::S3DVertex* vertices = scene.node->getBuffer().Vertices.const_pointer();
        const core::vector2df tcoords[4] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
        for (u32 i = 0; i < 4; ++i) {
            // Local particles are drawn with the node's translation.
            expectNear(vertices[i].Pos + core::vector3df(0, 0, -5), c.corners[i]);
            expectNear(vertices[i].Normal, c.normal);
            EXPECT_EQ(vertices[i].TCoords, tcoords[i]);
        }
        ASSERT_EQ(scene.manager.driver.draws.size(), 1u);
        EXPECT_EQ(scene.manager.driver.draws[0].primitiveCount, 2u);
        EXPECT_EQ(scene.manager.driver.draws[0].world.getTranslation(), core::vector3df(0, 0, -5));
    }
}

TEST(ParticleSystem, SizeAffectorDrawsSquaresEvenForZeroSizedParticles)
{
    ParticleScene scene;
    scene.node->setParticleSize(core::dimension2df(0, 0));
    // With no grow or fade time, the affector gives the full size 2 at once. The node's own
    // particle size of 0 must not collapse the quad, which is drawn 2 by 2.
    IParticleSizeAffector* size = scene.node->createSizeAffector(2.0f, 0.0f, 0, 0);
    scene.node->addAffector(size);
    size->drop();
    scene.node->doParticleSystem(1);
    scene.emitter->queue(1, 1000);
    scene.node->doParticleSystem(2);
    scene.node->render(nullptr);
    const video::S3DVertex* vertices = scene.node->getBuffer().Vertices.const_pointer();
    // Vertices 0 and 2 are opposite corners, while 0 and 1 share a vertical edge.
    EXPECT_FLOAT_EQ(vertices[2].Pos.X - vertices[0].Pos.X, 2.0f);
    EXPECT_FLOAT_EQ(vertices[1].Pos.Y - vertices[0].Pos.Y, 2.0f);
    EXPECT_TRUE(scene.manager.driver.draws.empty());
}

TEST(ParticleSystem, TransparencyBlendsOnlyTheDrawnColours)
{
    ParticleScene scene;
    // The fade covers just the last millisecond of a life, so at time 2 a particle ending at 1000
    // still has its full colour.
    IParticleFadeOutAffector* fade = scene.node->createFadeOutParticleAffector(video::SColor(0, 0, 0, 0), 1);
    scene.node->addAffector(fade);
    fade->drop();
    scene.node->doParticleSystem(1);
    scene.emitter->queue(1, 1000);
    scene.node->doParticleSystem(2);
    // Zero comes twice to show that repeated renders do not build up, and 1 comes last to show
    // that white returns because the particle's stored colour was never changed.
    for (f32 transparency : { 0.0f, 0.0f, 1.0f }) {
        scene.node->setTransparency(transparency);
        scene.node->render(nullptr);
        const video::SColor expected = transparency < 1.0f ? video::SColor(0, 0, 0, 0) : kWhite;
        EXPECT_EQ(scene.node->getBuffer().Vertices[0].Color, expected);
        EXPECT_EQ(scene.node->getParticles()[0].color, kWhite);
    }
}

TEST(ParticleAffectors, SizeGrowsAndFadesWithTheFadeWinning)
{
    // Full size 4, no variation, growth over the first 1000 ms and fading over the last 400 ms.
    CParticleSizeAffector affector(4.0f, 0.0f, 1000, 400);
    struct Case
    {
        u32 age;
        u32 left;
        f32 size;
    } cases[] = { { 250, 5000, 1.0f }, { 1000, 5000, 4.0f }, { 3000, 100, 1.0f }, { 250, 200, 2.0f }, { 10, 0, 0.0f } };
    for (const Case& c : cases) {
        SParticle particle;
        // Larger than the greatest age in the table, so the unsigned subtraction below cannot
        // wrap.
        const u32 now = 10000;
        particle.startTime = now - c.age;
        particle.endTime = now + c.left;
        affector.affect(now, &particle, 1);
        EXPECT_FLOAT_EQ(particle.size, c.size) << c.age << " " << c.left;
    }
}

TEST(ParticleAffectors, VariationIsDrawnAtBirthAndClamped)
{
    os::Randomizer::seed = 12345;
    CParticleSizeAffector affector(10.0f, 50.0f, 0, 0);
    std::vector<SParticle> particles(200);
    affector.affect(0, particles.data(), u32(particles.size()));
    for (const SParticle& particle : particles) {
        EXPECT_GE(particle.sizeVariation, 0.0f);
        EXPECT_LT(particle.sizeVariation, 50.0f);
        // The variation is a percentage taken off the size: less than 50 percent off 10 leaves
        // more than 5.
        EXPECT_GT(particle.size, 5.0f);
    }
    affector.setVariation(250.0f);
    EXPECT_EQ(affector.getVariation(), 100.0f);
    // A disabled affector must leave particles untouched, and 123 is a size it would not produce
    // itself.
    affector.setEnabled(false);
    particles[0].size = 123.0f;
    affector.affect(0, particles.data(), 1);
    EXPECT_EQ(particles[0].size, 123.0f);
}

TEST(ParticleAffectors, SpinTurnsOnceAPeriod)
{
    // A period of 0 given to the constructor is replaced by 1000 ms.
    CParticleSpinAffector affector(0, 0.0f);
    EXPECT_EQ(affector.getSpinTime(), 1000.0f);
    SParticle particle;
    particle.startTime = 0;
    affector.affect(250, &particle, 1);
    EXPECT_NEAR(particle.spinAngle, core::HALF_PI, 1e-5f);
    // A full period wraps to exactly 0 instead of reaching two pi, so the angle does not grow with
    // age.
    affector.affect(1000, &particle, 1);
    EXPECT_EQ(particle.spinAngle, 0.0f);
    // Set through the setter, 0 is not replaced: the angle stays 0, with no division by the
    // period.
    affector.setSpinTime(0.0f);
    affector.affect(250, &particle, 1);
    EXPECT_EQ(particle.spinAngle, 0.0f);
}

TEST(ParticleAffectors, GravityAndFadeOutFollowTheParticleAge)
{
    ParticleScene scene;
    IParticleGravityAffector* gravity = scene.node->createGravityAffector(core::vector3df(0, -1, 0), 100);
    IParticleFadeOutAffector* fade = scene.node->createFadeOutParticleAffector(video::SColor(0, 0, 0, 0), 100);
    SParticle particle;
    particle.startTime = 0;
    particle.endTime = 200;
    particle.startVector = core::vector3df(1, 0, 0);
    particle.startColor = kWhite;
    // Half of the 100 ms has passed, so the start vector (1, 0, 0) and gravity (0, -1, 0) count
    // half each.
    gravity->affect(50, &particle, 1);
    // 50 of the last 100 ms remain, so alpha is half of 255: 127.5, cut to 127.
    fade->affect(150, &particle, 1);
    expectNear(particle.vector, core::vector3df(0.5f, -0.5f, 0));
    EXPECT_EQ(particle.color.getAlpha(), 127u);
    // Neither affector was added to the node, so the test holds the sole reference to each.
    gravity->drop();
    fade->drop();
}

TEST(ParticleAffectors, PositionalReadingStopsAtTheFirstUnexpectedKey)
{
    io::CAttributes attributes;
    attributes.addFloat("SpinTime", 500.0f);
    attributes.addFloat("Scale", 3.0f);
    CParticleSpinAffector affector(1000, 20.0f);
    // Reading starts at index 0 and returns the index of the first entry it did not take. "Scale"
    // is not the key expected after "SpinTime", so the result is 1 and the variation keeps its old
    // value.
    EXPECT_EQ(affector.deserializeAttributes(0, &attributes), 1);
    EXPECT_EQ(affector.getSpinTime(), 500.0f);
    EXPECT_EQ(affector.getVariation(), 20.0f);
}

TEST(ParticleAffectors, TimesReadFromFilesStayWithinRange)
{
    struct Case
    {
        f32 stored;
        u32 expected;
    };
    // 2147483520 is the largest float below 2 to the power of 31, so it converts to an integer
    // without overflow. Negative values and NaN become 0, and fractions are cut off.
    const Case cases[] = { { 1e20f, 2147483520u }, { -5.0f, 0u }, { std::nanf(""), 0u }, { 250.9f, 250u } };
    CParticleSystemSceneNode node(false, 1);
    for (const Case& c : cases) {
        io::CAttributes spinKeys;
        spinKeys.addFloat("SpinTime", c.stored);
        IParticleSpinAffector* spin = node.createSpinAffector(1000, 0.0f);
        spin->deserializeAttributes(0, &spinKeys);
        EXPECT_EQ(spin->getSpinTime(), f32(c.expected)) << c.stored;
        SParticle particle;
        particle.startTime = 0;
        // Two of the cases leave a spin time of 0, where dividing the age by the period would give
        // an infinite angle.
        spin->affect(3000, &particle, 1);
        EXPECT_TRUE(std::isfinite(particle.spinAngle));
        spin->drop();

        io::CAttributes gravityKeys;
        // Keys are read in order from index 0, so the vector has to be stored ahead of the time.
        gravityKeys.addVector3d("Gravity", core::vector3df(0.0f, -1.0f, 0.0f));
        gravityKeys.addFloat("TimeForceLost", c.stored);
        IParticleGravityAffector* gravity = node.createGravityAffector(core::vector3df(), 1000);
        gravity->deserializeAttributes(0, &gravityKeys);
        EXPECT_EQ(gravity->getTimeForceLost(), c.expected) << c.stored;
        gravity->drop();

        io::CAttributes fadeKeys;
        fadeKeys.addColor("TargetColor", kWhite);
        fadeKeys.addFloat("FadeOutTime", c.stored);
        IParticleFadeOutAffector* fade = node.createFadeOutParticleAffector(kWhite, 1000);
        fade->deserializeAttributes(0, &fadeKeys);
        EXPECT_EQ(fade->getFadeOutTime(), c.expected) << c.stored;
        fade->drop();
    }
}

TEST(ParticleSystem, AttributesRoundTripEmitterAndAffectors)
{
    // True gives the node a default emitter, which the copy must recreate as a box emitter.
    CParticleSystemSceneNode source(true, 1);
    IParticleAffector* affectors[] = { source.createFadeOutParticleAffector(kWhite, 300),
                                       source.createSizeAffector(3.0f, 10.0f, 100, 200),
                                       source.createSpinAffector(700, 5.0f) };
    for (IParticleAffector* affector : affectors) {
        source.addAffector(affector);
        // Creating an affector hands the test one reference and adding it gives the node its own,
        // so this drop leaves the node as sole owner.
        affector->drop();
    }
    io::CAttributes attributes;
    io::SAttributeReadWriteOptions editor;
    editor.Flags = io::EARWF_FOR_EDITOR;
    source.serializeAttributes(&attributes, &editor);

    CParticleSystemSceneNode copy(false, 2);
    // Written with the editor flag but read without options, so the format must not depend on the
    // reader knowing that flag.
    copy.deserializeAttributes(&attributes);
    ASSERT_NE(copy.getEmitter(), nullptr);
    EXPECT_EQ(copy.getEmitter()->getType(), EPET_BOX);
    io::CAttributes again;
    // Saving the copy again exposes its affectors through their attributes, in stored order.
    copy.serializeAttributes(&again);
    // Collected by index because "Affector" repeats; a lookup by name would return just the first.
    std::vector<std::string> affectorNames;
    for (u32 i = 0; i < again.getAttributeCount(); ++i)
        if (std::string(again.getAttributeName(i)) == "Affector")
            affectorNames.push_back(again.getAttributeAsEnumerationAt(i));
    EXPECT_EQ(affectorNames, (std::vector<std::string>{ "FadeOut", "Size", "Spin" }));
    EXPECT_FLOAT_EQ(again.getAttributeAsFloat("SpinTime"), 700.0f);
    EXPECT_FLOAT_EQ(again.getAttributeAsFloat("GrowForTime"), 100.0f);

    CParticleSystemSceneNode bare(false, 3);
    io::CAttributes none;
    bare.serializeAttributes(&none);
    // EPET_COUNT, one past the real emitter types, is what a node without an emitter writes.
    EXPECT_EQ(none.getAttributeAsInt("Emitter"), EPET_COUNT);
    // Loading replaces rather than merges: the copy held a box emitter and three affectors, and
    // afterwards has none of them.
    copy.deserializeAttributes(&none);
    EXPECT_EQ(copy.getEmitter(), nullptr);
    io::CAttributes empty;
    copy.serializeAttributes(&empty);
    EXPECT_EQ(empty.findAttribute("Affector"), -1);
}

TEST(ParticleSystem, CloneSharesAffectorsAndCopiesTheEmitter)
{
    ParticleScene scene;
    IParticleEmitter* box = scene.node->createBoxEmitter(core::aabbox3df(0, 0, 0, 1, 1, 1), core::vector3df(), 3, 4,
                                                         kWhite, kWhite, 10, 20, 5);
    // Replaces the scripted emitter, whose one remaining reference was the node's, so
    // scene.emitter is not used after this.
    scene.node->setEmitter(box);
    box->drop();
    IParticleSizeAffector* size = scene.node->createSizeAffector(1, 0, 0, 0);
    scene.node->addAffector(size);
    scene.node->doParticleSystem(1);
    auto* copy = static_cast<CParticleSystemSceneNode*>(scene.node->clone());
    // The three references belong to the test, the original node and the clone, which is why the
    // test drops its own at the very end.
    EXPECT_EQ(size->getReferenceCount(), 3);
    ASSERT_NE(copy->getEmitter(), nullptr);
    // The emitter is a separate object with the same settings, here a maximum life of 20.
    EXPECT_NE(copy->getEmitter(), box);
    EXPECT_EQ(copy->getEmitter()->getMaxLifeTime(), 20u);
    EXPECT_EQ(copy->getNumberOfParticles(), 0u);
    copy->drop();
    size->drop();
}

TEST(ParticleSystem, SettingTheHeldEmitterAgainKeepsIt)
{
    CParticleSystemSceneNode node(true, 1);
    IParticleEmitter* held = node.getEmitter();
    ASSERT_EQ(held->getReferenceCount(), 1);
    // The node holds the sole reference. Releasing the old emitter before taking the new one would
    // bring the count to 0 and destroy the very object about to be stored.
    node.setEmitter(held);
    EXPECT_EQ(node.getEmitter(), held);
    EXPECT_EQ(held->getReferenceCount(), 1);
}
