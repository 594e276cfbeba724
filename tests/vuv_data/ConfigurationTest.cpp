// The configuration and its neighbours: "vuvdata", the per-country lists,
// fallback and hostile configurations, price changes, the news bookkeeping
// and the first-run unpacking of "demodata".

#include "support/CatalogueData.h"
#include "VUV/VUVConfigFile.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using packkit::VuvConfigWriter;
using vuv::VUVConfigFile;
using vuv::VUVData;

// Builds a record with ratings for two countries. Text 0 holds the rating count, text 1 the rating
// and text 5 the price; an empty price means the game has none.
VuvConfigWriter::Game record(const std::string& code, const std::string& price = "")
{
    VuvConfigWriter::Game game;
    game.code = code;
    game.priority[0] = 1;
    game.text[0] = "US:120;FR:30;";
    game.text[1] = "US:7;FR:9;";
    game.text[5] = price;
    game.url = "http://packs.test/" + code;
    return game;
}

std::vector<uint8_t> config(const std::vector<VuvConfigWriter::Game>& games)
{
    return VuvConfigWriter::config(games).bytes();
}

TEST(VuvConfig, ReadsTheValueOfThePlayersCountry)
{
    // The cases fix the rules of a list: a pair counts only when closed by a semicolon, the last
    // of two equal countries wins, the value runs from the first colon to the semicolon, and the
    // country must match the whole key, so "XUS" is not "US".
    const struct
    {
        const char* list;
        const char* country;
        bool found;
        const char* value;
    } cases[] = {
        { "US:5;FR:4;", "US", true, "5" }, { "US:5;FR:4;", "FR", true, "4" }, { "US:5;FR:4;", "DE", false, "" },
        { "US:5", "US", false, "" },       { "US:1;US:2;", "US", true, "2" }, { "FR:4;US:", "US", false, "" },
        { "", "US", false, "" },           { "US::;", "US", true, ":" },      { "XUS:3;", "US", false, "" },
    };
    for (const auto& c : cases) {
        std::string value;
        EXPECT_EQ(VUVConfigFile::lookUp(c.list, c.country, value), c.found) << c.list << " in " << c.country;
        // The value is compared only when something was found; what a failed lookup leaves in it
        // is not laid down here.
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.list;
        }
    }
    // Leading blanks and trailing text are ignored, a text without a number gives 0, and a number
    // too large stops at the largest 32-bit value.
    EXPECT_EQ(VUVConfigFile::intValue(" 42x"), 42);
    EXPECT_EQ(VUVConfigFile::intValue("-7"), -7);
    EXPECT_EQ(VUVConfigFile::intValue("none"), 0);
    EXPECT_EQ(VUVConfigFile::intValue("99999999999"), INT32_MAX);
}

TEST(VuvConfig, FillsTheEntriesOfADownloadedConfiguration)
{
    CatalogueData catalogue;
    VuvConfigWriter::Game kart = record("KART", "US:$4.99;FR:4,99;");
    kart.demoCode = "KRTL";
    kart.priority[2] = 3;
    kart.text[2] = "US:15;";
    // There is a demo rating for DE only, so a player in the US has no pair and the field stays at
    // its initial 0.
    kart.text[3] = "DE:3;";
    kart.text[4] = "US:Free;";
    kart.md5 = std::string(32, 'a');
    kart.fileName = "KART_EN.VUV";
    // This record has its first two texts emptied and the next two were never set, so the first
    // four are all empty. That is the condition for m_noRating.
    VuvConfigWriter::Game quiet = record("TILE");
    quiet.text[0] = quiet.text[1] = "";
    VuvConfigWriter::Game rated = record("SURF");
    // Here only the count is empty while text 1 still holds US:7, so the rating of 7 is shown with
    // a count of 0.
    rated.text[0] = "";
    catalogue.folders.documents("VUVCFG_EN_US", config({ kart, quiet, rated }));

    catalogue.data.ReadConfig();
    ASSERT_EQ(catalogue.data.m_gameCount, 3);
    const vuv::VUVGame& game = *catalogue.data.m_games[0];
    EXPECT_STREQ(game.GetCode(), "KART");
    EXPECT_STREQ(game.GetDemoCode(), "KRTL");
    EXPECT_EQ(game.priority(0), 1);
    EXPECT_EQ(game.priority(2), 3);
    EXPECT_EQ(game.m_ratingCount, 120);
    EXPECT_EQ(game.m_rating, 7);
    EXPECT_EQ(game.m_demoRatingCount, 15);
    EXPECT_EQ(game.m_demoRating, 0) << "no pair for the country: the field keeps its value";
    EXPECT_EQ(game.m_demoPrice, std::optional<std::string>("Free"));
    EXPECT_EQ(game.GetPrice(), std::optional<std::string>("$4.99"));
    EXPECT_FALSE(game.m_noRating);
    EXPECT_STREQ(game.GetMD5(), std::string(32, 'a').c_str());
    EXPECT_EQ(game.GetURL(), "http://packs.test/KART");
    EXPECT_STREQ(game.GetFileName(), "KART_EN.VUV");
    EXPECT_TRUE(catalogue.data.m_games[1]->m_noRating) << "texts 1 to 4 empty";
    EXPECT_FALSE(catalogue.data.m_games[2]->m_noRating) << "a rating without a count";
    EXPECT_EQ(catalogue.data.m_games[2]->m_ratingCount, 0);
    EXPECT_EQ(catalogue.data.m_games[2]->m_rating, 7);
    EXPECT_FALSE(catalogue.data.m_games[1]->GetPrice());
}

