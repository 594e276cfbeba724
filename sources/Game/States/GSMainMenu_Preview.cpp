// The character previews: each character item of the characters carousel
// carries a preview board that follows the character's animation and wears
// its equipped deck, truck and wheels; the movie's placeholder clips draw
// the shown carousel.
//
// Part textures are the driver's: the state only remembers which ones the
// inventory's libraries name, to take them out of the driver when it goes.
// The board model ships with three default textures, which stay.

#include "Game/States/GSMainMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Skate/Skateboard.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "scene/ISceneNode.h"
#include "video/EDriverTypes.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kBoardModel = "./GENERIC_SKATEBOARD.bdae";
constexpr const char* kBoardAnimations = "./ANIM_SKATEBOARD_MENU.bdae";
constexpr const char* kBlackTexture = "char_select_black.tga";
constexpr const char* kCharacterGoofyNode = "skater_goofy";
constexpr const char* kBoardGoofyNode = "skateboard_goofy";
// The characters' models alternate, even items wearing the first; their
// boards play the same clips.
constexpr const char* kIdleClips[] = { "menu_tatoo_guy_idle", "menu_japanese_punk_idle" };
constexpr const char* kSelectClips[] = { "menu_tatoo_guy_select", "menu_japanese_punk_select" };
// Indexed like m_spinMenus, from 0, while m_current3DMenu counts from 1.
constexpr const char* kPlaceholders[GSMainMenu::CAROUSEL_COUNT] = { "mc_dummy_3d_characters", "mc_dummy_3d_decks",
                                                                    "mc_dummy_3d_trucks", "mc_dummy_3d_wheels" };

// The textures the board model ships with, by part kind.
static_assert(GSMainMenu::kPartKinds == Skateboard::kPartCount);
// A reference to the whole array, not a pointer, so std::begin and std::end work on it.
// ReplaceTexture searches the model for these names, so they must match what the model file uses.
const char* const (&kDefaultPartTextures)[GSMainMenu::kPartKinds] = Skateboard::kDefaultTextures;

// A null object is accepted, so callers need not check whether a board exists. The clip restarts
// even if it is already playing.
void PlayClip(SimpleAnimatedWorldObject* object, const char* clip, bool loop)
{
    if (!object)
        return;
    object->SetAnim(clip, loop, 1.0f);
    object->PlayCurAnimFromStart();
}

} // namespace

// Set-up ---------------------------------------------------------------------

void GSMainMenu::MakePreviews()
{
    if (engine::video::IVideoDriver* driver = Application::s_videoDriver)
        m_blackTexture = driver->getTexture(kBlackTexture);
    if (!m_blackTexture)
        Logs::errorf("no texture \"%s\"", kBlackTexture);
    // Gathered at set-up so that teardown has the names without asking the inventory again.
    CollectPartTextures();
    // Without the characters carousel no boards are made, and m_boards keeps its null entries,
    // which the other methods check for.
    const SubSpinMenuFramework* characters = m_spinMenus[CAROUSEL_CHARACTERS];
    for (unsigned i = 0; characters && i < characters->m_count; ++i)
        MakeBoard(static_cast<int>(i));
}

// Takes the whole libraries and not just the equipped parts, since ChangeSkateboard can bring in
// other parts later. Items without a texture name are left out.
void GSMainMenu::CollectPartTextures()
{
    m_partTextures.clear();
    const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory;
    for (int kind = 0; inventory && kind < kPartKinds; ++kind) {
        const SimpleAnimatedObjectDescriptorArray& library = inventory->GetLibrary(kind);
        for (uint32_t item = 0; item < library.GetCount(); ++item) {
            const char* texture = library.Get(static_cast<int>(item))->m_secondary.get();
            if (texture && *texture)
                m_partTextures.insert(texture);
        }
    }
}

// The characters carousel must exist and i must be below its item count. That count is held to
// kCharacters when the carousel is made, so i also fits m_boards and the records.
void GSMainMenu::MakeBoard(int i)
{
    SubSpinMenuFramework& characters = *m_spinMenus[CAROUSEL_CHARACTERS];
    if (engine::scene::ISceneNode* goofy = characters.m_items[i]->FindSceneNode(kCharacterGoofyNode))
        goofy->setVisible(false);
    SimpleAnimatedWorldObject* board = new SimpleAnimatedWorldObject(-1);
    board->Load(kBoardModel, kBoardAnimations);
    // The state owns the board until DeletePreviews. This overwrites the pointer without deleting
    // an earlier board, so DeletePreviews has to run before boards are made again.
    m_boards[i] = board;
    PlayClip(board, kIdleClips[i % 2], true);
    engine::scene::ISceneNode* node = board->GetSceneNode();
    SceneNodeTraverseTools::SetMaterialFlag(node, engine::video::EMF_LIGHTING, false);
    // Works only while the model wears its default textures, as it does fresh from Load, because
    // the defaults are what gets searched for and replaced.
    ReplaceTexture(node, i, EquippedMapId(i, 0), EquippedMapId(i, 1), EquippedMapId(i, 2));
    if (engine::scene::ISceneNode* goofy = board->FindSceneNode(kBoardGoofyNode))
        goofy->setVisible(false);
    // The board follows the character's animation.
    characters.m_nodes[i]->addChild(node);
}

