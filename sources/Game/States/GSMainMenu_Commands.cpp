// The main menu's Flash commands. A command is compared whole and without
// case with each row in order; the first match runs and the call ends.
// Every other command goes to the menu base. Commands that work on the
// carousels wait for them: before loading step 17 they are logged once and
// ignored.

#include "Game/States/GSMainMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/Descriptors/SkatePerformanceProfileDescriptorArray.h"
#include "Data/Settings/GameProfile.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterResource.h"
#include "EventManager/Events/EvLanguageChange.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Scripts/Random.h"
#include "Game/Skate/Skater.h"
#include "Game/World/World.h"
#include "Text/StringMgr.h"
#include "scene/ISceneNode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Limits both uses of a record's slot array in these commands: item counts written to a record are
// capped to it, and an item index at or above it is not used to read a slot state.
constexpr unsigned kCommandSlots = SkaterConfiguration::SLOTS_PER_KIND;
constexpr const char* kCharacterProfiles = "./SkaterPerformanceProfile.gmap";
// The characters' models alternate: odd items wear the second one.
constexpr int kFirstModelCharacter = 0;
constexpr int kSecondModelCharacter = 3;

} // namespace

// Handlers that index m_spinMenus or m_skaterConfigs do so without null checks, so their rows go
// through OnCarousels. A new row whose handler touches a carousel needs the same wrapping. The
// unwrapped rows may run while the menu is still loading.
const GSMainMenu::CommandRow<GSMainMenu> GSMainMenu::kCommands[] = {
    { "buy_now", &GSMainMenu::BuyNow },
    { "resetProfile", &GSMainMenu::OnCarousels<&GSMainMenu::ResetProfile> },
    { "load3D", &GSMainMenu::OnCarousels<&GSMainMenu::Load3D> },
    { "rotate", &GSMainMenu::OnCarousels<&GSMainMenu::Rotate> },
    { "playCharAnim", &GSMainMenu::OnCarousels<&GSMainMenu::PlayCharAnim> },
    { "startGame", &GSMainMenu::OnCarousels<&GSMainMenu::StartGame> },
    { "stance", &GSMainMenu::OnCarousels<&GSMainMenu::Stance> },
    { "twitter", &GSMainMenu::Twitter },
    { "toggle3Dscrolling", &GSMainMenu::OnCarousels<&GSMainMenu::Toggle3DScrolling> },
    { "PreloadGlyphs", &GSMainMenu::PreloadMovieGlyphs },
    { "VUV", &GSMainMenu::RequestVUV },
    { "LaunchOrvix", &GSMainMenu::LaunchOrvix },
    { "SetLanguage", &GSMainMenu::SetLanguageCommand },
    { "PlayCharVoice", &GSMainMenu::OnCarousels<&GSMainMenu::PlayCharVoice> },
    { "LoadTxtMenuValue", &GSMainMenu::LoadTxtMenuValue },
};

void GSMainMenu::OnFSCommand(const char* command, const char* args)
{
    RunCommand(kCommands, command, args);
}

// The handler is a template argument, so each instance keeps the plain signature a command row
// takes and the table needs no extra column for the carousel check.
template <void (GSMainMenu::*Handler)(const char* args)>
void GSMainMenu::OnCarousels(const char* args)
{
    if (HasCarousels()) {
        (this->*Handler)(args);
        return;
    }
    // One flag serves all the wrapped commands: once one of them has been logged, a different one
    // arriving early stays silent too.
    if (!m_toldNoCarousels)
        Logs::warningf("a carousel command came before the carousels were made; such commands are ignored");
    m_toldNoCarousels = true;
}

// Asks for all four, because a handler may reach for another carousel than the one its command
// names. DeleteCarousels nulls the pointers, so this turns false again when the menu is torn down.
bool GSMainMenu::HasCarousels() const
{
    return std::all_of(std::begin(m_spinMenus), std::end(m_spinMenus),
                       [](const SubSpinMenuFramework* carousel) { return carousel != nullptr; });
}

// An empty character carousel yields record 0, since CurrentItem returns 0 then. The record must
// exist, as the pointer is not checked. The reference is writable although the method is const,
// because only the array of pointers is const here.
SkaterConfiguration& GSMainMenu::CurrentConfig() const
{
    return *m_skaterConfigs[CurrentItem(CAROUSEL_CHARACTERS)];
}