// Both records carry ratings, so it is the source of the configuration and not its contents that
// hides them.
TEST(VuvConfig, ABundleReadHidesTheRatings)
{
    CatalogueData catalogue;
    catalogue.folders.bundle("VUVConfig", config({ record("GRND"), record("KART") }));
    catalogue.data.ReadConfig();
    ASSERT_EQ(catalogue.data.m_gameCount, 2);
    EXPECT_TRUE(catalogue.data.m_games[0]->m_noRating);
    EXPECT_TRUE(catalogue.data.m_games[1]->m_noRating);
}

// The country and language codes are static and are worked out anew by each call of InitVUVData,
// from the locale, the chosen language and "vuvdata".
TEST(VuvConfig, ALocaleWithoutACountryUsesXX)
{
    CatalogueData catalogue;
    catalogue.folders.bundle("vuvdata", VuvConfigWriter::vuvdata("SKTB", "1.4.0", { "EN", "FR", "DE" }).bytes());
    // The C locale names no country, so XX takes its place, also in the name of the downloaded
    // configuration looked for below.
    setenv("LC_ALL", "C", 1);
    ASSERT_TRUE(catalogue.data.InitVUVData());
    EXPECT_STREQ(VUVData::s_vuvDataLocale, "XX");
    EXPECT_STREQ(VUVData::s_vuvDataLang, "EN");
    EXPECT_STREQ(VUVData::s_vuvDataGame, "SKTB");
    EXPECT_STREQ(VUVData::s_vuvDataVersion, "1.4.0");
    EXPECT_EQ(VUVData::s_vuvDataLangs, 3);

    catalogue.folders.documents("VUVCFG_EN_XX", config({ record("GRND") }));
    catalogue.data.ReadConfig();
    EXPECT_EQ(catalogue.data.m_gameCount, 1);
    EXPECT_FALSE(catalogue.data.m_games[0]->m_noRating) << "read as a download";

    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    // The language comes from its index in the list of "vuvdata", while the locale supplies only
    // the country. Both happen to read FR after this change.
    catalogue.data.m_language = 1;
    ASSERT_TRUE(catalogue.data.InitVUVData());
    EXPECT_STREQ(VUVData::s_vuvDataLocale, "FR");
    EXPECT_STREQ(VUVData::s_vuvDataLang, "FR");
    // With three languages the valid indices are 0 to 2, so 3 is the first one past the end.
    catalogue.data.m_language = 3;
    EXPECT_FALSE(catalogue.data.InitVUVData()) << "no fourth language";
    // A damaged file (its reasons are the start-up request's) gives no codes.
    catalogue.data.m_language = 0;
    // Dropping the final byte is enough to make the file count as damaged.
    const std::vector<uint8_t> cut = VuvConfigWriter::vuvdata("SKTB", "1.4.0", { "EN", "FR" }).bytes();
    catalogue.folders.bundle("vuvdata", std::vector<uint8_t>(cut.begin(), cut.end() - 1));
    testsupport::CaptureLog();
    EXPECT_FALSE(catalogue.data.InitVUVData());
    EXPECT_NE(testsupport::CapturedLog().find("ERROR: \"vuvdata\" is damaged"), std::string::npos);
    // The code left by the earlier successful call is cleared, so a failure cannot pass for the
    // previous language.
    EXPECT_STREQ(VUVData::s_vuvDataLang, "");
}

