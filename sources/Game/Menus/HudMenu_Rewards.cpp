// The HUD's rewards: the buy-full-edition prompt, the trophy banner and the
// unlocked-item banner. An unlocked board part turns in 3D inside the
// banner: the HUD keeps a scene of its own with one camera, builds the part
// there when the movie asks ("display3dReward") and draws it when the movie
// draws its placeholder clip "mc_trac".

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "EngineDevice.h"
#include "Game/Camera/GenericCamera.h"
#include "Game/Menus/HudMenu.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "Game/World/World.h"
#include "Text/StringMgr.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"

namespace {

// The reward texts of table 2 ("MENU"), and where each board-part kind's
// names start in it.
constexpr int kMenuTable = 2 << 16;
constexpr int kTrophyTitleText = kMenuTable | 237;
constexpr int kTrophyNamesText = kMenuTable | 194;
constexpr int kPartNamesText[] = { kMenuTable | 76, kMenuTable | 88, kMenuTable | 100 };
constexpr const char* kPartRewardNames[] = { "REWARD_DECK", "REWARD_TRUCK", "REWARD_WHEEL" };
constexpr int kCharacterKind = -1;
constexpr int kPartKinds = 3;
// The item's camera looks at the part from the side, the board's up axis
// turned to the screen's top.
const engine::core::vector3df kItemCameraPosition(30.0f, 0.0f, 15.0f);
const engine::core::vector3df kItemCameraTarget(0.0f, 0.0f, 15.0f);
const engine::core::vector3df kItemCameraUp(0.0f, 0.0f, -1.0f);
constexpr float kItemCameraFov = 1.0471976f; // 60 degrees

const char* MenuText(const char* name)
{
    const StringMgr* strings = StringMgr::Get();
    const char* text = strings ? strings->GetString("MENU", name) : nullptr;
    return text ? text : "";
}

bool IsPartKind(int kind)
{
    return kind >= 0 && kind < kPartKinds;
}

} // namespace

void HudMenu::BuyNow()
{
    CallFlashFunction("hide_scoreboard");
    CallFlashFunction("init_moveList");
    CallFlashFunction("buy_now");
}

void HudMenu::ShowUnlockedTrophy(int id)
{
    m_trophyBannerShown = true;
    const swfplayer::as_value args[3] = { Text(kTrophyTitleText), Text(kTrophyNamesText + id), id + 1 };
    CallFlashFunction("show_trophy", args, 3);
}

void HudMenu::HideUnlockedTrophy()
{
    m_trophyBannerShown = false;
    m_trophyBannerTime = 0;
    CallFlashFunction("hide_trophy");
}

// A part the selected character's lists or its library lack still shows
// its banner, without a name or a 3D part (logged).
void HudMenu::ShowUnlockedItem(int kind, int index)
{
    if (kind != kCharacterKind && !IsPartKind(kind)) {
        Logs::errorf("HUD unlocked item of unknown kind %d; not shown", kind);
        return;
    }
    RemoveUnlockedItem();
    m_itemKind = kind;
    if (kind == kCharacterKind) {
        SetFlashVariable("rewardTitle", MenuText("REWARD_CHAR_TITLE"));
        SetFlashVariable("rewardInfo", MenuText("REWARD_CHARACTERS"));
        m_itemIndex = index;
        const swfplayer::as_value what("characters");
        CallFlashFunction("show_unlocked", &what, 1);
    } else {
        const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory;
        const int id = inventory ? inventory->GetMapId(World::GetInstance().m_characterIndex, kind, index) : -1;
        const bool exists = IsLibraryPart(kind, id);
        const char* name = exists ? Text(kPartNamesText[kind] + id) : "";
        SetFlashVariable("rewardInfo", FormatText(MenuText(kPartRewardNames[kind]), 's', name).c_str());
        SetFlashVariable("rewardTitle", MenuText("REWARD_TITLE"));
        m_itemIndex = exists ? id : -1;
        CallFlashFunction("show_unlocked");
    }
    ShowControls(false);
}

bool HudMenu::IsLibraryPart(int kind, int id)
{
    const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory;
    if (inventory && IsPartKind(kind) && inventory->GetLibrary(kind).Get(id))
        return true;
    Logs::errorf("HUD unlocked part %d of kind %d names no library entry; no 3D part", id, kind);
    return false;
}

void HudMenu::HideUnlockedItem()
{
    RemoveUnlockedItem();
    m_itemKind = -1;
    m_itemIndex = -1;
    m_itemCallbackSet = false;
    CallFlashFunction("hide_unlocked");
    if (!m_controlsShown)
        ShowControls(true);
}

// The object's destruction takes its node out of the item scene.
void HudMenu::RemoveUnlockedItem()
{
    delete m_itemObject;
    m_itemObject = nullptr;
}

void HudMenu::InitScene()
{
    engine::EngineDevice* device = Application::GetInstance().m_device;
    engine::scene::ISceneManager* deviceScene = device ? device->getSceneManager() : nullptr;
    if (!deviceScene) {
        Logs::errorf("HUD: no scene manager; the unlocked item has no 3D view");
        return;
    }
    m_itemScene = deviceScene->createNewSceneManager(false);
    m_itemCamera = new GenericCamera(m_itemScene);
    m_itemCamera->SetFOV(kItemCameraFov);
    engine::scene::ICameraSceneNode* node = m_itemCamera->GetCamera();
    node->setPosition(kItemCameraPosition);
    node->setTarget(kItemCameraTarget);
    node->setUpVector(kItemCameraUp);
    m_itemScene->setActiveCamera(node);
    m_itemCamera->UpdateViewMatrix();
    m_itemCamera->UpdateProjectionMatrix();
}

void HudMenu::DestroyScene()
{
    RemoveUnlockedItem();
    delete m_itemCamera;
    m_itemCamera = nullptr;
    if (m_itemScene) {
        m_itemScene->clear();
        m_itemScene->drop();
        m_itemScene = nullptr;
    }
}

void HudMenu::OnOrientationChanged()
{
    if (!m_itemCamera)
        return;
    m_itemCamera->OnOrientationChanged();
    m_itemCamera->UpdateViewMatrix();
    m_itemCamera->UpdateProjectionMatrix();
}

void HudMenu::Init3dUnlockedItem()
{
    if (!IsPartKind(m_itemKind) || !m_itemScene || !IsLibraryPart(m_itemKind, m_itemIndex))
        return;
    const SimpleAnimatedObjectDescriptor* entry =
        Application::GetInstance().m_inventory->GetLibrary(m_itemKind).Get(m_itemIndex);
    RemoveUnlockedItem();
    m_itemObject = new SimpleAnimatedWorldObject(-1);
    m_itemObject->Load(entry->m_sceneFile.get(), entry->m_primary.get());
    engine::scene::ISceneNode* node = m_itemObject->GetSceneNode();
    SceneNodeTraverseTools::SetMaterialFlag(node, engine::video::EMF_LIGHTING, false);
    if (engine::scene::ISceneNode* lock = m_itemObject->FindSceneNode("lock"))
        lock->setVisible(false);
    m_itemScene->getRootSceneNode()->addChild(node);
}

void HudMenu::Render3dUnlockedItem(swfplayer::render_state&, void* hud)
{
    const HudMenu* self = static_cast<const HudMenu*>(hud);
    if (self && self->m_itemScene)
        self->m_itemScene->drawAll(nullptr);
}