// A character without a resource has no save file: its record then changes in memory only.
void GSMainMenu::SaveConfig(int character) const
{
    if (const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(character)))
        m_skaterConfigs[character]->Save(resource->m_saveFile);
}

void GSMainMenu::BuyNow(const char*)
{
    Application::GetInstance().StartBuyFull();
}

void GSMainMenu::ResetProfile(const char*)
{
    // The defaults are copied into the existing record, so pointers to it stay valid. The movie's
    // row, the part ids and the board are refreshed afterwards because they show what the record
    // now holds.
    const int character = static_cast<int>(CurrentItem(CAROUSEL_CHARACTERS));
    *m_skaterConfigs[character] = DefaultConfig(character);
    SaveConfig(character);
    ResetPlayerSWF(character);
    RefreshPartItemIds(character);
    ChangeSkateboard(character);
}

void GSMainMenu::Load3D(const char* args)
{
    if (SameWord(args, "title")) {
        m_current3DMenu = 0;
    } else if (SameWord(args, "char_select")) {
        // Coming back here undoes PlayCharAnim: the selection flag is cleared and the character
        // carousel may turn again. Without both, Rotate would go on refusing or the carousel would
        // stay locked.
        const unsigned character = CurrentItem(CAROUSEL_CHARACTERS);
        InitPlayerSWFCallback(CAROUSEL_CHARACTERS);
        ResetAnim();
        m_current3DMenu = CAROUSEL_CHARACTERS + 1;
        m_selectAnimPlaying = false;
        m_spinMenus[CAROUSEL_CHARACTERS]->m_spinMenu->m_rotationEnabled = true;
        // The movie's character rows here are the two models.
        SetFlashVariableInt("array_index", static_cast<int>(character % 2));
        CallFlashFunction("LoadCharacter");
        ChangeSkateboard(static_cast<int>(character));
    } else if (SameWord(args, "decks")) {
        LoadPart(CAROUSEL_DECKS);
    } else if (SameWord(args, "trucks")) {
        LoadPart(CAROUSEL_TRUCKS);
    } else if (SameWord(args, "wheels")) {
        LoadPart(CAROUSEL_WHEELS);
    }
    // Sent for an unknown word too, which leaves the shown menu as it was. The movie counts from
    // the first carousel: the title gives 0 - 1 = -1, the characters 0 and the wheels 3.
    SetFlashVariableInt("carousselMenu", m_current3DMenu - 1);
    m_carouselUnlocked = false;
}

void GSMainMenu::LoadPart(int carousel)
{
    // Records and the inventory count part kinds from the decks: carousel 1 is kind 0, carousel 3
    // is kind 2.
    const int kind = carousel - CAROUSEL_DECKS;
    const int character = static_cast<int>(CurrentItem(CAROUSEL_CHARACTERS));
    SubSpinMenuFramework& spin = *m_spinMenus[carousel];
    InitPlayerSWFCallback(carousel);
    m_current3DMenu = carousel + 1;
    // The carousel may hold more items than the record has slots, so the count is cut to the
    // slots.
    m_skaterConfigs[character]->m_itemCounts[kind] =
        static_cast<int32_t>(std::min<unsigned>(spin.m_count, kCommandSlots));
    if (const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory) {
        for (unsigned j = 0; j < spin.m_count; ++j) {
            // The cast lets one comparison reject both ends: a negative id becomes a huge unsigned
            // number and fails the test against m_count, just as an id past the end does.
            const unsigned item = static_cast<unsigned>(inventory->GetMapId(character, kind, static_cast<int>(j)));
            if (item < spin.m_count && spin.m_lockMarkers[item])
                spin.m_lockMarkers[item]->setVisible(false);
        }
    }
    SendPartItem(carousel);
}

// Decks are sold, not unlocked: a deck is never shown locked. An item past
// the record's slots has no unlock state: it stays locked.
void GSMainMenu::SendPartItem(int carousel)
{
    // Indexed by kind, so the order must follow the part carousels in the Carousel enum.
    static constexpr const char* kLoadFunctions[kPartKinds] = { "LoadBoard", "LoadTrucks", "LoadWheels" };
    const int kind = carousel - CAROUSEL_DECKS;
    SkaterConfiguration& config = CurrentConfig();
    const unsigned current = CurrentItem(carousel);
    SetFlashVariableInt("array_index", static_cast<int>(current));
    // The range test stands first so that a slot past the record's end is never read.
    const bool locked = carousel != CAROUSEL_DECKS &&
        (current >= kCommandSlots || config.m_slots[kind][current].m_state == SkaterConfiguration::SLOT_LOCKED);
    // Browsing onto a locked item leaves the previously equipped one in the record.
    if (!locked)
        config.m_selected[kind] = static_cast<int32_t>(current);
    SetFlashVariableInt("isLocked", locked ? 1 : 0);
    CallFlashFunction(kLoadFunctions[kind]);
}