// Each damaged configuration keeps the records before the damage, is named
// with the reason, and is read without touching memory outside its buffers;
// one of an earlier version is outdated, not damaged.
TEST(VuvConfig, AHostileConfigurationKeepsTheRecordsBeforeTheDamage)
{
    // One record more than the 100 that are kept. The codes start at G100, so the first entry can
    // be recognised below.
    std::vector<VuvConfigWriter::Game> many;
    for (int i = 0; i < 101; ++i)
        many.push_back(record("G" + std::to_string(100 + i)));
    // Writes any count in front of a single sound record, so the count can disagree with what
    // follows.
    const auto withCount = [](int32_t count) {
        packkit::ByteWriter out;
        out.raw("v1.4.0").int32(count);
        VuvConfigWriter::record(out, record("GRND"));
        return out.bytes();
    };
    // Writes a sound first record and then a second one field by field, with the length of the
    // sixth text and of the file name chosen freely.
    const auto damaging = [](int textLength, int nameLength, const std::string& name) {
        packkit::ByteWriter out;
        out.raw("v1.4.0").int32(2);
        VuvConfigWriter::record(out, record("GRND"));
        out.raw("KARTXXXX").int32(1).int32(0).int32(0).int32(0);
        for (int k = 0; k < 6; ++k)
            out.int32(k == 5 ? textLength : 0);
        // A negative length is still written to the file as given, but max keeps the number of
        // bytes that follow at zero.
        out.raw(std::string(size_t(std::max(textLength, 0)), 'a')).raw(std::string(32, '0'));
        out.int8(0).int8(uint8_t(int8_t(nameLength))).raw(name);
        return out.bytes();
    };
    std::vector<uint8_t> truncated = config({ record("GRND"), record("KART") });
    // Three bytes are missing from the end of the second record, so the first remains readable.
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> oldVersion = config({ record("GRND") });
    // Positions 5 and 3 are the last and the middle number of "v1.4.0", which makes it "v1.3.9".
    oldVersion[5] = '9';
    oldVersion[3] = '3';
    std::vector<uint8_t> noVersion = config({ record("GRND") });
    noVersion[0] = 'x';

    // What the log says: the damage, or nothing where there is none.
    const std::string head = "ERROR: \"VUVCFG_EN_US\" is damaged: ";
    const std::string inRecord2 = "; only the games before the damage are listed\n";
    const std::string replaced = "; the bundle's \"VUVConfig\" is read in its place\n";
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int games;
        std::string logged;
    } cases[] = {
        { "count 101", config(many), 100, "" },
        { "count -1", withCount(-1), 0, head + "its record count is -1" + replaced },
        { "text length 2,000", damaging(2000, 0, ""), 1, head + "record 2 gives text 6 2000 bytes" + inRecord2 },
        { "text length -1", damaging(-1, 0, ""), 1, head + "record 2 gives text 6 -1 bytes" + inRecord2 },
        { "text length 1,022", damaging(1022, 0, ""), 2, "" },
        { "name length -3", damaging(0, -3, ""), 1, head + "record 2 gives its file name -3 bytes" + inRecord2 },
        { "name of 16 characters", damaging(0, 16, "ABCDEFGHIJKLMNOP"), 1,
          head + "record 2 gives its file name 16 bytes" + inRecord2 },
        { "name ../x", damaging(0, 4, "../x"), 2, "" },
        { "version v1.3.9", oldVersion, 0, "" },
        { "version x1.4.0", noVersion, 0, head + "its version is not \"v1.4.0\"" + replaced },
        { "a truncated record", truncated, 1, head + "record 2 is cut short" + inRecord2 },
        { "empty file", {}, 0, head + "it ends within its version" + replaced },
    };
    for (const auto& c : cases) {
        // Every case gets a new catalogue, so no files or games carry over from the one before.
        CatalogueData catalogue;
        catalogue.folders.documents("VUVCFG_EN_US", c.bytes);
        testsupport::CaptureLog();
        catalogue.data.ReadConfig();
        EXPECT_EQ(testsupport::CapturedLog(), c.logged) << c.what;
        EXPECT_EQ(catalogue.data.m_gameCount, c.games) << c.what;
        if (c.games > 0) {
            EXPECT_STREQ(catalogue.data.m_games[0]->GetCode(), c.games == 100 ? "G100" : "GRND") << c.what;
        }
        // A name that leads out of the folder does not damage the configuration: the record is
        // listed, but its pack counts as not available and its first priority reads as 0.
        if (std::string(c.what) == "name ../x") {
            vuv::VUVGame& refused = *catalogue.data.m_games[1];
            refused.CheckForStatus();
            EXPECT_FALSE(refused.packAvailable());
            EXPECT_EQ(refused.GetPriority(0), 0);
        }
    }
}

