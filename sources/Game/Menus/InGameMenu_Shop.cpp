// The in-game menu's board shop: three carousels of the character's decks,
// trucks and wheels drawn into the movie's placeholders, the shop's lists
// and the character's statistics as eight bars of eight cells.
//
// Every index read from a file or a stored record is checked: an item past
// the record's slots, or past a carousel, reads as locked; a profile entry a
// file lacks reads as zeros.

#include "Game/Menus/InGameMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/Descriptors/SkatePerformanceProfileDescriptorArray.h"
#include "Data/Settings/SkaterResource.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/Skater.h"
#include "scene/ISceneNode.h"
#include "video/IVideoDriver.h"

#include <algorithm>

namespace {

constexpr unsigned kSlots = SkaterConfiguration::SLOTS_PER_KIND;
constexpr float kPartSpeedFactor = 1.5f;
constexpr const char* kSlideSound = "mem_sfx_character_select_slide.wav";
constexpr const char* kSkaterProfiles = "./SkaterPerformanceProfile.gmap";

struct PartFiles
{
    const char* word; // the "load3D" argument
    const char* descriptor;
    const char* library;
    const char* placeholder;
    const char* fillFunction;
    const char* loadFunction;
};

// Indexed by Part, so the rows must keep that enum's order: Load3D takes a row's distance from the
// start as the part number, and the same number picks the carousel, the selection and the movie's
// functions.
constexpr PartFiles kParts[InGameMenu::PART_COUNT] = {
    { "decks", "./SkateboardCaroussel.array", "SkateboardDeckLibrary.gmap", "mc_dummy_3d_decks", "FillArray_ShopBoards",
      "LoadBoard" },
    { "trucks", "./SkateboardTruckCaroussel.array", "SkateboardTruckLibrary.gmap", "mc_dummy_3d_trucks",
      "FillArray_ShopTrucks", "LoadTrucks" },
    { "wheels", "./SkateboardWheelCaroussel.array", "SkateboardWheelLibrary.gmap", "mc_dummy_3d_wheels",
      "FillArray_ShopWheels", "LoadWheels" },
};

// Callers get null after the log line and carry on with empty lists or zero figures, so a missing
// inventory does not stop the menu.
const SkateInventoryConfiguration* Inventory()
{
    const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory;
    if (!inventory)
        Logs::errorf("the shop has no inventory: its lists stay empty");
    return inventory;
}

} // namespace

InGameMenu::StatBar InGameMenu::StatCells(int64_t base, int64_t total)
{
    StatBar cells{};
    size_t next = 0;
    // Also stops when the bar is full, so even a huge count costs at most eight steps, and a
    // negative count writes nothing.
    const auto run = [&](int64_t count, int value) {
        for (int64_t i = 0; i < count && next < cells.size(); ++i)
            cells[next++] = value;
    };
    // Base 3 and total 5 give 1 1 1 3 3 0 0 0. The other way round, base 5 and total 3 give 1 1 1
    // 2 2 0 0 0: the cells kept come first, then the lost ones. Base 6 and total 10 fill up after
    // two cells of 3.
    if (base <= total) {
        run(base, 1);
        run(total - base, 3);
    } else {
        run(total, 1);
        run(base - total, 2);
    }
    return cells;
}

int32_t InGameMenu::Figure(const SkatePerformanceProfileDescriptor* entry, int k)
{
    return entry ? ProfileFigure(*entry, k) : 0;
}

void InGameMenu::InitSkateboardSWF()
{
    const SkateInventoryConfiguration* inventory = Inventory();
    if (!inventory)
        return;
    for (int part = 0; part < PART_COUNT; ++part) {
        const SkatePerformanceProfileDescriptorArray& profiles = inventory->GetProfiles(part);
        for (int i = 0; i < static_cast<int>(profiles.GetCount()); ++i) {
            // The movie's variables serve as the fill function's arguments, and each round
            // overwrites them, so a row must be set completely before its call.
            SetFlashVariableInt("array_index", i);
            SetProfileRow(*profiles.Get(i), 0);
            CallFlashFunction(kParts[part].fillFunction);
            if (part == PART_WHEELS)
                CallFlashFunction("LoadCharacter");
        }
    }
}

