/*
 * Loads the board model, switches its stance and facing through StanceNodes, and swaps the
 * textures of its three parts. ReplaceTexture puts part textures on the model and remembers them
 * in m_textures; FreeTexture uses that record to undo the swap, and the destructor runs it a last
 * time.
 */
#include "Game/Skate/Skateboard.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Descriptors/SimpleAnimatedObjectDescriptorArray.h"
#include "Game/Skate/StanceNodes.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cstring>

// Indexed by part in the same order as kLibraries and the items of ReplaceTexture: 0 deck, 1
// trucks, 2 wheels.
const char* const Skateboard::kDefaultTextures[kPartCount] = { "skateboard_qav_deck.tga", "skateboard_qav_trucks.tga",
                                                               "skateboard_qav_wheels.tga" };
const char* const Skateboard::kLibraries[kPartCount] = { "./SkateboardDeckLibrary.gmap",
                                                         "./SkateboardTruckLibrary.gmap",
                                                         "./SkateboardWheelLibrary.gmap" };

namespace {

void BoardAnimationEnded(engine::scene::ITimelineController*, void*) { }

} // namespace

Skateboard::Skateboard() : AnimatedWorldObject(KIND_WORLD)
{
    Load("./GENERIC_SKATEBOARD.bdae", "./ANIM_SKATEBOARD.bdae");
    m_regularNode = FindSceneNode("skateboard");
    m_goofyNode = FindSceneNode("skateboard_goofy");
    m_rootNode = FindSceneNode("root");
}

Skateboard::~Skateboard()
{
    // This body runs before the base class destructor, while the model loaded through it is still
    // there to be given its own textures back.
    FreeTexture();
}

void Skateboard::ToggleStance()
{
    m_isGoofy = !m_isGoofy;
    StanceNodes::Apply(m_regularNode, m_goofyNode, m_rootNode, m_isGoofy);
}

void Skateboard::ChangeGoofiness()
{
    ToggleStance();
}

void Skateboard::ChangeFacing()
{
    ToggleStance();
    m_facingAngle = StanceNodes::TurnHalf(m_facingAngle);
    StanceNodes::Face(m_regularNode, m_goofyNode, m_rootNode, m_facingAngle);
}

void Skateboard::ReplaceTexture(int deck, int truck, int wheels)
{
    const int items[kPartCount] = { deck, truck, wheels };
    for (int part = 0; part < kPartCount; ++part)
        ReplacePartTexture(part, items[part]);
}

void Skateboard::ReplacePartTexture(int part, int item)
{
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    const SimpleAnimatedObjectDescriptorArray library(kLibraries[part]);
    const SimpleAnimatedObjectDescriptor* entry = library.Get(item);
    // A missing item, an item without a texture name and a missing driver all end here, before
    // anything has changed.
    if (!entry || !entry->m_secondary || !driver) {
        Logs::errorf("Skateboard: no part %d in \"%s\"; the texture stays", item, kLibraries[part]);
        return;
    }
    engine::video::ITexture* texture = driver->getTexture(entry->m_secondary.get());
    if (!texture)
        return;
    m_textures[part] = texture;
    // The model's texture is addressed by its default name here and by the replacement's name in
    // FreeTexture, which is why the replacement is remembered.
    SceneNodeTraverseTools::ReplaceTexture(m_rootNode, kDefaultTextures[part], texture);
}

void Skateboard::FreeTexture()
{
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    for (int part = 0; part < kPartCount; ++part) {
        engine::video::ITexture* texture = m_textures[part];
        if (!texture || !driver)
            continue;
        // Cleared first, so a second FreeTexture finds nothing to do for this part.
        m_textures[part] = nullptr;
        if (engine::video::ITexture* original = driver->getTexture(kDefaultTextures[part]))
            SceneNodeTraverseTools::ReplaceTexture(m_rootNode, texture->getName().c_str(), original);
        // A part may wear the default texture itself. Its name then contains the default name, and
        // it stays in the driver because the model uses it.
        if (!std::strstr(texture->getName().c_str(), kDefaultTextures[part]))
            driver->removeTexture(texture);
    }
}

void Skateboard::SetAnimationCallback(engine::collada::CSceneNodeAnimatorSet* set, bool loop)
{
    InstallCallback(set, loop, BoardAnimationEnded);
}
