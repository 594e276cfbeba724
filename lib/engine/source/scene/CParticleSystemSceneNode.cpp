/*
 * Runs a particle system as a scene node and draws each particle as one quad. Each animation step
 * asks the emitter for new particles, lets the affectors change them in the order added, then
 * moves the living ones, removes the dead and rebuilds the bounding box. Rendering writes four
 * vertices per particle into a shared mesh buffer and draws them in one call. Emitter, affectors
 * and buffer are reference counted and released in the destructor. Saving writes the emitter and
 * affectors in a fixed order that loading relies on.
 */
#include "scene/CParticleSystemSceneNode.h"

#include "io/IAttributes.h"
#include "os/Timer.h"
#include "scene/CParticleBoxEmitter.h"
#include "scene/CParticleFadeOutAffector.h"
#include "scene/CParticleGravityAffector.h"
#include "scene/CParticlePointEmitter.h"
#include "scene/CParticleSizeAffector.h"
#include "scene/CParticleSpinAffector.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace scene {

namespace {

constexpr u32 kParticleGrowth = 64;
constexpr u32 kBufferGrowth = 256;
const video::SColor kOpaqueBlack(255, 0, 0, 0);
const video::SColor kOpaqueWhite(255, 255, 255, 255);
// Units per millisecond, as moveAndCompact multiplies by elapsed milliseconds: 0.03 is 30 units
// per second.
const core::vector3df kDefaultDirection(0.0f, 0.03f, 0.0f);

// Needs the index guard because the cast to u32 would turn -1 into a huge index; a null name
// counts as no match.
bool isAffectorEntry(io::IAttributes* in, s32 index)
{
    const c8* name = index >= 0 ? in->getAttributeName(u32(index)) : nullptr;
    return name && std::strcmp(name, "Affector") == 0;
}

core::vector3df normalized(core::vector3df v)
{
    return v.normalize();
}

// Turns v by angle about the unit axis n with the quaternion
// (n sin(a/2), cos(a/2)) applied as its matrix rows.
core::vector3df spin(const core::vector3df& v, const core::vector3df& n, f32 angle)
{
    // The axis must be of unit length or the result is distorted. A quarter turn about Z has z and
    // w near 0.7071 and takes (1, 0, 0) to (0, 1, 0).
    const f32 s = std::sin(angle * 0.5f);
    const f32 w = std::cos(angle * 0.5f);
    const f32 x = n.X * s, y = n.Y * s, z = n.Z * s;
    return core::vector3df(
        (1 - 2 * y * y - 2 * z * z) * v.X + (2 * x * y - 2 * w * z) * v.Y + (2 * x * z + 2 * w * y) * v.Z,
        (2 * x * y + 2 * w * z) * v.X + (1 - 2 * x * x - 2 * z * z) * v.Y + (2 * y * z - 2 * w * x) * v.Z,
        (2 * x * z - 2 * w * y) * v.X + (2 * y * z + 2 * w * x) * v.Y + (1 - 2 * x * x - 2 * y * y) * v.Z);
}

} // namespace

// The unit right and down axes of a quad and its normal.
struct CParticleSystemSceneNode::SQuadAxes
{
    core::vector3df right;
    core::vector3df down;
    core::vector3df normal;
};

CParticleSystemSceneNode::CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3df& position,
                                                   const core::vector3df& rotation, const core::vector3df& scale)
    : IParticleSystemSceneNode(id, position, core::quaternion(rotation), scale),
      m_buffer(new CMeshBuffer<video::S3DVertex>())
{
    m_particles.set_granularity(kParticleGrowth);
    m_buffer->Vertices.set_granularity(kBufferGrowth);
    m_buffer->Indices.set_granularity(kBufferGrowth);
    if (createDefaultEmitter) {
        IParticleEmitter* emitter = createBoxEmitter(core::aabbox3df(-10, 0, -10, 5, 30, 10), kDefaultDirection, 5, 10,
                                                     kOpaqueBlack, kOpaqueWhite, 2000, 4000, 0);
        // The create method hands over a reference and setEmitter takes another, so the drop
        // leaves the node as the only owner.
        setEmitter(emitter);
        emitter->drop();
    }
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
    if (m_emitter)
        m_emitter->drop();
    m_buffer->drop();
    removeAllAffectors();
}