// While the selection animation plays the carousel stands still.
void GSMainMenu::Rotate(const char* args)
{
    // On the title m_current3DMenu is 0, and the lookup below would read index -1.
    if (m_current3DMenu <= 0 || m_selectAnimPlaying)
        return;
    // The movie's own arrows turn the carousel: the highlights stay.
    m_spinIdle = false;
    if (m_current3DMenu == CAROUSEL_CHARACTERS + 1)
        PlaySound(kSlideSound);
    SpinMenu* spin = m_spinMenus[m_current3DMenu - 1]->m_spinMenu;
    // Any word but "ccw" turns the carousel clockwise.
    if (SameWord(args, "ccw"))
        spin->RotateCCW();
    else
        spin->RotateCW();
}

// The character stands still until "load3D" "char_select"; the part
// carousels show its inventory, on its equipped parts.
void GSMainMenu::PlayCharAnim(const char*)
{
    const int character = static_cast<int>(CurrentItem(CAROUSEL_CHARACTERS));
    PlayCharacterClip(character, true);
    // Rotate tests this flag and not m_rotationEnabled, so both are set here.
    m_selectAnimPlaying = true;
    m_spinMenus[CAROUSEL_CHARACTERS]->m_spinMenu->m_rotationEnabled = false;
    RefreshPartItemIds(character);
    // The part carousels are shared by all characters and still rest where the last one left them.
    // StartGame reads the parts from these positions, so skipping this would give one character
    // another's choice.
    for (int kind = 0; kind < kPartKinds; ++kind)
        m_spinMenus[CAROUSEL_DECKS + kind]->SetCurrentItem(
            static_cast<unsigned>(m_skaterConfigs[character]->m_selected[kind]));
}

void GSMainMenu::StartGame(const char* args)
{
    Application& app = Application::GetInstance();
    const int character = static_cast<int>(CurrentItem(CAROUSEL_CHARACTERS));
    SkaterConfiguration& config = *m_skaterConfigs[character];
    World& world = World::GetInstance();
    // Any other word keeps the game mode the world already has.
    if (SameWord(args, "free_ride"))
        world.m_gameMode = World::MODE_FREE_RIDE;
    else if (SameWord(args, "career"))
        world.m_gameMode = World::MODE_CAREER;
    // Item 5 is odd and gives index 3; item 4 gives 0.
    world.m_characterIndex = character % 2 ? kSecondModelCharacter : kFirstModelCharacter;
    world.m_goofy = config.m_goofy != 0;

    int32_t parts[SkaterConfiguration::PART_KINDS];
    for (int kind = 0; kind < SkaterConfiguration::PART_KINDS; ++kind) {
        parts[kind] = static_cast<int32_t>(CurrentItem(CAROUSEL_DECKS + kind));
        config.m_selected[kind] = parts[kind];
        config.m_itemCounts[kind] =
            static_cast<int32_t>(std::min(m_spinMenus[CAROUSEL_DECKS + kind]->m_count, kCommandSlots));
    }
    SaveConfig(character);
    // The world exists before the play state starts.
    app.GetWorld();
    // The gear is static, so it outlives this state, which is deleted when play starts.
    Skater::m_savedgear.deck = parts[0];
    Skater::m_savedgear.truck = parts[1];
    Skater::m_savedgear.wheels = parts[2];

    // Loaded before it is changed, so the fields not set below keep their stored values when the
    // profile is written back.
    GameProfile profile;
    profile.Load(GameProfile::s_gameProfileResource);
    profile.m_orientationStyle = app.m_orientationStyle;
    profile.m_language = app.m_language;
    profile.m_invertY = app.m_invertY;
    profile.m_controlsFlipped = app.m_leftHanded ? 1 : 0;
    // The sense is inverted: 0 means the game's own music is used.
    profile.m_musicType = Application::s_gameMusicUsed ? 0 : 1;
    profile.Save(GameProfile::s_gameProfileResource);
    // Set last, when everything is stored. The switch itself waits for update, because it deletes
    // this state while the movie would still be running this command.
    m_startGame = true;
}

