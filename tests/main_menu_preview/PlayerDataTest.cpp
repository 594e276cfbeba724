// The movie's lists as the menu sends them: exact rows and calls, and what
// a short or odd profile file leaves out.
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterResource.h"
#include "PreviewFixture.h"

namespace mainmenu {
namespace {

using PlayerDataTest = PreviewTest;

// The sample characters' figures in the movie's order.
const std::string kTatooguy = "6,5,5,6,5,5,5,4";
const std::string kPunk = "5,6,4,5,5,6,5,5";

TEST_F(PlayerDataTest, TheListsGoRowByRowThroughTheFillFunctions)
{
    OpenMainMenu& menu = enterLoaded();
    // Progress flags set: none, 18, 36 and all 46; character 1 goofy.
    const int flags[] = { 0, 18, 36, 46 };
    // The flags become the first number after the row's index as a percentage of 36, held at 100:
    // 18 flags give 50, 36 give 100, and 46 still give 100. Characters 4 to 7 are left as loaded
    // and expect 0.
    for (int i = 0; i < 4; ++i)
        std::fill_n(menu.GetSkaterConfig(i)->m_unlockFlags, flags[i], uint8_t(1));
    menu.GetSkaterConfig(1)->m_goofy = 1;
    // The log shows this value as the first argument of FillArray_CharNames, so a recognisable
    // word proves that the names' call carries array_index as it stood.
    menu.SetFlashVariable("array_index", "none");
    clearCalls(menu);

    menu.InitPlayerSWF();

    std::vector<std::string> expected = {
        "FillArray_CharNames(none,Tattoo Guy,Punk,Tattoo Guy,Punk,Tattoo Guy,Punk,Tattoo Guy,Punk)"
    };
    // The second number of each pair is 1 for a regular stance and 0 for goofy, so only character
    // 1 has 0.
    const char* const completion[] = { "0,1", "50,0", "100,1", "100,1", "0,1", "0,1", "0,1", "0,1" };
    for (int i = 0; i < 8; ++i)
        expected.push_back("FillArray_CharProfiles(" + std::to_string(i) + "," + completion[i] + "," +
                           (i % 2 ? kPunk : kTatooguy) + ")");
    // After the row's index come eight figures of one part, not one figure for each character.
    for (const char* row :
         { "ShopBoards(0,2,2,2,2,2,2,2,2)", "ShopBoards(1,2,3,2,2,3,3,3,2)", "ShopBoards(2,3,2,3,3,2,2,2,3)",
           "ShopTrucks(0,1,1,1,1,1,1,1,1)", "ShopTrucks(1,2,1,1,1,1,2,2,1)", "ShopWheels(0,1,1,1,1,1,1,1,1)",
           "ShopWheels(1,1,2,1,2,1,1,1,2)", "ShopWheels(2,1,2,2,1,2,1,2,1)" })
        expected.push_back(std::string("FillArray_") + row);
    // Each row keeps what a longer one left behind it: the trucks' list
    // has two parts.
    for (int i = 0; i < 8; ++i)
        for (const char* row : { "0,0,1,2", "1,0,1,2", "2,0,1,2" })
            expected.push_back("FillArray_Inventory(" + std::to_string(i) + "," + row + ")");
    // Comparing the whole log makes a missing, extra or reordered call fail, not only a wrong row.
    EXPECT_EQ(movieCalls(menu), expected);
    EXPECT_STREQ(GetSkaterResource(3)->m_name, "Punk");
}

TEST_F(PlayerDataTest, ResettingAProfileSendsItsRowAndReloadsTheCharacter)
{
    OpenMainMenu& menu = showing("char_select");
    carousel(menu, GSMainMenu::CAROUSEL_CHARACTERS).SetCurrentItem(3);
    // Twenty flags and the goofy stance would give a row of 55,0, so the 0,1 expected below shows
    // that the reset clears both.
    std::fill_n(menu.GetSkaterConfig(3)->m_unlockFlags, 20, uint8_t(1));
    menu.GetSkaterConfig(3)->m_goofy = 1;
    clearCalls(menu);
    menu.OnFSCommand("resetProfile", "");
    EXPECT_EQ(movieCalls(menu),
              (std::vector<std::string>{ "FillArray_CharProfiles(3,0,1," + kPunk + ")", "LoadCharacter()" }));
    EXPECT_EQ(root(menu, "array_index"), "3");
}

TEST_F(ShortInventoryTest, CharactersPastTheFileAreSkippedAndLongNamesCutWhole)
{
    // The log is not cleared after loading, so the rows looked for below are those sent while the
    // menu loads.
    OpenMainMenu& menu = enterLoadedSkipping();
    const std::vector<std::string> lines = movieCalls(menu);
    const auto starting = [&lines](const std::string& prefix) {
        return std::count_if(lines.begin(), lines.end(),
                             [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    };
    // The movie gets the full 32-byte name, and each of the five characters past the file as
    // undefined.
    EXPECT_EQ(starting("FillArray_CharNames(undefined," + std::string(30, 'a') +
                       "\xC3\xA9,two,three,undefined,undefined,undefined,undefined,undefined)"),
              1);
    EXPECT_EQ(starting("FillArray_CharProfiles("), 3);
    // The fixture's part record holds 1 to 5, then 0, 7, 8 and 9. The movie gets them in its own
    // order and without the 0.
    EXPECT_EQ(starting("FillArray_ShopTrucks(0,2,1,5,8,9,7,3,4)"), 1);
    // Eight characters times three kinds of part: the inventory file has all eight records, so
    // these rows go out even for characters without a profile.
    EXPECT_EQ(starting("FillArray_Inventory("), 24);
    // The stored name drops the two-byte character entirely rather than keep its first byte, which
    // would be broken UTF-8.
    EXPECT_EQ(std::string(GetSkaterResource(0)->m_name), std::string(30, 'a'));
}

} // namespace
} // namespace mainmenu