void InGameMenu::RefreshSkaterStatsSWF()
{
    const SkatePerformanceProfileDescriptorArray skaters(kSkaterProfiles);
    // Entry 0 is the character and the parts follow from 1. Entries not filled in below stay null,
    // which Figure reads as 0, so without an inventory the bars show the character alone.
    const SkatePerformanceProfileDescriptor* entries[1 + PART_COUNT] = { skaters.Get(m_skaterIndex) };
    if (const SkateInventoryConfiguration* inventory = Inventory()) {
        for (int part = 0; part < PART_COUNT; ++part) {
            // The selection is an item number of this character's; the inventory translates it
            // into the index of the part's profile.
            const int item = inventory->GetMapId(m_skaterIndex, part, m_configuration.m_selected[part]);
            entries[1 + part] = inventory->GetProfiles(part).Get(item);
        }
    }
    for (int k = 0; k < kStatCount; ++k) {
        const int64_t base = Figure(entries[0], k);
        // Summed in 64 bits because four 32-bit figures can exceed 32 bits. A base of 4 with part
        // figures 1, 0 and -2 totals 3, so the bar reads 1 1 1 2 and then zeros.
        int64_t total = base;
        for (int part = 0; part < PART_COUNT; ++part)
            total += Figure(entries[1 + part], k);
        const StatBar cells = StatCells(base, total);
        SetFlashVariableInt("array_index", k);
        for (int c = 0; c < kStatCells; ++c)
            SetFlashVariableInt(FlashArray[c], cells[c]);
        CallFlashFunction("FillArray_CharProfiles");
    }
    CallFlashFunction("LoadStatsChar");
}

// The carousels show the character's own parts, in inventory order, each
// resting on the part the character has selected.
void InGameMenu::InitSpinMenus()
{
    // Frees the carousels of an earlier call, whose pointers would otherwise be overwritten below.
    DeleteCarousels();
    const SkateInventoryConfiguration* inventory = Inventory();
    for (int part = 0; part < PART_COUNT; ++part) {
        auto* carousel = new SubSpinMenuFramework(kParts[part].descriptor, kParts[part].library);
        // A refused carousel leaves its entry null, and the other parts still work; users of
        // m_spinMenus therefore have to test each entry.
        if (!carousel->IsValid()) {
            delete carousel; // logged by the carousel
            continue;
        }
        carousel->m_spinMenu->m_multiStep = true;
        carousel->m_spinMenu->m_speedFactor = kPartSpeedFactor;
        const InventoryItemDescriptorArray* items = inventory ? inventory->GetItems(m_skaterIndex, part) : nullptr;
        // Limited by both lists, as the inventory and the carousel come from different files and
        // may differ in length.
        const unsigned listed = items ? std::min(items->GetCount(), carousel->m_count) : 0;
        for (unsigned i = 0; i < listed; ++i) {
            const unsigned id = static_cast<unsigned>(items->Get(static_cast<int>(i))->m_mapId);
            // An id the carousel does not have falls back to item 0: with 6 items, id 9 becomes 0.
            carousel->m_ids[i] = id < carousel->m_count ? id : 0;
        }
        carousel->SetCurrentItem(static_cast<unsigned>(m_configuration.m_selected[part]));
        // The menu owns the carousel from here on; DeleteCarousels frees it.
        m_spinMenus[part] = carousel;
    }

    // Holds the character for all three "FillArray_Inventory" calls below. These lists come from
    // the inventory alone, so a part is listed even if its carousel was refused.
    SetFlashVariableInt("array_index", m_skaterIndex);
    for (int part = 0; part < PART_COUNT; ++part) {
        SetFlashVariableInt("array_0", part);
        const InventoryItemDescriptorArray* items = inventory ? inventory->GetItems(m_skaterIndex, part) : nullptr;
        // One name fewer than the array has, because the first slot carries the part number and
        // the items start at the second.
        const int count = items ? std::min<int>(static_cast<int>(items->GetCount()), kFlashArraySize - 1) : 0;
        for (int n = 0; n < count; ++n)
            SetFlashVariableInt(FlashArray[n + 1], items->Get(n)->m_mapId);
        CallFlashFunction("FillArray_Inventory");
    }
    // Set even if carousels were refused, so "load3D" does not try the files again until
    // DeleteCarousels clears it.
    m_spinMenusCreated = true;
}

void InGameMenu::DeleteCarousels()
{
    for (SubSpinMenuFramework*& carousel : m_spinMenus) {
        delete carousel;
        // The display callbacks may still be registered at this point; with null entries they find
        // no carousel and draw nothing.
        carousel = nullptr;
    }
    m_spinMenusCreated = false;
}

