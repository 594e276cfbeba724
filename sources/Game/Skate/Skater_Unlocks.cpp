// Unlocks, the per-character record and the developer cheats: the queue of
// pending unlocks the automats fill when a challenge is won, its walk into
// unlocked equipment, the banner that shows each, and the record written
// field by field to the character's save file.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterResource.h"
#include "EventManager/Events/EvShowUnlockedItem.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/World/World.h"
#include "Game/automat/Token.h"

#include <algorithm>
#include <cstring>

namespace {

// A negative kind can never be a category index, so UnlockGearEntry turns it away and UnlockItems
// can tell it from gear.
constexpr int kGenericCharacters = -1;
// The position of a name is the category index used for gear slots, record rows and trophies:
// "truck" is 1, its gear starts at slot 1 * kSlotsPerCategory and its trophy is 16. Reordering the
// names breaks all three.
constexpr const char* kCategoryNames[] = { "deck", "truck", "wheels" };
constexpr int kCategoryCount = SkaterConfiguration::PART_KINDS;
constexpr int kSlotsPerCategory = SkaterConfiguration::SLOTS_PER_KIND;
// The trophies of a whole category unlocked: 15 decks, 16 trucks, 17 wheels.
constexpr int kFirstCategoryTrophy = 15;
// Trophies 0 to 14 are the ones UnlockAll grants besides the categories.
constexpr int kPlainTrophyCount = 15;
// The slots a category starts with are not needed for its trophy.
constexpr int kFirstEarnedSlot = 3;
constexpr int32_t kUnlocked = static_cast<int32_t>(SkaterConfiguration::SLOT_OWNED);

// Changes the status in memory only; callers must follow with SaveGenericCharactersStatus to keep
// it.
void UnlockGenericCharacters()
{
    for (Application::GenericCharacter& character : Application::GetInstance().m_genericCharacters)
        character.status = Application::GENERIC_UNLOCKED;
}

} // namespace

// The record -----------------------------------------------------------------

void Skater::WriteGear(SkaterConfiguration& record) const
{
    // The flat index category * kSlotsPerCategory + i below covers the gear array exactly only
    // while this holds.
    static_assert(kGearSlots == kCategoryCount * kSlotsPerCategory, "one gear slot per record slot");
    for (int category = 0; category < kCategoryCount; ++category) {
        for (int i = 0; i < kSlotsPerCategory; ++i) {
            const Gear::Slot& slot = m_gear.slots[category * kSlotsPerCategory + i];
            // The gear keeps the state signed and the record unsigned; ReadGear casts it back, so
            // the bits survive the round trip.
            record.m_slots[category][i].m_state = static_cast<uint32_t>(slot.value);
            // Despite its name, flag carries the item id, the value SlotOfItem searches for.
            record.m_slots[category][i].m_itemId = slot.flag;
        }
        record.m_itemCounts[category] = m_gear.values[category];
    }
    record.m_selected[0] = m_gear.deck;
    record.m_selected[1] = m_gear.truck;
    record.m_selected[2] = m_gear.wheels;
}

// Restores slots and counts but not the selection, which WriteGear does store; TakeSavedSelection
// sets that separately from m_savedgear.
void Skater::ReadGear(const SkaterConfiguration& record)
{
    for (int category = 0; category < kCategoryCount; ++category) {
        for (int i = 0; i < kSlotsPerCategory; ++i) {
            Gear::Slot& slot = m_gear.slots[category * kSlotsPerCategory + i];
            slot.value = static_cast<int32_t>(record.m_slots[category][i].m_state);
            slot.flag = record.m_slots[category][i].m_itemId;
        }
        m_gear.values[category] = record.m_itemCounts[category];
    }
}

void Skater::TakeSavedSelection()
{
    m_gear.deck = m_savedgear.deck;
    m_gear.truck = m_savedgear.truck;
    m_gear.wheels = m_savedgear.wheels;
}

// Loads the stored record, overwrites the fields the skater owns and saves it again. The character
// index picks the file; without a resource for it the error is logged and nothing is written.
void Skater::SaveSkaterConfiguration()
{
    const int character = World::GetInstance().m_characterIndex;
    const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(character));
    if (!resource) {
        Logs::errorf("Skater: no save file for character %d; progress is not saved", character);
        return;
    }
    // The stored record keeps what the skater does not own (the stance and
    // character the menu chose); without one a fresh record is written.
    SkaterConfiguration record;
    if (!record.Load(resource->m_saveFile))
        record.m_characterIndex = character;
    WriteGear(record);
    for (int i = 0; i < kUnlockFlagCount; ++i)
        record.m_unlockFlags[i] = m_unlockFlags[i] ? 1 : 0;
    record.m_introPlayed = m_introPlayed ? 1 : 0;
    record.m_outroPlayed = m_outroPlayed ? 1 : 0;
    record.m_bestScore = m_bestScore;
    // Every writer keeps a finished tutorial, or the next start replays it.
    record.m_tutorialDone = m_tutorialSaved ? 1 : 0;
    record.Save(resource->m_saveFile);
}