TEST(VuvConfig, AnOutdatedDownloadFallsBackToTheBundle)
{
    CatalogueData catalogue;
    // The outdated file has two records and the bundle one, so a count of 1 shows that nothing was
    // taken over from the old file.
    std::vector<uint8_t> oldVersion = config({ record("GRND"), record("KART") });
    oldVersion[3] = '3'; // "v1.3.0"
    catalogue.folders.documents("VUVCFG_EN_US", oldVersion);
    catalogue.folders.bundle("VUVConfig", config({ record("TILE") }));
    testsupport::CaptureLog();
    catalogue.data.ReadConfig();
    EXPECT_EQ(testsupport::CapturedLog(), "") << "outdated, not damaged";
    ASSERT_EQ(catalogue.data.m_gameCount, 1);
    EXPECT_STREQ(catalogue.data.m_games[0]->GetCode(), "TILE");
    // Falling back has the same effect on ratings as reading the bundle in the first place.
    EXPECT_TRUE(catalogue.data.m_games[0]->m_noRating);
}

// Prices are compared by game code and for the player's country only, so the order and number of
// records may differ between the two files.
TEST(VuvConfig, FlagsPricesThatDifferFromThePreviousConfiguration)
{
    CatalogueData catalogue;
    catalogue.folders.documents("VUVCFG_EN_US",
                                config({ record("SAME", "US:$1;"), record("MORE", "US:$2;"), record("GONE", ""),
                                         record("NEWG", "US:$1;"), record("ELSE", "US:$3;") }));
    catalogue.folders.documents(
        "VUVCFG_EN_US_old",
        config({ record("SAME", "FR:$9;US:$1;"), record("MORE", "US:$1;"), record("GONE", "US:$1;"),
                 record("ELSE", "FR:$1;"), record("GAME", "US:$5;") }));
    // The current configuration has to be read first, because the comparison marks the games
    // already in the list.
    catalogue.data.ReadConfig();
    catalogue.data.setPriceUpdatedValues();
    // SAME costs $1 in both, whatever the FR price. MORE went from $1 to $2 and GONE lost its
    // price, so both are flagged. NEWG is not in the old file and ELSE had no US price there, so
    // neither has anything to differ from. GAME, found only in the old file, is ignored.
    const bool expected[] = { false, true, true, false, false };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(catalogue.data.m_games[i]->m_priceUpdated, expected[i]) << catalogue.data.m_games[i]->GetCode();
}

// A damaged previous copy is named; the prices it holds before the damage
// are still compared.
TEST(VuvConfig, ADamagedPreviousConfigurationIsNamedAndReadUpToTheDamage)
{
    // Both prices have changed, but the second old record is cut short. ELSE therefore stays
    // unflagged, since its old price comes after the damage.
    CatalogueData catalogue;
    catalogue.folders.documents("VUVCFG_EN_US", config({ record("MORE", "US:$2;"), record("ELSE", "US:$3;") }));
    std::vector<uint8_t> old = config({ record("MORE", "US:$1;"), record("ELSE", "US:$1;") });
    old.resize(old.size() - 3);
    catalogue.folders.documents("VUVCFG_EN_US_old", old);
    catalogue.data.ReadConfig();
    // Capturing starts only after the current configuration has been read, so the text holds just
    // what the comparison logs.
    testsupport::CaptureLog();
    catalogue.data.setPriceUpdatedValues();
    EXPECT_EQ(testsupport::CapturedLog(),
              "ERROR: \"VUVCFG_EN_US_old\" is damaged: record 2 is cut short; the prices after the damage are not "
              "compared with it\n");
    EXPECT_TRUE(catalogue.data.m_games[0]->m_priceUpdated);
    EXPECT_FALSE(catalogue.data.m_games[1]->m_priceUpdated);
}