// Goes from the equipped position in the character's own list to the part's id in the library.
// With a list of ids 4, 7 and 9, selection 2 gives 9. A character without a record counts as
// equipping position 0. The result is -1 when the list has no such item, and ReplaceTexture then
// uses the default texture.
int GSMainMenu::EquippedMapId(int character, int kind) const
{
    const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory;
    const InventoryItemDescriptorArray* items = inventory ? inventory->GetItems(character, kind) : nullptr;
    const int32_t equipped = m_skaterConfigs[character] ? m_skaterConfigs[character]->m_selected[kind] : 0;
    const InventoryItemDescriptor* item = items ? items->Get(equipped) : nullptr;
    if (!item) {
        Logs::errorf("character %d equips part %d of kind %d, which its inventory lacks; the board shows the default",
                     character, equipped, kind);
        return -1;
    }
    return item->m_mapId;
}

// Animations -----------------------------------------------------------------

void GSMainMenu::PlayCharacterClip(int i, bool select)
{
    // Even items use the first clip and odd ones the second, so items 0 and 2 share a clip. Idle
    // clips loop; select clips play once.
    const char* clip = select ? kSelectClips[i % 2] : kIdleClips[i % 2];
    // Character and board start in the same call, which keeps the board in step with the movement.
    // The characters carousel must exist here, while the board may be null.
    PlayClip(m_spinMenus[CAROUSEL_CHARACTERS]->m_items[i], clip, !select);
    PlayClip(m_boards[i], clip, !select);
}

void GSMainMenu::ResetAnim()
{
    const SubSpinMenuFramework* characters = m_spinMenus[CAROUSEL_CHARACTERS];
    for (unsigned i = 0; characters && i < characters->m_count; ++i)
        PlayCharacterClip(static_cast<int>(i), false);
}

// Item n of each part carousel shows item n of the character's list; items
// past the list, or ids past the carousel, keep what they showed.
void GSMainMenu::RefreshPartItemIds(int i)
{
    const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory;
    for (int kind = 0; inventory && kind < kPartKinds; ++kind) {
        // Relies on the deck, truck and wheel carousels following each other in the order of the
        // part kinds. All three must exist before this is called.
        SubSpinMenuFramework& spin = *m_spinMenus[CAROUSEL_DECKS + kind];
        const InventoryItemDescriptorArray* items = inventory->GetItems(i, kind);
        const unsigned listed = items ? items->GetCount() : 0;
        for (unsigned n = 0; n < listed && n < spin.m_count; ++n) {
            const int id = items->Get(static_cast<int>(n))->m_mapId;
            // With a carousel of 10 items and a list of ids 3 and 12, position 0 shows item 3,
            // while 12 is logged and position 1 keeps its old id.
            if (id >= 0 && static_cast<unsigned>(id) < spin.m_count)
                spin.m_ids[n] = static_cast<unsigned>(id);
            else
                Logs::errorf("character %d's part %u of kind %d is library item %d, past the carousel's %u", i, n, kind,
                             id, spin.m_count);
        }
        // Runs once per kind after its ids are written, so the wheel's state is brought up to date
        // with the whole new list.
        spin.m_spinMenu->UpdateWheelState();
    }
}

// Display callbacks ------------------------------------------------------------

void GSMainMenu::InitPlayerSWFCallback(int k)
{
    // Each carousel registers once per movie; the flags are cleared at the start of the full
    // loading. Calls with a bad number or before the movie exists do nothing.
    if (k < 0 || k >= CAROUSEL_COUNT || m_displayCallbackSet[k] || !m_menu)
        return;
    // The four placeholders share one callback, which draws whichever carousel is current and not
    // the one the placeholder is named for. The movie keeps a plain pointer to this state, so the
    // state must live as long as the callback can run.
    if (!m_menu->m_movie->RegisterDisplayCallback(kPlaceholders[k], &GSMainMenu::RenderAbout, this)) {
        Logs::errorf("the main menu's movie has no placeholder \"%s\"; its carousel is not drawn", kPlaceholders[k]);
        return;
    }
    // Set only after success, so a later call tries a failed placeholder again.
    m_displayCallbackSet[k] = true;
}

// Carousels draw with batching on; the 2D pass gets the option as it was.
void GSMainMenu::RenderAbout(swfplayer::render_state&, void* menu)
{
    const GSMainMenu& self = *static_cast<GSMainMenu*>(menu);
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    // Counts from 1, with 0 for none: a value of 2 draws m_spinMenus[1]. Values outside the range
    // draw nothing.
    const int k = self.m_current3DMenu;
    const SubSpinMenuFramework* shown = k >= 1 && k <= CAROUSEL_COUNT ? self.m_spinMenus[k - 1] : nullptr;
    if (!driver || !shown || !shown->m_spinMenu)
        return;
    const bool batching = driver->getOption(engine::video::EDO_BATCHING);
    driver->setOption(engine::video::EDO_BATCHING, true);
    shown->m_spinMenu->Render();
    driver->setOption(engine::video::EDO_BATCHING, batching);
}