// Emitter and affectors ---------------------------------------------------------

void CParticleSystemSceneNode::setEmitter(IParticleEmitter* emitter)
{
    // Grab first: the new emitter may be the one held, with no other owner.
    if (emitter)
        emitter->grab();
    if (m_emitter)
        m_emitter->drop();
    m_emitter = emitter;
}

// List order is running order, so a later affector can overwrite what an earlier one set. One
// added twice is held twice and runs twice in each step.
void CParticleSystemSceneNode::addAffector(IParticleAffector* affector)
{
    if (!affector)
        return;
    affector->grab();
    m_affectors.push_back(affector);
}

void CParticleSystemSceneNode::removeAllAffectors()
{
    for (u32 i = 0; i < m_affectors.size(); ++i)
        m_affectors[i]->drop();
    m_affectors.clear();
}

// Only builds the emitter. The caller owns the returned reference and drops it after passing the
// object to setEmitter; the other create methods follow the same rule with setEmitter or
// addAffector.
IParticleEmitter* CParticleSystemSceneNode::createBoxEmitter(const core::aabbox3df& box,
                                                             const core::vector3df& direction,
                                                             u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                             const video::SColor& minStartColor,
                                                             const video::SColor& maxStartColor, u32 minLifeTime,
                                                             u32 maxLifeTime, s32 maxAngleDegrees)
{
    return new CParticleBoxEmitter(box, direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                   maxStartColor, minLifeTime, maxLifeTime, maxAngleDegrees);
}

IParticleEmitter* CParticleSystemSceneNode::createPointEmitter(const core::vector3df& direction,
                                                               u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                               const video::SColor& minStartColor,
                                                               const video::SColor& maxStartColor, u32 minLifeTime,
                                                               u32 maxLifeTime, s32 maxAngleDegrees)
{
    return new CParticlePointEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                     maxStartColor, minLifeTime, maxLifeTime, maxAngleDegrees);
}

IParticleFadeOutAffector* CParticleSystemSceneNode::createFadeOutParticleAffector(const video::SColor& targetColor,
                                                                                  u32 timeNeededToFadeOut)
{
    return new CParticleFadeOutAffector(targetColor, timeNeededToFadeOut);
}

IParticleGravityAffector* CParticleSystemSceneNode::createGravityAffector(const core::vector3df& gravity,
                                                                          u32 timeForceLost)
{
    return new CParticleGravityAffector(gravity, timeForceLost);
}

IParticleSizeAffector* CParticleSystemSceneNode::createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                                                    u32 fadeForTime)
{
    return new CParticleSizeAffector(targetSize, variation, growForTime, fadeForTime);
}

IParticleSpinAffector* CParticleSystemSceneNode::createSpinAffector(u32 spinTime, f32 variation)
{
    return new CParticleSpinAffector(spinTime, variation);
}

video::SMaterial& CParticleSystemSceneNode::getMaterial(u32 index)
{
    (void)index;
    return m_buffer->Material;
}

// The step ------------------------------------------------------------------------

void CParticleSystemSceneNode::OnAnimate(u32 timeMs)
{
    ISceneNode::OnAnimate(timeMs);
    // Particle times come from the engine timer and not from timeMs, so stopping that timer
    // freezes the particles.
    if (!os::Timer::isStopped())
        doParticleSystem(os::Timer::getTime());
}