SubSpinMenuFramework* InGameMenu::ShownCarousel() const
{
    return m_current3DMenu >= 0 && m_current3DMenu < PART_COUNT ? m_spinMenus[m_current3DMenu] : nullptr;
}

void InGameMenu::RenderAbout(swfplayer::render_state&, void* menu)
{
    // The pointer is the menu that Load3D registered. The carousel is looked up at each draw, so
    // the callback stays valid when carousels are deleted and made again.
    const SubSpinMenuFramework* carousel = static_cast<InGameMenu*>(menu)->ShownCarousel();
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    if (!carousel || !driver)
        return;
    // The driver's batching option is shared with the rest of the drawing, so its earlier value is
    // put back afterwards.
    const bool batching = driver->getOption(engine::video::EDO_BATCHING);
    driver->setOption(engine::video::EDO_BATCHING, true);
    carousel->m_spinMenu->Render();
    driver->setOption(engine::video::EDO_BATCHING, batching);
}

void InGameMenu::Load3D(const char* args)
{
    if (!m_spinMenusCreated)
        InitSpinMenus();
    // Once per movie: the registration outlives the carousels that ExitMenu deletes, and Deinit
    // clears the flag along with the movie. Only then does the shop start at the decks again;
    // otherwise the part shown last stays current.
    if (!m_displayCallbackSet && m_menu) {
        m_current3DMenu = PART_DECKS;
        for (const PartFiles& part : kParts)
            m_menu->m_movie->RegisterDisplayCallback(part.placeholder, RenderAbout, this);
        m_displayCallbackSet = true;
    }
    // Undoes an earlier "toggle3Dscrolling" that switched rotation off.
    for (SubSpinMenuFramework* carousel : m_spinMenus) {
        if (carousel)
            carousel->m_spinMenu->m_rotationEnabled = true;
    }
    // The first "load3D" after Init, ExitMenu or UpdateStats only sets the flag; later ones read
    // the stored equipment again. A choice made by turning a carousel survives this, since
    // ApplyBoard takes it from the carousel's position.
    if (m_configLoaded)
        ReloadSkaterConfig();
    m_configLoaded = true;

    const PartFiles* part =
        std::find_if(std::begin(kParts), std::end(kParts), [&](const PartFiles& p) { return SameWord(args, p.word); });
    // An unknown word skips this block, and the part already current is announced again.
    if (part != std::end(kParts)) {
        const int index = static_cast<int>(part - kParts);
        if (!m_spinMenus[index]) {
            Logs::errorf("the %s carousel was refused; \"load3D\" shows nothing", part->word);
            return;
        }
        ShowPart(index);
    }
    // The movie counts the parts from 1: decks 1, trucks 2, wheels 3.
    SetFlashVariableInt("carousselMenu", m_current3DMenu + 1);
    // Makes the next UpdateCarousel send "UnlockCarousselMenu" if the wheel is at rest, even if it
    // was sent before.
    m_carouselUnlocked = false;
}

// The part's carousel must exist; Load3D checks that before calling.
void InGameMenu::ShowPart(int part)
{
    const SubSpinMenuFramework& carousel = *m_spinMenus[part];
    m_current3DMenu = part;
    m_configuration.m_itemCounts[part] = static_cast<int32_t>(std::min(carousel.m_count, kSlots));
    HideOwnedLockMarkers(part);
    // The position may run past the item count and is wrapped: position 7 in a carousel of 6 is
    // item 1.
    ShowItem(part, carousel.m_position % carousel.m_count);
}

void InGameMenu::HideOwnedLockMarkers(int part)
{
    const SubSpinMenuFramework& carousel = *m_spinMenus[part];
    const SkateInventoryConfiguration* inventory = Inventory();
    const InventoryItemDescriptorArray* items = inventory ? inventory->GetItems(m_skaterIndex, part) : nullptr;
    const unsigned listed = items ? std::min(items->GetCount(), carousel.m_count) : 0;
    for (unsigned i = 0; i < listed; ++i) {
        const unsigned item = static_cast<unsigned>(items->Get(static_cast<int>(i))->m_mapId);
        // The id comes from a file and is used as an index, so it is tested against the count
        // first; a negative one would have become a large unsigned number and fails the same test.
        if (carousel.m_lockMarkers[i] && item < carousel.m_count && carousel.m_lockMarkers[item])
            carousel.m_lockMarkers[item]->setVisible(false);
    }
}

