// The per-character record, pending unlocks, the unlocked-item banner,
// UnlockAll and the developer cheats.

#include "CareerFixture.h"

#include "Core/Application.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "EventManager/EventIds.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Menus/InGameMenu.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

namespace careertest {
namespace {

// Gear categories, used both as an index into the per-category values and as the first factor of a
// slot's position.
constexpr int kDeck = 0, kWheels = 2;
// Slots per category in the flat slot array; wheels slot 15 is entry 2 * 16 + 15 = 47.
constexpr int kSlots = 16;

// Gives the skater a small known set of gear, changes it through script calls, saves and cheats,
// and checks both the live object and the bytes of the record file. Destroying the skater and
// calling Make again is how the tests read a record back. Slot and Word do the index and offset
// arithmetic.
class UnlocksTest : public CareerTest
{
protected:
    void SetUp() override
    {
        CareerTest::SetUp();
        // The characters belong to the application object and not to the skater, so they are
        // locked again before each test.
        for (Application::GenericCharacter& character : Application::GetInstance().m_genericCharacters)
            character.status = Application::GENERIC_LOCKED;
        // Five decks with ids 10 to 14, the first two unlocked; deck 1
        // selected.
        for (int i = 0; i < 5; ++i)
            Slot(kDeck, i) = { i < 2 ? 2 : 0, static_cast<uint8_t>(10 + i) };
        // values holds the number of decks, while deck is the index of the selected one, not its
        // id: 1 means the deck with id 11.
        skater->m_gear.values[kDeck] = 5;
        skater->m_gear.deck = 1;
    }
    Skater::Gear::Slot& Slot(int category, int i) { return skater->m_gear.slots[category * kSlots + i]; }
    // Reads the file afresh on each call, so it shows the latest save. A missing file gives an
    // empty vector, and its size should be checked before indexing.
    std::vector<uint8_t> SavedRecord() const
    {
        std::ifstream file(documents.file("tatooguy.sav"), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
    }
    static uint32_t Word(const std::vector<uint8_t>& bytes, size_t offset)
    {
        // Copying the bytes works at any offset, aligned or not. The four bytes from offset on
        // must exist; nothing here checks that.
        uint32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
};

TEST_F(UnlocksTest, TheRecordIsWrittenFieldByFieldAndReadBackByTheNextSkater)
{
    // 3 has unset neighbours and 45 is the last flag, so a block written one byte off or one flag
    // short is noticed.
    skater->m_unlockFlags[3] = skater->m_unlockFlags[45] = true;
    skater->m_introPlayed = true;
    skater->m_bestScore = 123456;
    skater->m_tutorialSaved = true;
    skater->SaveSkaterConfiguration();

    const std::vector<uint8_t> bytes = SavedRecord();
    // Stops the test if the record is short, because the reads below index it directly. The layout
    // adds up: 24 bytes of header, 48 slots of 8 bytes up to 408, counts and selections up to 432,
    // the stance byte, 46 flags from 433 to 478, then intro and outro.
    ASSERT_EQ(bytes.size(), 492u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), "0.0.1");
    EXPECT_EQ(bytes[15], 0);
    EXPECT_EQ(Word(bytes, 16), 492u);
    EXPECT_EQ(Word(bytes, 20), 0u) << "character";
    EXPECT_EQ(Word(bytes, 24 + 8), 2u) << "deck slot 1 unlocked";
    // A slot takes 8 bytes: a four-byte state, then the item id. Deck slot 1 thus starts at 24 + 8
    // = 32 and its id, 10 + 1, is at 36.
    EXPECT_EQ(bytes[24 + 8 + 4], 11) << "its item id";
    EXPECT_EQ(Word(bytes, 24 + 2 * 8), 0u);
    EXPECT_EQ(bytes[24 + 8 * kSlots + 4], 0xFF) << "an empty truck slot";
    EXPECT_EQ(Word(bytes, 24 + 384), 5u) << "deck count";
    EXPECT_EQ(Word(bytes, 24 + 396), 1u) << "selected deck";
    EXPECT_EQ(bytes[432], 0);
    EXPECT_EQ(bytes[433 + 3], 1);
    EXPECT_EQ(bytes[433 + 45], 1);
    EXPECT_EQ(bytes[433 + 4], 0);
    EXPECT_EQ(bytes[479], 1) << "intro";
    EXPECT_EQ(bytes[480], 0) << "outro";
    EXPECT_EQ(Word(bytes, 484), 123456u);
    EXPECT_EQ(Word(bytes, 488), 1u) << "the finished tutorial is kept by every writer";

    skater.reset();
    Make();
    EXPECT_TRUE(skater->m_unlockFlags[3] && skater->m_unlockFlags[45]);
    EXPECT_FALSE(skater->m_unlockFlags[4]);
    EXPECT_TRUE(skater->m_introPlayed);
    EXPECT_FALSE(skater->m_outroPlayed);
    EXPECT_EQ(skater->m_bestScore, 123456);
    EXPECT_TRUE(skater->m_tutorialSaved);
    EXPECT_EQ(Slot(kDeck, 1).value, 2) << "the owned parts come back, so the next save keeps them";
    EXPECT_EQ(Slot(kDeck, 1).flag, 11) << "and an unlock finds its tag";
    EXPECT_EQ(Slot(kDeck, 2).value, 0);
    EXPECT_EQ(skater->m_gear.values[kDeck], 5);
}

TEST_F(UnlocksTest, EveryCareerSaveKeepsTheStanceTheMenuStored)
{
    const std::pair<const char*, std::function<void()>> saves[] = {
        { "script save", [this] { Call(kSaveSkaterConfiguration); } },
        { "reward walk", [this] { Call(kUnlockItems); } },
        { "best combo", [this] { skater->SaveBestCombo(777); } },
        { "tutorial", [this] { skater->SaveTutorial(); } },
    };
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        SkaterConfiguration chosen;
        chosen.m_goofy = 1;
        // The menu's record must be on disk before the skater is made, since the new skater reads
        // it. Each save then rewrites the whole record and has to carry the stance along.
        ASSERT_TRUE(chosen.Save("tatooguy.sav"));
        skater.reset();
        Make();
        save();

        const std::vector<uint8_t> bytes = SavedRecord();
        ASSERT_EQ(bytes.size(), 492u);
        EXPECT_EQ(bytes[432], 1) << "goofy";
    }
}

TEST_F(UnlocksTest, SetUnlockableQueuesTheSlotOfTheItemOrTheSelectedOne)
{
    // The number is cut to 12, not rounded to 13, and id 12 sits in slot 2. Of the six calls the
    // last three queue nothing: an unknown category, a name in the wrong case and missing
    // arguments.
    Call(kSetUnlockable, { Token::String("deck"), Token::Number(12.7f) });
    Call(kSetUnlockable, { Token::String("deck"), Token::Number(99.0f) });
    Call(kSetUnlockable, { Token::String("generic_characters"), Token::Number(5.0f) });
    Call(kSetUnlockable, { Token::String("hat"), Token::Number(10.0f) });
    Call(kSetUnlockable, { Token::String("Deck"), Token::Number(10.0f) });
    Call(kSetUnlockable);
    ASSERT_EQ(skater->m_unlockedItems.size(), 3u);
    EXPECT_EQ(skater->m_unlockedItems[0].kind, kDeck);
    EXPECT_EQ(skater->m_unlockedItems[0].item, 2) << "id 12";
    EXPECT_EQ(skater->m_unlockedItems[1].item, 1) << "no id 99: the selected deck";
    EXPECT_EQ(skater->m_unlockedItems[2].kind, -1);
    EXPECT_EQ(skater->m_unlockedItems[2].item, 0);
    EXPECT_EQ(Call(kHasUnlockedItem), 0.0f) << "not walked yet";
}

TEST_F(UnlocksTest, TheWalkUnlocksLockedItemsAndDropsTheOthersWithoutABanner)
{
    // Deck 1 is already unlocked and deck 3 is not. The first characters entry unlocks the
    // characters, so by the time the walk reaches the second there is nothing left to unlock and
    // it is dropped.
    skater->m_unlockedItems = { { kDeck, 1, false }, { kDeck, 3, false }, { -1, 0, false }, { -1, 0, false } };
    Call(kUnlockItems);
    ASSERT_EQ(skater->m_unlockedItems.size(), 2u) << "deck 1 and the second characters entry were unlocked";
    EXPECT_EQ(skater->m_unlockedItems[0].item, 3);
    EXPECT_EQ(skater->m_unlockedItems[1].kind, -1);
    EXPECT_EQ(Slot(kDeck, 3).value, 2);
    EXPECT_EQ(Application::GetInstance().m_genericCharacters[1].status, Application::GENERIC_UNLOCKED);
    EXPECT_EQ(Word(SavedRecord(), 24 + 3 * 8), 2u) << "saved by the walk";
    EXPECT_EQ(Call(kHasUnlockedItem), 1.0f);

    Events();
    skater->m_isInChallengeFlag = true;
    Call(kShowUnlockedItem);
    EXPECT_TRUE(skater->m_unlockBannerShown);
    EXPECT_TRUE(skater->m_challengeFinish);
    // Hiding a banner while the queue still holds an item must not end the reward sequence, so the
    // automat stays as it was.
    Call(kHideUnlockedItem);
    EXPECT_EQ(RunningAutomat(), "Player") << "another item waits";
    Call(kShowUnlockedItem);
    // An item leaves the queue when its banner is shown, not when it is hidden. That is how the
    // next hide knows it is the last.
    EXPECT_TRUE(skater->m_unlockedItems.empty());
    EXPECT_EQ(Events(), (std::vector<int>{ EV_SHOW_UNLOCKED_ITEM, EV_HIDE_UNLOCKED_ITEM, EV_SHOW_UNLOCKED_ITEM }));

    skater->m_npcChallengeId = 2;
    // With the queue empty this hide closes the sequence: it clears the challenge flags and moves
    // the skater on to the NPC's next challenge.
    Call(kHideUnlockedItem);
    EXPECT_FALSE(skater->m_unlockBannerShown);
    EXPECT_FALSE(skater->m_isInChallengeFlag);
    EXPECT_FALSE(skater->m_challengeFinish) << "put at the finish";
    EXPECT_TRUE(skater->m_npcMet && skater->m_finishNotice);
    EXPECT_EQ(RunningAutomat(), "PlayerStartChallenge");
    EXPECT_TRUE(Has(Events(), EV_HIDE_UNLOCKED_ITEM));
}

TEST_F(UnlocksTest, UnlockAllOpensEverythingAndCopiesTheGearToTheMenu)
{
    // The menu has to exist before UnlockAll, which copies the gear into its configuration.
    InGameMenu menu;
    skater->UnlockAll();
    for (const Skater::Gear::Slot& slot : skater->m_gear.slots)
        EXPECT_EQ(slot.value, 2);
    for (bool done : skater->m_unlockFlags)
        EXPECT_TRUE(done);
    EXPECT_TRUE(skater->m_introPlayed && skater->m_outroPlayed);
    // The last wheels slot, which SetUp never filled: UnlockAll opens empty slots as well.
    EXPECT_EQ(menu.m_configuration.m_slots[kWheels][15].m_state, 2u);
    EXPECT_EQ(menu.m_configuration.m_selected[kDeck], 1);
    EXPECT_EQ(Application::GetInstance().m_genericCharacters[0].status, Application::GENERIC_UNLOCKED);
    EXPECT_EQ(SavedRecord()[480], 1);
}

TEST_F(UnlocksTest, TheCheatsActOnTheWorldsSkaterOnly)
{
    TutorialChallenge challenge(41);
    skater->m_currentChallenge = &challenge;
    // The cheats take no arguments and reach the skater through the world. The outro comes last in
    // the list, so its automat is the one still running at the end.
    const auto cheats = { &Skater::CheatWinChallenge, &Skater::CheatDebugReplay, &Skater::CheatUnlockGenericCharacters,
                          &Skater::CheatUnlockAll, &Skater::CheatShowOutro };
    // First round: the world has no skater yet, so the calls must change nothing, even though a
    // skater exists in the fixture.
    for (void (*cheat)() : cheats)
        cheat();
    EXPECT_FALSE(challenge.m_forcedWin || skater->m_debugReplay || skater->m_outroPlayed);
    EXPECT_EQ(Application::GetInstance().m_genericCharacters[0].status, Application::GENERIC_LOCKED);

    skaterWorld.skater = skater.get();
    for (void (*cheat)() : cheats)
        cheat();
    EXPECT_TRUE(challenge.m_forcedWin && skater->m_debugReplay && skater->m_outroPlayed && skater->m_outroShown);
    EXPECT_TRUE(skater->m_unlockFlags[17]);
    EXPECT_EQ(RunningAutomat(), "Outro");
    // Both pointers are cleared before the body ends, as the challenge is a local object.
    skaterWorld.skater = nullptr;
    skater->m_currentChallenge = nullptr;
}

} // namespace
} // namespace careertest