// The downloaded copy is still the current configuration; the one in the bundle serves only as the
// prices to compare with.
TEST(VuvConfig, WithoutAnOldCopyTheBundlesConfigurationIsThePreviousOne)
{
    CatalogueData catalogue;
    catalogue.folders.documents("VUVCFG_EN_US", config({ record("SAME", "US:$1;"), record("MORE", "US:$2;") }));
    catalogue.folders.bundle("VUVConfig", config({ record("SAME", "US:$1;"), record("MORE", "US:$1;") }));
    catalogue.data.ReadConfig();
    catalogue.data.setPriceUpdatedValues();
    EXPECT_FALSE(catalogue.data.m_games[0]->m_priceUpdated);
    EXPECT_TRUE(catalogue.data.m_games[1]->m_priceUpdated);
}

TEST(VuvConfig, CountsTheNewsAndWritesThePriceStates)
{
    CatalogueData catalogue;
    // The first two entries are filled in by hand without reading a configuration, and m_gameCount
    // then tells the code how many to look at.
    vuv::VUVGame& same = *catalogue.data.m_games[0];
    vuv::VUVGame& changed = *catalogue.data.m_games[1];
    same.SetCode("ABCD");
    changed.SetCode("EFGH");
    changed.m_priceUpdated = true;
    catalogue.data.m_gameCount = 2;
    // A marker file contains its own name. Its presence is what makes the game new.
    const std::string marker = "ABCD_EN_save";
    catalogue.folders.documents(marker, { marker.begin(), marker.end() });
    catalogue.data.savePricesStates();
    // Each game adds its code and one digit, 1 for a changed price and 0 otherwise.
    EXPECT_EQ(catalogue.folders.folder.read("docs/priceUpdate_EN_US"), "ABCD0EFGH1");
    // One game counts because of its marker and the other because of its price.
    EXPECT_EQ(catalogue.data.m_newsCount, 2);
    EXPECT_EQ(catalogue.hooks.badge, "2");
    EXPECT_TRUE(same.m_isNew);
    EXPECT_FALSE(changed.m_isNew);

    std::filesystem::remove(catalogue.folders.folder.file("docs/ABCD_EN_save"));
    changed.m_priceUpdated = false;
    // The state is worked out again on each call: without the marker the new flag falls back to
    // false, and with no news left the badge is removed instead of showing 0.
    catalogue.data.savePricesStates();
    EXPECT_EQ(catalogue.folders.folder.read("docs/priceUpdate_EN_US"), "ABCD0EFGH0");
    EXPECT_EQ(catalogue.data.m_newsCount, 0);
    EXPECT_EQ(catalogue.hooks.badge, "<none>");
    EXPECT_FALSE(same.m_isNew);

    // A marker that does not hold its own name is named, and still counts.
    catalogue.folders.documents("ABCD_EN_save", { '1' });
    testsupport::CaptureLog();
    catalogue.data.savePricesStates();
    EXPECT_EQ(testsupport::CapturedLog(),
              "ERROR: \"ABCD_EN_save\" is damaged: it does not hold its own name; the game is still shown as new\n");
    EXPECT_TRUE(same.m_isNew);
    EXPECT_EQ(catalogue.data.m_newsCount, 1);
}

// Gives one icon and, per language, a title and a description, so 1 + 2 * 2 = 5 files for two
// languages. The language codes run LA, LB and so on, and each text holds the matching small
// letter.
std::vector<VuvConfigWriter::DemoFile> demoFiles(const std::string& code, int languages)
{
    std::vector<VuvConfigWriter::DemoFile> files = { { code + "_icon.png", png(4, 4) } };
    for (const char* kind : { "_gametitle_", "_gamedescription_" }) {
        for (int i = 0; i < languages; ++i)
            files.push_back({ code + kind + "L" + char('A' + i) + ".txt", { uint8_t('a' + i) } });
    }
    return files;
}

