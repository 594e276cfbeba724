/*
 * Builds a carousel's items from an object library, hands their nodes to a SpinMenu and reports
 * when that menu comes to rest on another item. The constructor does the setup and leaves
 * m_spinMenu null on a refusal, which Update, SetCurrentItem and ShowMiddleSlots test before they
 * act. Update then drives the menu and compares its position with the m_position kept here. Items,
 * nodes, ids and lock markers are parallel arrays with one entry per item.
 */
#include "Game/Menus/SubSpinMenuFramework.h"

#include "Core/Logs.h"
#include "Data/Descriptors/SimpleAnimatedObjectDescriptorArray.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SpinMenuDescriptor.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "scene/ISceneNode.h"

namespace {

constexpr const char* kLockMarker = "lock";
constexpr const char* kMaskProperty = "mask";
constexpr float kMipmapBias = -1.0f;
// Of the first seven slots (counted from 0), the middle three show; slots
// past the seventh are left as the wheel has them.
constexpr bool kShown[SubSpinMenuFramework::MIN_SLOTS] = { false, false, true, true, true, false, false };

} // namespace

SubSpinMenuFramework::SubSpinMenuFramework(const char* descriptorPath, const char* libraryPath, ICarouselWheel* wheel,
                                           unsigned maxItems)
{
    const char* path = descriptorPath ? descriptorPath : "";
    SimpleAnimatedObjectDescriptorArray library(libraryPath ? libraryPath : "");
    SpinMenuDescriptor descriptor(path);
    if (!descriptor.IsValid())
        return; // logged by the descriptor
    // ShowMiddleSlots reads the first seven slots without asking for the count, so fewer must be
    // refused here.
    if (descriptor.m_slotCount < static_cast<int32_t>(MIN_SLOTS)) {
        Logs::errorf("carousel \"%s\" has %d slots, fewer than %u; it shows nothing", path, descriptor.m_slotCount,
                     MIN_SLOTS);
        return;
    }
    if (library.GetCount() == 0) {
        Logs::errorf("carousel \"%s\": the object library \"%s\" has no items; it shows nothing", path,
                     libraryPath ? libraryPath : "");
        return;
    }
    m_slotCount = static_cast<unsigned>(descriptor.m_slotCount);
    m_count = library.GetCount();
    // The cut comes before the arrays are allocated, as m_count sizes them and bounds the
    // destructor's loop.
    if (m_count > maxItems) {
        Logs::errorf("carousel \"%s\" shows the first %u of its %u items", path, maxItems, m_count);
        m_count = maxItems;
    }
    // The descriptor lists left, right, top, bottom; this array holds left, top, right, bottom.
    m_touchRect[0] = descriptor.m_touchLeft;
    m_touchRect[1] = descriptor.m_touchTop;
    m_touchRect[2] = descriptor.m_touchRight;
    m_touchRect[3] = descriptor.m_touchBottom;

    m_items = new SimpleAnimatedWorldObject*[m_count]();
    m_nodes = new engine::scene::ISceneNode*[m_count]();
    m_ids = new unsigned[m_count];
    m_lockMarkers = new engine::scene::ISceneNode*[m_count]();
    for (unsigned i = 0; i < m_count; ++i) {
        const SimpleAnimatedObjectDescriptor* entry = library.Get(static_cast<int>(i));
        m_ids[i] = i;
        loadItem(i, entry->m_sceneFile.get(), entry->m_primary.get());
    }

    m_spinMenu = new SpinMenu(path, m_nodes, m_ids, m_count, wheel);
    if (!m_spinMenu->IsValid()) {
        delete m_spinMenu;
        m_spinMenu = nullptr;
        return;
    }
    m_position = m_spinMenu->m_position;
    ShowMiddleSlots();
}

SubSpinMenuFramework::~SubSpinMenuFramework()
{
    // The menu goes first, since it was built on the node and id arrays and the items' nodes.
    // After an early refusal the pointers are null and m_count is 0, so nothing is freed.
    delete m_spinMenu;
    for (unsigned i = 0; i < m_count; ++i)
        delete m_items[i];
    delete[] m_items;
    delete[] m_nodes;
    delete[] m_ids;
    delete[] m_lockMarkers;
}

void SubSpinMenuFramework::loadItem(unsigned i, const char* model, const char* animation)
{
    SimpleAnimatedWorldObject* item = new SimpleAnimatedWorldObject(-1);
    item->Load(model, animation);
    engine::scene::ISceneNode* node = item->GetSceneNode();
    SceneNodeTraverseTools::SetMaterialFlag(node, engine::video::EMF_LIGHTING, false);
    SceneNodeTraverseTools::SetMipmapLodBias(node, kMipmapBias);
    SceneNodeTraverseTools::SetMaterialTypeWhere(node, kMaskProperty, engine::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
    m_items[i] = item;
    m_nodes[i] = node;
    m_lockMarkers[i] = item->FindSceneNode(kLockMarker);
}

void SubSpinMenuFramework::ShowMiddleSlots()
{
    if (!m_spinMenu)
        return;
    for (unsigned j = 0; j < MIN_SLOTS; ++j) {
        if (engine::scene::ISceneNode* slot = m_spinMenu->m_slots[j])
            slot->setVisible(kShown[j]);
    }
}

void SubSpinMenuFramework::Update()
{
    m_changed = false;
    if (!m_spinMenu)
        return;
    m_spinMenu->Update();
    // The position may already differ during a turn, so the report waits for the idle state: a
    // turn from 2 through 3 to 4 without a rest sets m_changed once, on arrival.
    if (m_spinMenu->m_position != m_position && m_spinMenu->m_state == SpinMenu::STATE_IDLE) {
        m_changed = true;
        m_position = m_spinMenu->m_position;
    }
}

void SubSpinMenuFramework::SetCurrentItem(unsigned item)
{
    if (!m_spinMenu)
        return;
    const unsigned p = item < m_count ? item : 0;
    m_spinMenu->m_target = p;
    m_spinMenu->m_position = p;
    m_spinMenu->Stay();
    m_spinMenu->UpdateWheelState();
    // Taking the new position here as well keeps this jump from being reported as a change by
    // Update.
    m_position = p;
}