// The flag must be set before the save, because the record's tutorial field is written from it.
void Skater::SaveTutorial()
{
    m_tutorialSaved = true;
    SaveSkaterConfiguration();
}

// Pending unlocks --------------------------------------------------------------

void Skater::script_SetUnlockable(const CallFunc& call)
{
    // Only queues an entry; no gear changes until UnlockItems walks the queue. A missing or
    // unknown name is ignored.
    const char* name = call.GetString(0, "name", nullptr);
    if (!name)
        return;
    if (std::strcmp(name, "generic_characters") == 0) {
        // Item 0 makes the first character's status stand for the whole set when
        // UnlockGenericEntry tests it.
        m_unlockedItems.push_back({ kGenericCharacters, 0, false });
        return;
    }
    const auto found = std::find_if(std::begin(kCategoryNames), std::end(kCategoryNames),
                                    [name](const char* category) { return std::strcmp(name, category) == 0; });
    if (found == std::end(kCategoryNames))
        return;
    const int category = static_cast<int>(found - std::begin(kCategoryNames));
    // A missing number becomes item id 0, and the id is narrowed to the 8 bits SlotOfItem
    // compares: 258 would become 2.
    const uint8_t itemId = static_cast<uint8_t>(TruncateToInt(call.GetNumber(1, "number", 0.0f)));
    m_unlockedItems.push_back({ category, SlotOfItem(category, itemId), false });
}

// Turns an item id into a slot index within its category. The lowest matching slot wins; when no
// slot holds the id, the category's selected index is returned without a range check, which
// UnlockGearEntry makes later.
int Skater::SlotOfItem(int category, uint8_t itemId) const
{
    const Gear::Slot* first = m_gear.slots + category * kSlotsPerCategory;
    for (int i = 0; i < kSlotsPerCategory; ++i) {
        if (first[i].flag == itemId)
            return i;
    }
    const int32_t selected[] = { m_gear.deck, m_gear.truck, m_gear.wheels };
    return selected[category];
}