TEST(VuvDemoData, UnpacksOnceAndOnlyAfterACompleteCopy)
{
    CatalogueData catalogue;
    // The number of languages decides how many files belong to a game, so it has to agree with the
    // data built below. It is static and is therefore set in each of these tests.
    VUVData::s_vuvDataLangs = 2;
    std::vector<VuvConfigWriter::DemoFile> files = demoFiles("KRTL", 2);
    const std::vector<VuvConfigWriter::DemoFile> second = demoFiles("TILL", 2);
    files.insert(files.end(), second.begin(), second.end());
    catalogue.folders.bundle("demodata", VuvConfigWriter::demodata(2, files).bytes());

    EXPECT_TRUE(catalogue.data.UnpackDemoFiles());
    // This file marks the unpacking as finished; its presence makes later calls return at once.
    EXPECT_EQ(catalogue.folders.folder.read("docs/first_run"), "peace");
    EXPECT_EQ(catalogue.folders.folder.read("docs/TILL_gamedescription_LB.txt"), "b");
    EXPECT_EQ(catalogue.folders.folder.read("docs/KRTL_icon.png").size(), png(4, 4).size());

    // With "first_run" present, "demodata" is not read again.
    std::filesystem::remove(catalogue.folders.folder.file("docs/KRTL_icon.png"));
    // The call succeeds without restoring the deleted icon, which shows that the marker alone
    // decides and the unpacked files are not checked.
    EXPECT_TRUE(catalogue.data.UnpackDemoFiles());
    EXPECT_FALSE(std::filesystem::exists(catalogue.folders.folder.file("docs/KRTL_icon.png")));
}

TEST(VuvDemoData, ADamagedCopyIsTriedAgainNextTime)
{
    // Builds the three files of one game in one language. The middle one has a free name and data
    // length, with a sound file on either side.
    const auto withName = [](const std::string& name, int32_t dataLength) {
        packkit::ByteWriter out;
        out.int32(1);
        VuvConfigWriter::demoFile(out, { "KRTL_icon.png", { 1, 2 } });
        out.string(name).int32(dataLength).raw(std::string(size_t(std::max(dataLength, 0)), 'x'));
        VuvConfigWriter::demoFile(out, { "KRTL_gametitle_LA.txt", { 't' } });
        return out.bytes();
    };
    std::vector<uint8_t> truncated = withName("KRTL_gamedescription_LA.txt", 3);
    // Two bytes are missing from the end, so the damage falls in the last file and not in the
    // middle one.
    truncated.resize(truncated.size() - 2);
    // The limits are tested from both sides for names, with 48 bytes accepted and 49 not, and one
    // byte above for data, as 512 * 1024 + 1 = 524289. A refused name only skips its own file and
    // does not stop the rest.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool complete;
    } cases[] = {
        { "a name of 49 bytes", withName(std::string(49, 'n'), 1), false },
        { "data over 512 KiB", withName("KRTL_x.txt", 524289), false },
        { "a negative data length", withName("KRTL_x.txt", -1), false },
        { "a truncated record", truncated, false },
        { "a refused name is skipped", withName("../escape.txt", 1), true },
        { "a name of 48 bytes", withName(std::string(48, 'n'), 1), true },
    };
    for (const auto& c : cases) {
        CatalogueData catalogue;
        VUVData::s_vuvDataLangs = 1;
        catalogue.folders.bundle("demodata", c.bytes);
        EXPECT_EQ(catalogue.data.UnpackDemoFiles(), c.complete) << c.what;
        // The marker appears only after a complete run, so a damaged copy is unpacked again at the
        // next call.
        EXPECT_EQ(std::filesystem::exists(catalogue.folders.folder.file("docs/first_run")), c.complete) << c.what;
        // The icon comes before any damage and is written in every case, even when the run as a
        // whole fails.
        EXPECT_EQ(catalogue.folders.folder.read("docs/KRTL_icon.png"), std::string("\x01\x02")) << c.what;
        // The name "../escape.txt" would lead out of docs into the scratch folder itself, so that
        // is where its absence is checked.
        EXPECT_FALSE(std::filesystem::exists(catalogue.folders.folder.file("escape.txt"))) << c.what;
    }
}

} // namespace