void GSMainMenu::Stance(const char* args)
{
    // Changes the record in memory; StartGame saves it and passes the stance to the world.
    CurrentConfig().m_goofy = SameWord(args, "goofy") ? 1 : 0;
}

void GSMainMenu::Twitter(const char*)
{
    Application::GetInstance().m_shareLinkPending = true;
}

void GSMainMenu::Toggle3DScrolling(const char* args)
{
    // Overrides what Load3D or PlayCharAnim set on the character carousel. m_selectAnimPlaying is
    // untouched, so Rotate still refuses during a selection.
    const bool enabled = SameWord(args, "true");
    for (SubSpinMenuFramework* carousel : m_spinMenus)
        carousel->m_spinMenu->m_rotationEnabled = enabled;
}

void GSMainMenu::PreloadMovieGlyphs(const char*)
{
    if (m_menu)
        m_menu->m_movie->PreloadGlyphs(m_menu->m_movie->root_clip);
}

// Opening the catalogue tears the menu down: without a view that can show
// one, the menu stays.
void GSMainMenu::RequestVUV(const char* args)
{
    if (!SameWord(args, "true"))
        return;
    Application& app = Application::GetInstance();
    if (!app.CanCreateVUV()) {
        if (!m_toldNoVUV)
            Logs::warningf("no view can show the promotion catalogue; \"VUV\" is ignored");
        m_toldNoVUV = true;
        return;
    }
    // Only a request: update tears the menu down later, since doing it here would delete the movie
    // that is calling. The timer speed of 0 lasts until update rebuilds the menu and sets it back
    // to 1.
    m_startVUV = true;
    app.m_savedTimerSpeed = 0.0f;
}

void GSMainMenu::LaunchOrvix(const char*)
{
    Application::GetInstance().SetOrvixState(true);
}

// The event reaches this state at once and starts the text reload.
void GSMainMenu::SetLanguageCommand(const char* code)
{
    // LANGUAGE_NONE ends the range and is not a choice itself. A code that matches no name raises
    // no event and changes nothing.
    for (int index = LANGUAGE_EN; index < LANGUAGE_NONE; ++index) {
        if (SameWord(code, LANGUAGE_NAMES[index])) {
            Application::GetInstance().RaiseEvent(EvSetLanguageMainMenu(index));
            SetFlashVariable("currentLanguage", LANGUAGE_NAMES[index]);
            return;
        }
    }
}

// A random name of the character's voice list; a list shorter than its
// voice count, or a name without a sound, plays nothing.
void GSMainMenu::PlayCharVoice(const char*)
{
    const int character = static_cast<int>(CurrentItem(CAROUSEL_CHARACTERS));
    // The profile pointer below belongs to this local array and must not outlive the call.
    const SkatePerformanceProfileDescriptorArray profiles(kCharacterProfiles);
    const SkatePerformanceProfileDescriptor* profile = profiles.Get(character);
    if (!profile || !profile->m_voiceList) {
        Logs::errorf("no voices for character %d in \"%s\"", character, kCharacterProfiles);
        return;
    }
    const int voices = profile->GetInteger(6);
    // The remainder is taken before abs, which keeps k within 0 to voices - 1 for negative numbers
    // too: -7 with 3 voices gives -1, then 1. Zero voices skips the division.
    const int k = voices > 0 ? std::abs(Random::Next() % voices) : 0;
    const std::string name = VoiceName(profile->m_voiceList.get(), k);
    if (!name.empty())
        PlaySound(name.c_str());
}

// Steps past k separators, then copies up to the next one. In "a;b;c", k = 1 gives "b", while k =
// 3 runs out of separators and gives an empty name. A null list gives an empty name as well.
std::string GSMainMenu::VoiceName(const char* list, int k)
{
    const char* start = list;
    for (; k > 0 && start; --k) {
        start = std::strchr(start, ';');
        if (start)
            ++start;
    }
    if (!start)
        return {};
    // The last name has no separator after it and runs to the end of the list.
    const char* end = std::strchr(start, ';');
    return end ? std::string(start, end) : std::string(start);
}

void GSMainMenu::LoadTxtMenuValue(const char* args)
{
    // Stored as the movie sends it; Progress treats a negative count as 0. During a text reload,
    // 21 tables make 21 + 14 = 35 steps, so step 7 shows 20 percent.
    m_menuTextCount = ArgInt(args);
}