// Decks are sold, not unlocked: a deck never shows locked.
bool InGameMenu::IsLocked(int part, unsigned item) const
{
    // The slot limit is tested before the record is read, so an item beyond it never indexes
    // m_slots.
    return part != PART_DECKS &&
        (item >= kSlots || m_configuration.m_slots[part][item].m_state == SkaterConfiguration::SLOT_LOCKED);
}

void InGameMenu::ShowItem(int part, unsigned item)
{
    const bool locked = IsLocked(part, item);
    SetFlashVariableInt("array_index", static_cast<int>(item));
    // A locked item is still displayed, but the selection stays on the last unlocked one.
    if (!locked)
        m_configuration.m_selected[part] = static_cast<int32_t>(item);
    SetFlashVariableInt("isLocked", locked ? 1 : 0);
    CallFlashFunction(kParts[part].loadFunction);
}

void InGameMenu::UpdateStats(const char*)
{
    if (m_boardChanged) {
        // Comes before the refresh, which computes the bars from the selections that ApplyBoard
        // updates.
        ApplyBoard();
        RefreshSkaterStatsSWF();
    }
    m_configLoaded = false;
}

// Each carousel's resting part, unless it is locked: a locked part is never
// applied and the selection keeps the part before it.
void InGameMenu::ApplyBoard()
{
    // Reads the carousels' positions, which is why ExitMenu applies the board before deleting
    // them. A part without a carousel keeps its earlier selection.
    for (int part = 0; part < PART_COUNT; ++part) {
        if (const SubSpinMenuFramework* carousel = m_spinMenus[part]) {
            const unsigned item = carousel->m_position % carousel->m_count;
            if (!IsLocked(part, item))
                m_configuration.m_selected[part] = static_cast<int32_t>(item);
        }
    }
    Skater::m_savedgear.deck = m_configuration.m_selected[PART_DECKS];
    Skater::m_savedgear.truck = m_configuration.m_selected[PART_TRUCKS];
    Skater::m_savedgear.wheels = m_configuration.m_selected[PART_WHEELS];
    const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(m_skaterIndex));
    if (resource)
        m_configuration.Save(resource->m_saveFile);
    else
        Logs::errorf("no save file for character %d; its equipment is not saved", m_skaterIndex);
    ISkaterWorld* world = Skater::GetWorld();
    if (ISkater* skater = world ? world->GetSkater() : nullptr)
        skater->RebuildBoard();
    // Keeps ExitMenu from saving and rebuilding again after UpdateStats has already applied the
    // same choice.
    m_boardChanged = false;
}

void InGameMenu::Toggle3DScrolling(const char* args)
{
    // Any word other than "true" switches rotation off, for the hidden carousels as well as the
    // shown one.
    const bool enabled = SameWord(args, "true");
    for (SubSpinMenuFramework* carousel : m_spinMenus) {
        if (carousel)
            carousel->m_spinMenu->m_rotationEnabled = enabled;
    }
}

// The movie's carousel menu is locked while a turn runs; a new resting item
// is shown and marks the board changed.
void InGameMenu::UpdateCarousel()
{
    SubSpinMenuFramework* carousel = ShownCarousel();
    if (!carousel) {
        // With no wheel to wait for, the movie is told it is idle so that a refused part does not
        // look like a turn in progress.
        SetFlashVariableInt("is_idle", 1);
        return;
    }
    carousel->Update();
    const SpinMenu& spin = *carousel->m_spinMenu;
    const bool turning = spin.m_state != SpinMenu::STATE_IDLE;
    // Equal values mean the movie's lock is out of date: turning while unlocked needs a lock,
    // resting while locked needs an unlock. The flag is then flipped, so each change is sent once
    // and not on each frame.
    if (turning == m_carouselUnlocked) {
        SetFlashVariableInt("is_idle", turning ? 0 : 1);
        CallFlashFunction(turning ? "LockCarousselMenu" : "UnlockCarousselMenu");
        m_carouselUnlocked = !turning;
    }
    if (spin.m_steppedByInput)
        PlayRegistrySound(kSlideSound);
    if (carousel->m_changed) {
        // Only marks the change; the board is saved and rebuilt later, by UpdateStats or ExitMenu,
        // not for each item passed.
        m_boardChanged = true;
        if (m_current3DMenu == PART_DECKS)
            carousel->ShowMiddleSlots();
        ShowItem(m_current3DMenu, carousel->m_position % carousel->m_count);
    }
}