void CParticleSystemSceneNode::doParticleSystem(u32 now)
{
    // 0 marks a node that has not stepped yet. That first step, or a clock that went backwards,
    // only sets the reference time; subtracting then would give a meaningless or wrapped elapsed
    // time.
    if (m_lastEmitTime == 0 || now < m_lastEmitTime) {
        m_lastEmitTime = now;
        return;
    }
    const u32 elapsed = now - m_lastEmitTime;
    m_lastEmitTime = now;

    // A hidden node emits nothing, but its living particles still age and move. The emit time
    // above has already advanced, so showing the node again causes no burst.
    if (m_emitter && isVisible() && m_emitter->getMaxParticlesPerSecond() != 0)
        emit(now, elapsed);
    if (m_particles.empty())
        return;
    // Runs after emission, so that newborn particles have startTime equal to now and the size and
    // spin affectors can draw their variation. It also runs before removal, so expired particles
    // are still passed in.
    for (u32 i = 0; i < m_affectors.size(); ++i)
        m_affectors[i]->affect(now, m_particles.pointer(), m_particles.size());
    moveAndCompact(now, elapsed);
    // The box so far encloses particle centres only; half the longer side is added around it, 3
    // for a particle of 4 by 6.
    const f32 margin = core::max_(m_particleSize.Width, m_particleSize.Height) * 0.5f;
    m_buffer->BoundingBox.MinEdge -= core::vector3df(margin);
    m_buffer->BoundingBox.MaxEdge += core::vector3df(margin);
    // Global positions are in world space, while the node's box is kept in its own space.
    if (m_particlesAreGlobal)
        localizeBox();
}

void CParticleSystemSceneNode::emit(u32 now, u32 elapsed)
{
    SParticle* born = nullptr;
    const s32 count = m_emitter->emitt(now, elapsed, born);
    if (count <= 0 || !born)
        return;
    // The min keeps the unsigned subtraction from wrapping. Newborns beyond the free room are
    // discarded: with 10 places left and 25 born, the first 10 go in.
    const u32 room = MaxParticles - core::min_(m_particles.size(), MaxParticles);
    const u32 taken = core::min_(u32(count), room);
    for (u32 i = 0; i < taken; ++i) {
        // Copied because the batch belongs to the emitter and its next batch overwrites it.
        m_particles.push_back(born[i]);
        SParticle& particle = m_particles.getLast();
        m_absoluteTransform.rotateVect(particle.startVector);
        // Global particles get a world position once, at birth, so they stay behind when the node
        // moves; local ones are shifted by the node's position at drawing.
        if (m_particlesAreGlobal)
            m_absoluteTransform.transformVect(particle.pos);
    }
}

// Moves the living particles and closes the gaps of the dead ones in one
// pass that keeps their order; the box grows around the new positions.
void CParticleSystemSceneNode::moveAndCompact(u32 now, u32 elapsed)
{
    core::aabbox3df& box = m_buffer->BoundingBox;
    // The reset point stays in the box, so it covers the node's position, or the origin in local
    // mode, even when the particles are far away.
    box.reset(m_particlesAreGlobal ? getAbsolutePosition() : core::vector3df());
    const f32 dt = f32(elapsed);
    SParticle* particles = m_particles.pointer();
    const u32 count = m_particles.size();
    u32 kept = 0;
    for (u32 i = 0; i < count; ++i) {
        if (particles[i].endTime < now)
            continue;
        // The write place never passes i, so no unread particle is overwritten. If 1 and 3 of five
        // are dead, 0, 2 and 4 end up in places 0, 1 and 2.
        if (kept != i)
            particles[kept] = particles[i];
        SParticle& particle = particles[kept++];
        particle.pos += particle.vector * dt;
        box.addInternalPoint(particle.pos);
    }
    m_particles.set_used(kept);
}

void CParticleSystemSceneNode::localizeBox()
{
    const core::matrix4 inverse(m_absoluteTransform, core::matrix4::EM4CONST_INVERSE);
    inverse.transformBoxEx(m_buffer->BoundingBox);
}

// Drawing ------------------------------------------------------------------------