// Walks the queue and keeps two sorts of entry: those unlocked now, and those unlocked by an
// earlier call whose banner has not come up yet. The rest are dropped. The record is saved even
// when nothing was unlocked.
void Skater::UnlockItems()
{
    bool genericUnlocked = false;
    // The index moves on only past a kept entry, since erasing shifts the next one into position
    // i.
    for (size_t i = 0; i < m_unlockedItems.size();) {
        UnlockedItem& entry = m_unlockedItems[i];
        const bool unlockedNow = entry.kind == kGenericCharacters ? UnlockGenericEntry(entry) : UnlockGearEntry(entry);
        genericUnlocked |= unlockedNow && entry.kind == kGenericCharacters;
        // An entry with shown set fails to unlock a second time but must stay, or its banner would
        // be lost.
        if (!unlockedNow && !entry.shown) {
            // Unlocked before: nothing to show.
            m_unlockedItems.erase(m_unlockedItems.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    SaveSkaterConfiguration();
    // The generic characters' status is not part of the skater's record, so it needs its own save,
    // made only when it changed.
    if (genericUnlocked)
        Application::GetInstance().SaveGenericCharactersStatus();
}

// Tests one character but unlocks them all, so a second generic entry in the same queue finds its
// character unlocked and is dropped.
bool Skater::UnlockGenericEntry(UnlockedItem& entry)
{
    Application::GenericCharacter* characters = Application::GetInstance().m_genericCharacters;
    if (entry.item < 0 || entry.item >= Application::kGenericCharacterCount ||
        characters[entry.item].status != Application::GENERIC_LOCKED)
        return false;
    UnlockGenericCharacters();
    entry.shown = true;
    return true;
}

bool Skater::UnlockGearEntry(UnlockedItem& entry)
{
    if (entry.kind < 0 || entry.kind >= kCategoryCount || entry.item < 0 || entry.item >= kSlotsPerCategory)
        return false;
    Gear::Slot& slot = m_gear.slots[entry.kind * kSlotsPerCategory + entry.item];
    // Any nonzero state counts as held already, so a duplicate entry gets no second banner.
    if (slot.value != 0)
        return false;
    slot.value = kUnlocked;
    entry.shown = true;
    // Tested after the slot is set, so that the last missing slot completes its own category.
    // Wheels, kind 2, give trophy 17.
    if (CategoryComplete(entry.kind))
        Application::GetInstance().UnlockTrophy(kFirstCategoryTrophy + entry.kind);
    return true;
}

// Looks at slots 3 up to the item count, so 10 items mean slots 3 to 9. The two min calls keep the
// range within the array and its start no later than its end; with three items or fewer the range
// is empty and counts as complete.
bool Skater::CategoryComplete(int category) const
{
    const int count = std::min(m_gear.values[category], kSlotsPerCategory);
    const Gear::Slot* first = m_gear.slots + category * kSlotsPerCategory;
    return std::all_of(first + std::min(kFirstEarnedSlot, count), first + count,
                       [](const Gear::Slot& slot) { return slot.value == kUnlocked; });
}

// Here shown means unlocked and waiting for its banner, so entries UnlockItems has not walked yet
// are passed over. The oldest waiting entry comes first.
std::vector<Skater::UnlockedItem>::iterator Skater::FirstUnlockedEntry()
{
    return std::find_if(m_unlockedItems.begin(), m_unlockedItems.end(),
                        [](const UnlockedItem& entry) { return entry.shown; });
}

void Skater::script_UnlockItems(const CallFunc&)
{
    UnlockItems();
}

void Skater::script_HasUnlockedItem(const CallFunc&)
{
    PushBool(FirstUnlockedEntry() != m_unlockedItems.end());
}

void Skater::script_ShowUnlockedItem(const CallFunc&)
{
    // Set even when no entry is waiting; the last branch of script_HideUnlockedItem clears it
    // again.
    m_challengeFinish = true;
    const auto entry = FirstUnlockedEntry();
    if (entry == m_unlockedItems.end())
        return;
    // The event is built before the erase, which invalidates the iterator. Removing the entry lets
    // the next call show the next one.
    Raise(EvShowUnlockedItem(entry->kind, entry->item));
    m_unlockBannerShown = true;
    m_unlockedItems.erase(entry);
}

void Skater::script_HideUnlockedItem(const CallFunc&)
{
    Raise(EvHideUnlockedItem());
    m_unlockBannerShown = false;
    // While more banners wait, or when no challenge is being finished, control returns to the
    // player's automat. The challenge is wrapped up only after its last banner.
    if (FirstUnlockedEntry() != m_unlockedItems.end() || !m_isInChallengeFlag) {
        RunAutomat("Player_graphml");
        return;
    }
    // Cleared so that a later hide takes the branch above and does not respawn again.
    m_isInChallengeFlag = false;
    ChallengeRespawn(true);
    m_challengeFinish = false;
    RunAutomat("PlayerStartChallenge_graphml");
    m_npcMet = true;
    m_finishNotice = true;
}

void Skater::script_SaveSkaterConfiguration(const CallFunc&)
{
    SaveSkaterConfiguration();
}

// Everything at once ----------------------------------------------------------

void Skater::UnlockAll()
{
    // Writes the slots directly and bypasses the queue, so no banners follow. All slots are set,
    // even those beyond the item count, and the category trophies need no CategoryComplete test.
    Application& app = Application::GetInstance();
    for (int category = 0; category < kCategoryCount; ++category) {
        for (int i = 0; i < kSlotsPerCategory; ++i)
            m_gear.slots[category * kSlotsPerCategory + i].value = kUnlocked;
        app.UnlockTrophy(kFirstCategoryTrophy + category);
    }
    // The menu holds its own configuration, which would otherwise still show the old gear.
    if (InGameMenu* menu = InGameMenu::s_inGameMenu)
        WriteGear(menu->m_configuration);
    for (int trophy = 0; trophy < kPlainTrophyCount; ++trophy)
        app.UnlockTrophy(trophy);
    m_introPlayed = m_outroPlayed = true;
    for (int id = 0; id < kUnlockFlagCount; ++id) {
        m_unlockFlags[id] = true;
        app.SaveChallengeValue(id, 1, 1);
    }
    UnlockGenericCharacters();
    app.SaveGenericCharactersStatus();
    // Saved last, because the record takes the gear, flags, intro and outro set above.
    SaveSkaterConfiguration();
}

// Developer cheats --------------------------------------------------------------

Skater* Skater::CheatTarget()
{
    // Null without a world, a skater or its object; each cheat tests for that and then does
    // nothing.
    ISkater* skater = s_world ? s_world->GetSkater() : nullptr;
    return skater ? skater->GetSkaterObject() : nullptr;
}

void Skater::CheatWinChallenge()
{
    Skater* skater = CheatTarget();
    if (skater && skater->m_currentChallenge)
        skater->m_currentChallenge->m_forcedWin = true;
}

void Skater::CheatDebugReplay()
{
    if (Skater* skater = CheatTarget())
        skater->m_debugReplay = !skater->m_debugReplay;
}

void Skater::CheatUnlockGenericCharacters()
{
    // The characters belong to the application, yet the cheat still works only while a skater
    // exists.
    if (!CheatTarget())
        return;
    UnlockGenericCharacters();
    Application::GetInstance().SaveGenericCharactersStatus();
}

void Skater::CheatUnlockAll()
{
    if (Skater* skater = CheatTarget())
        skater->UnlockAll();
}

void Skater::CheatShowOutro()
{
    if (Skater* skater = CheatTarget())
        skater->PlayOutro();
}

void Skater::PlayOutro()
{
    RunAutomat("Outro.graphml");
    // Only m_outroPlayed goes into the record; m_outroShown is what the world update reads as the
    // outro state.
    m_outroPlayed = m_outroShown = true;
    SaveSkaterConfiguration();
}