// Board textures ---------------------------------------------------------------

void GSMainMenu::ChangeSkateboard(int i)
{
    if (i < 0 || i >= kCharacters || !m_boards[i])
        return;
    engine::scene::ISceneNode* node = m_boards[i]->GetSceneNode();
    // The defaults must go back first, because ReplaceTexture finds a part by its default texture.
    // Going from deck A to deck B, this turns A into the default and the next line turns the
    // default into B. Without it no default would be found and A would stay.
    FreeTexture(node, i);
    ReplaceTexture(node, i, EquippedMapId(i, 0), EquippedMapId(i, 1), EquippedMapId(i, 2));
}

// Puts the default textures back on the board's node. It takes nothing out of the driver, as other
// boards may wear the same texture; RemovePartTextures does that at teardown.
void GSMainMenu::FreeTexture(engine::scene::ISceneNode* node, int i)
{
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    if (!node || !driver || i < 0 || i >= kCharacters)
        return;
    for (int kind = 0; kind < kPartKinds; ++kind) {
        engine::video::ITexture* current = m_boardTextures[i][kind];
        engine::video::ITexture* fallback = driver->getTexture(kDefaultPartTextures[kind]);
        // The node is searched by the name of the texture it wears now, as recorded by
        // ReplaceTexture. Nothing needs replacing when that is already the default.
        if (current && fallback && current != fallback)
            SceneNodeTraverseTools::ReplaceTexture(node, current->getName().c_str(), fallback);
        m_boardTextures[i][kind] = fallback;
    }
}

// Dresses a board that wears its defaults in the given library items. An id the library lacks, or
// an item without a texture name, leads to the default for that kind.
void GSMainMenu::ReplaceTexture(engine::scene::ISceneNode* node, int i, int deck, int truck, int wheel)
{
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory;
    if (!node || !driver || i < 0 || i >= kCharacters)
        return;
    // In the order of the part kinds, as the loop uses the same index for the library, the default
    // name and the record.
    const int items[kPartKinds] = { deck, truck, wheel };
    for (int kind = 0; kind < kPartKinds; ++kind) {
        const SimpleAnimatedObjectDescriptor* entry =
            inventory ? inventory->GetLibrary(kind).Get(items[kind]) : nullptr;
        const char* name = entry && entry->m_secondary && entry->m_secondary[0] ? entry->m_secondary.get()
                                                                                : kDefaultPartTextures[kind];
        engine::video::ITexture* texture = driver->getTexture(name);
        if (!texture) {
            Logs::errorf("no part texture \"%s\"; board %d keeps its default", name, i);
            texture = driver->getTexture(kDefaultPartTextures[kind]);
        }
        // Recorded even when null, so FreeTexture knows what the board wears. If the default could
        // not be had either, the node is left untouched.
        m_boardTextures[i][kind] = texture;
        if (texture)
            SceneNodeTraverseTools::ReplaceTexture(node, kDefaultPartTextures[kind], texture);
    }
}

// Teardown ---------------------------------------------------------------------

void GSMainMenu::DeletePreviews()
{
    // The boards give up their part textures before those leave the driver, so no board still
    // wears a removed texture. Can be called with nothing made, as in the first loading: null
    // boards are skipped and the list of names is empty.
    for (int i = 0; i < kCharacters; ++i) {
        if (m_boards[i])
            FreeTexture(m_boards[i]->GetSceneNode(), i);
    }
    RemovePartTextures();
    for (SimpleAnimatedWorldObject*& board : m_boards) {
        delete board;
        // Written through the reference into m_boards itself, so a second call finds no board to
        // delete.
        board = nullptr;
    }
    for (auto& textures : m_boardTextures)
        std::fill(std::begin(textures), std::end(textures), nullptr);
    if (m_blackTexture && Application::s_videoDriver)
        Application::s_videoDriver->removeTexture(m_blackTexture);
    // Cleared even without a driver, so the texture is not removed twice.
    m_blackTexture = nullptr;
}

// A default texture stays, whichever library lists it: the board model and
// the game's own board wear it.
void GSMainMenu::RemovePartTextures()
{
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    for (const std::string& name : m_partTextures) {
        // A name counts as default if it contains a default's name anywhere, so a library entry
        // with a folder in front of the file name is still recognised.
        const bool isDefault =
            std::any_of(std::begin(kDefaultPartTextures), std::end(kDefaultPartTextures),
                        [&name](const char* fallback) { return name.find(fallback) != std::string::npos; });
        engine::video::ITexture* texture = driver && !isDefault ? driver->getTexture(name.c_str()) : nullptr;
        if (texture)
            driver->removeTexture(texture);
    }
    // Emptied even when there was no driver to remove from; CollectPartTextures fills it again
    // with the next previews.
    m_partTextures.clear();
}