void CParticleSystemSceneNode::OnRegisterSceneNode()
{
    if (!isVisible() || m_particles.empty())
        return;
    // The value 1 is a non-null marker, not an address to read: render only tests its data
    // argument to decide whether to draw.
    if (m_sceneManager)
        m_sceneManager->registerNodeForRendering(this, &m_buffer->Material, reinterpret_cast<void*>(1), ESNRP_AUTOMATIC,
                                                 nullptr, NODE_OWN_RENDERING_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

bool CParticleSystemSceneNode::quadAxes(SQuadAxes& axes) const
{
    ICameraSceneNode* camera = m_sceneManager ? m_sceneManager->getActiveCamera() : nullptr;
    if (!camera)
        return false;
    if (m_billboardType == EPBT_FLAT) {
        // Both cross products are at right angles to up, so the quad lies flat in the plane that
        // up is normal to, turned by the view direction.
        const core::vector3df view = normalized(camera->getTarget() - camera->getAbsolutePosition());
        const core::vector3df& up = camera->getUpVector();
        axes.right = normalized(view.crossProduct(up));
        axes.down = normalized(axes.right.crossProduct(up));
        axes.normal = up;
    } else {
        const core::matrix4& v = camera->getViewMatrix();
        // Elements 0, 4 and 8 of a view matrix hold the camera's right axis in world space and the
        // next two groups its up and forward axes, so quads face the camera without inverting the
        // matrix.
        axes.right.set(v[0], v[4], v[8]);
        axes.down.set(-v[1], -v[5], -v[9]);
        axes.normal.set(v[2], v[6], v[10]);
    }
    return true;
}

void CParticleSystemSceneNode::writeQuad(u32 index, const SParticle& particle, const SQuadAxes& axes, bool sized,
                                         bool spun, const video::SColor* fadeColor)
{
    // A size affector makes a square of the particle's size; without one the
    // quad takes the node's particle size. Unit axes keep a zero-sized axis
    // from dividing anything.
    const f32 halfWidth = 0.5f * (sized ? particle.size : m_particleSize.Width);
    const f32 halfHeight = 0.5f * (sized ? particle.size : m_particleSize.Height);
    core::vector3df h = axes.right * halfWidth;
    core::vector3df v = axes.down * halfHeight;
    if (spun) {
        h = spin(h, axes.normal, particle.spinAngle);
        v = spin(v, axes.normal, particle.spinAngle);
    }
    // The blend goes into the drawn colour only, so it does not compound
    // from one render to the next.
    const video::SColor color = fadeColor ? particle.color.getInterpolated(*fadeColor, m_transparency) : particle.color;
    // Particle 3 owns vertices 12 to 15; reallocateBuffers must have made room for them first.
    video::S3DVertex* quad = m_buffer->Vertices.pointer() + 4 * index;
    // The corner order must match the texture coordinates and the index pattern in
    // reallocateBuffers.
    const core::vector3df corners[4] = { particle.pos - h + v, particle.pos - h - v, particle.pos + h - v,
                                         particle.pos + h + v };
    for (u32 i = 0; i < 4; ++i) {
        quad[i].Pos = corners[i];
        quad[i].Color = color;
        quad[i].Normal = axes.normal;
    }
}

void CParticleSystemSceneNode::render(void* data)
{
    video::IVideoDriver* driver = m_sceneManager ? m_sceneManager->getVideoDriver() : nullptr;
    SQuadAxes axes;
    if (!driver || !quadAxes(axes))
        return;

    bool sized = false;
    bool spun = false;
    bool hasFade = false;
    video::SColor fadeColor;
    for (u32 i = 0; i < m_affectors.size(); ++i) {
        const E_PARTICLE_AFFECTOR_TYPE type = m_affectors[i]->getType();
        sized |= type == EPAT_SIZE;
        spun |= type == EPAT_SPIN;
        // Only this interface gives the target colour, hence the cast; with several fade-out
        // affectors the last one's colour is used.
        if (const auto* fade = dynamic_cast<const IParticleFadeOutAffector*>(m_affectors[i])) {
            fadeColor = fade->getTargetColor();
            hasFade = true;
        }
    }
    // Without a fade-out affector there is nothing to blend towards.
    const video::SColor* blendTarget = hasFade && m_transparency < 1.0f ? &fadeColor : nullptr;

    reallocateBuffers();
    const u32 count = m_particles.size();
    for (u32 i = 0; i < count; ++i)
        writeQuad(i, m_particles[i], axes, sized, spun, blendTarget);

    // A null data still brings the vertices up to date but draws nothing.
    if (!data)
        return;
    // Global particles already hold world positions and need no translation; local ones get the
    // node's position, without its rotation or scale.
    core::matrix4 world;
    if (!m_particlesAreGlobal)
        world.setTranslation(getAbsolutePosition());
    driver->setTransform(video::ETS_WORLD, world);
    driver->setMaterial(m_buffer->Material);
    // Counts come from the living particles, since the buffer may still hold quads from a larger
    // number earlier.
    driver->drawVertexPrimitiveList(m_buffer->Vertices.const_pointer(), m_buffer->Indices.const_pointer(), 0, 4 * count,
                                    2 * count, video::EVT_STANDARD, m_buffer->getPrimitiveType(),
                                    m_buffer->getIndexType(), nullptr);
}

// Grows the quads to the particle count (never shrinks): new quads get their
// texture coordinates and indices once.
void CParticleSystemSceneNode::reallocateBuffers()
{
    const u32 count = m_particles.size();
    core::array<video::S3DVertex>& vertices = m_buffer->Vertices;
    core::array<u16>& indices = m_buffer->Indices;
    if (vertices.size() >= 4 * count && indices.size() >= 6 * count)
        return;
    const u32 oldVertices = vertices.size();
    vertices.set_used(4 * count);
    static const f32 tcoords[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
    for (u32 i = oldVertices; i < vertices.size(); ++i)
        vertices[i].TCoords.set(tcoords[i % 4][0], tcoords[i % 4][1]);
    const u32 oldIndices = indices.size();
    indices.set_used(6 * count);
    static const u16 pattern[6] = { 0, 2, 1, 0, 3, 2 };
    // Two triangles share the diagonal from corner 0 to corner 2, so quad 3 gets 12, 14, 13, 12,
    // 15, 14. Indices are 16 bits wide, so at most 16384 quads can be addressed.
    for (u32 i = oldIndices; i < indices.size(); ++i)
        indices[i] = u16((i / 6) * 4 + pattern[i % 6]);
}

// Copying ---------------------------------------------------------------------------

IParticleEmitter* CParticleSystemSceneNode::copyEmitter(const IParticleEmitter& source)
{
    const IParticleEmitter& e = source;
    switch (e.getType()) {
    case EPET_POINT:
        return createPointEmitter(e.getDirection(), e.getMinParticlesPerSecond(), e.getMaxParticlesPerSecond(),
                                  e.getMinStartColor(), e.getMaxStartColor(), e.getMinLifeTime(), e.getMaxLifeTime(),
                                  e.getMaxAngleDegrees());
    case EPET_BOX:
        // The box is read through this class, so an emitter of another class that reports EPET_BOX
        // cannot be copied and yields null.
        if (const auto* box = dynamic_cast<const CParticleBoxEmitter*>(&e))
            return createBoxEmitter(box->getBox(), e.getDirection(), e.getMinParticlesPerSecond(),
                                    e.getMaxParticlesPerSecond(), e.getMinStartColor(), e.getMaxStartColor(),
                                    e.getMinLifeTime(), e.getMaxLifeTime(), e.getMaxAngleDegrees());
        return nullptr;
    default:
        return nullptr;
    }
}

ISceneNode* CParticleSystemSceneNode::clone()
{
    core::vector3df rotation;
    m_rotation.toEuler(rotation);
    CParticleSystemSceneNode* copy = new CParticleSystemSceneNode(false, m_id, m_position, rotation, m_scale);
    copy->cloneMembers(this);
    copy->m_buffer->Material = m_buffer->Material;
    // Affectors are shared by both nodes, so changing one changes both systems. The emitter is
    // copied below because it carries its own pending time and batch; an emitter that cannot be
    // copied leaves the clone without one.
    for (u32 i = 0; i < m_affectors.size(); ++i)
        copy->addAffector(m_affectors[i]);
    copy->m_particleSize = m_particleSize;
    copy->m_lastEmitTime = m_lastEmitTime;
    copy->m_particlesAreGlobal = m_particlesAreGlobal;
    if (m_emitter) {
        if (IParticleEmitter* emitter = copyEmitter(*m_emitter)) {
            copy->setEmitter(emitter);
            emitter->drop();
        }
    }
    return copy;
}

// Attributes ------------------------------------------------------------------------

void CParticleSystemSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addBool("GlobalParticles", m_particlesAreGlobal);
    out->addFloat("ParticleWidth", m_particleSize.Width);
    out->addFloat("ParticleHeight", m_particleSize.Height);
    // EPET_COUNT stands for no emitter: loading falls into the default case and leaves the emitter
    // null.
    out->addEnum("Emitter", m_emitter ? m_emitter->getType() : EPET_COUNT, ParticleEmitterTypeNames);
    if (m_emitter)
        m_emitter->serializeAttributes(out, options);
    for (u32 i = 0; i < m_affectors.size(); ++i) {
        out->addEnum("Affector", m_affectors[i]->getType(), ParticleAffectorTypeNames);
        m_affectors[i]->serializeAttributes(out);
    }
    // The extra entry is skipped on loading, as createAffectorOfType returns null for EPAT_NONE.
    if (options && (options->Flags & io::EARWF_FOR_EDITOR))
        out->addEnum("Affector", EPAT_NONE, ParticleAffectorTypeNames);
}

// The values here are starting points that the affector's entries replace; they remain where an
// entry is missing. The caller owns the result.
IParticleAffector* CParticleSystemSceneNode::createAffectorOfType(s32 type)
{
    switch (type) {
    case EPAT_FADE_OUT:
        return createFadeOutParticleAffector(video::SColor(0, 0, 0, 0), 1000);
    case EPAT_GRAVITY:
        return createGravityAffector(core::vector3df(0.0f, -0.03f, 0.0f), 1000);
    case EPAT_SIZE:
        return createSizeAffector(1.0f, 0.0f, 1000, 0);
    case EPAT_SPIN:
        return createSpinAffector(1000, 0.0f);
    default:
        return nullptr;
    }
}

void CParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    ISceneNode::deserializeAttributes(in, options);
    if (in->existsAttribute("GlobalParticles"))
        m_particlesAreGlobal = in->getAttributeAsBool("GlobalParticles");
    if (in->existsAttribute("ParticleWidth"))
        m_particleSize.Width = in->getAttributeAsFloat("ParticleWidth");
    if (in->existsAttribute("ParticleHeight"))
        m_particleSize.Height = in->getAttributeAsFloat("ParticleHeight");

    const s32 emitterIndex = in->findAttribute("Emitter");
    // Without an Emitter entry both the current emitter and the affectors are kept; with one, both
    // are replaced.
    if (emitterIndex < 0)
        return;
    setEmitter(nullptr);
    IParticleEmitter* emitter = nullptr;
    switch (in->getAttributeAsEnumerationAt(u32(emitterIndex), ParticleEmitterTypeNames)) {
    case EPET_POINT:
        emitter = createPointEmitter(kDefaultDirection, 5, 10, kOpaqueBlack, kOpaqueWhite, 2000, 4000, 0);
        break;
    case EPET_BOX:
        emitter = createBoxEmitter(core::aabbox3df(-10, 0, -10, 5, 30, 10), kDefaultDirection, 5, 10, kOpaqueBlack,
                                   kOpaqueWhite, 2000, 4000, 0);
        break;
    default:
        break;
    }
    // The emitter's keys follow "Emitter"; the affectors follow them.
    s32 i = emitterIndex + 1;
    if (emitter) {
        // An emitter returns the last index it used, so one is added; an affector below returns
        // the next unread index, so none is.
        i = emitter->deserializeAttributes(i, in) + 1;
        setEmitter(emitter);
        emitter->drop();
    }

    removeAllAffectors();
    // Each pass moves i past its own entry, so the loop advances even for an unknown type, and it
    // ends at the first entry that is not an Affector.
    while (isAffectorEntry(in, i)) {
        IParticleAffector* affector =
            createAffectorOfType(in->getAttributeAsEnumerationAt(u32(i), ParticleAffectorTypeNames));
        ++i;
        if (affector) {
            i = affector->deserializeAttributes(i, in, options);
            addAffector(affector);
            affector->drop();
        }
    }
}

} // namespace scene
} // namespace engine
