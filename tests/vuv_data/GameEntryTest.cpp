// Game entries: finding the pack, loading from it, the demo, screenshots and
// the advertising links.

#include "support/CatalogueData.h"
#include "Utils/LinkTemplate.h"
#include "VUV/VUVMD5.h"
#include "platform/window/DeviceInfo.h"
#include "support/CapturedLog.h"
#include "support/RecordingLogger.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using vuv::VUVGame;

// Takes a game entry from the search for its pack to the texts and pictures read from it and the
// links it opens. CheckForStatus settles the file name, index, availability and whether the pack
// is current; LoadRes then reads the pack, and an unreadable icon or cover withdraws the
// availability and clears the priority. LoadScreenshots is a separate step that needs a pack found
// earlier. Tests of damaged packs start capturing the log just before the call under test, so the
// exact text compared belongs to that call.
TEST(VuvGame, FindsItsPackInItsFileOrThePackIndex)
{
    CatalogueData catalogue;
    catalogue.textures({ pack("AAAA_EN_US.VUV", "a"), pack("BBBB_EN.VUV", "b"), pack("CCCC_EN.VUV", "c") });
    const std::string ownPack = "own pack bytes";
    // This pack exists only as a file of its own, so its entry is available while its index stays
    // -1.
    catalogue.folders.documents("DDDD_EN.VUV", { ownPack.begin(), ownPack.end() });
    vuv::VUVMD5 md5;
    md5.update(ownPack.data(), ownPack.size());
    // The digest of the very bytes stored makes the entry current; the string of 32 zeros further
    // down stands for a configuration that names different content.
    const std::string digest = md5.finishHex();

    const struct
    {
        const char* code;
        const char* fileName;
        std::string md5;
        // Available means some pack was found, current that it is the one wanted. A file with
        // another digest, or an index pack standing in for a named file that is missing, is
        // available but not current.
        bool available, current;
        // Position in the list given to textures(), from 0, or -1 when the pack is a file of its
        // own or was not found.
        int index;
        // A search that finds nothing still leaves the name with the language only, as
        // EEEE_EN.VUV, whereas a refused code leaves an empty name.
        const char* resultName;
    } cases[] = {
        { "AAAA", "", "", true, true, 0, "AAAA_EN_US.VUV" }, // index, with the country
        { "BBBB", "", "", true, true, 1, "BBBB_EN.VUV" }, // index, language only
        { "EEEE", "", "", false, false, -1, "EEEE_EN.VUV" }, // nowhere
        { "CCCC", "CCCC_EN.VUV", "", true, false, 2, "CCCC_EN.VUV" }, // file missing, in the index
        { "FFFF", "FFFF_EN.VUV", "", false, false, -1, "FFFF_EN.VUV" }, // file missing, not indexed
        { "DDDD", "DDDD_EN.VUV", digest, true, true, -1, "DDDD_EN.VUV" }, // own file, updated
        { "DDDD", "DDDD_EN.VUV", std::string(32, '0'), true, false, -1, "DDDD_EN.VUV" }, // not updated
        { "CCCC", "../x", "", false, false, -1, "../x" }, // refused name
        { "C/CC", "", "", false, false, -1, "" }, // refused code
    };
    // The refused name "../x" ends the search: CCCC is in the index, yet the entry does not fall
    // back to it.
    for (const auto& c : cases) {
        VUVGame game;
        game.SetCode(c.code);
        game.SetFileName(c.fileName);
        game.SetMD5(c.md5.c_str());
        // The first argument is the value and the second the slot. The priority has to be set
        // before the check, which wipes it when no pack is found.
        game.SetPriority(3, 2);
        game.CheckForStatus();
        EXPECT_EQ(game.packAvailable(), c.available) << c.code << " " << c.fileName;
        EXPECT_EQ(game.packCurrent(), c.current) << c.code << " " << c.fileName;
        EXPECT_EQ(game.packIndex(), c.index) << c.code << " " << c.fileName;
        EXPECT_STREQ(game.GetFileName(), c.resultName) << c.code;
        EXPECT_EQ(game.GetPriority(2), c.available ? 3 : 0) << c.code;
    }
}

TEST(VuvGame, AGameOnNoCoverPageGetsIconAndTextsButNoCover)
{
    CatalogueData catalogue;
    catalogue.textures({ pack("GRND_EN.VUV", "Grind City") });
    // Slot 0 is not a cover page, so no texture is made and the test can do without a GL context.
    VUVGame& game = catalogue.entry(0, "GRND", { 4, 0, 0, 0 });
    game.LoadRes();
    EXPECT_TRUE(game.resLoaded());
    EXPECT_EQ(game.GetSplash(), nullptr);
    ASSERT_TRUE(game.GetIcon());
    EXPECT_EQ(game.GetIcon()->width(), 8);
    EXPECT_EQ(game.GetName(), "Grind City");
    EXPECT_EQ(game.GetTitle(), "Grind City 2");
    EXPECT_EQ(game.GetDescription(), "About Grind City");
    // The demo state is settled by LoadRes; with no demo files in the folder it ends as missing.
    EXPECT_EQ(game.m_demoState, VUVGame::DEMO_MISSING);
    EXPECT_FALSE(game.hasDemo());
    EXPECT_FALSE(game.hasDemoAndFiles());
}

TEST(VuvGame, AnUnreadablePackLeavesTheEntryOffTheLists)
{
    CatalogueData catalogue;
    packkit::VuvPackWriter::Pack broken = pack("GRND_EN.VUV", "Grind");
    broken.icon = { 'n', 'o', 'p', 'e' };
    catalogue.textures({ broken });
    VUVGame& game = catalogue.entry(0, "GRND", { 4, 0, 0, 0 });
    // Makes sure the priority was there before loading, so that the 0 at the end is the work of
    // LoadRes.
    ASSERT_EQ(game.GetPriority(0), 4);
    testsupport::CaptureLog();
    game.LoadRes();
    // Two messages in order: the picture reader says why the bytes are refused, then the entry
    // says what follows from it.
    EXPECT_EQ(testsupport::CapturedLog(),
              "ERROR: \"textures\" is damaged: a picture in it is neither a PNG nor a JPEG image; it is not shown\n"
              "ERROR: \"textures\" is damaged: its icon cannot be read; GRND is left off the lists\n");
    EXPECT_FALSE(game.resLoaded());
    EXPECT_FALSE(game.packAvailable());
    EXPECT_EQ(game.GetPriority(0), 0);
}

// A picture that does not decode is named with the file and its reason (a
// cut one by the decoder), then with what the catalogue does without it.
TEST(VuvGame, APictureInAPackThatDoesNotDecodeIsNamedWithItsReason)
{
    using Pack = packkit::VuvPackWriter::Pack;
    const struct
    {
        const char* what;
        // Cutting 20 bytes takes the PNG's 12-byte end chunk and 8 bytes before it but leaves the
        // signature, so the decoder starts and runs out of data. Overwriting the cover destroys
        // the signature at an unchanged size, so no decoder is started.
        std::function<void(Pack&)> damage;
        std::vector<int> priorities; // on a cover page, the cover is read as a texture
        // What the image decoder reports through the engine's logger, kept apart from the
        // catalogue's own log in the next field. It is empty when the bytes are turned down before
        // decoding.
        std::vector<std::string> decoded;
        std::string logged;
    } cases[] = {
        { "a cut icon",
          [](Pack& p) { p.icon.resize(p.icon.size() - 20); },
          { 4, 0, 0, 0 },
          { "Could not decode PNG image (read beyond end of data): textures" },
          "ERROR: \"textures\" is damaged: its icon cannot be read; GRND is left off the lists\n" },
        { "a cover texture that is no picture, its length intact",
          [](Pack& p) { std::fill(p.cover.begin(), p.cover.end(), 'x'); },
          { 4, 1, 0, 0 },
          {},
          "ERROR: \"textures\" is damaged: a picture in it is neither a PNG nor a JPEG image; it is not shown\n"
          "ERROR: \"textures\" is damaged: its cover cannot be read; GRND is left off the lists\n" },
    };
    for (const auto& c : cases) {
        // A fresh catalogue and entry for each case, since a failed load changes the entry's
        // state.
        CatalogueData catalogue;
        Pack broken = pack("GRND_EN.VUV", "Grind");
        c.damage(broken);
        catalogue.textures({ broken });
        VUVGame& game = catalogue.entry(0, "GRND", c.priorities);
        // Has to exist before LoadRes to receive the decoder's messages.
        testsupport::RecordingLogger decoder;
        testsupport::CaptureLog();
        game.LoadRes();
        EXPECT_EQ(testsupport::CapturedLog(), c.logged) << c.what;
        EXPECT_EQ(decoder.at(engine::ELL_ERROR), c.decoded) << c.what;
    }
}

// A download of the pack the configuration names would bring the same bytes;
// one of an outdated pack may bring a readable one.
TEST(VuvGame, AnUnreadablePackIsWantedAgainOnlyWhenOutdated)
{
    CatalogueData catalogue;
    const std::string garbage = "nineteen bytes, no!";
    // The file is found by name and digest alone; that its content is no pack shows only when
    // LoadRes reads it.
    catalogue.folders.documents("GRND_EN.VUV", { garbage.begin(), garbage.end() });
    vuv::VUVMD5 md5;
    md5.update(garbage.data(), garbage.size());
    struct Case
    {
        std::string digest;
        bool current;
    };
    // The first digest matches the garbage, so another download would bring the same garbage; the
    // second does not match, so a download may help.
    for (const Case& c : { Case{ md5.finishHex(), true }, Case{ std::string(32, '0'), false } }) {
        VUVGame game;
        game.SetCode("GRND");
        game.SetDemoCode("XXXX");
        game.SetPriority(4, 0);
        game.SetFileName("GRND_EN.VUV");
        game.SetMD5(c.digest.c_str());
        game.CheckForStatus();
        ASSERT_TRUE(game.packAvailable()) << c.current;
        ASSERT_EQ(game.packCurrent(), c.current);
        // Before loading, even the outdated pack is not wanted, because it still counts as
        // available.
        EXPECT_FALSE(game.wantsPack()) << c.current;
        testsupport::CaptureLog();
        game.LoadRes();
        EXPECT_EQ(testsupport::CapturedLog(),
                  "ERROR: \"GRND_EN.VUV\" is damaged: its icon cannot be read; GRND is left off the lists\n");
        EXPECT_FALSE(game.packAvailable()) << c.current;
        EXPECT_EQ(game.GetPriority(0), 0) << c.current;
        // Once the load has failed, both entries are unavailable and only the digest decides:
        // matching gives false, differing gives true.
        EXPECT_EQ(game.wantsPack(), !c.current) << c.current;
    }
}

TEST(VuvGame, LoadsTheDemoFilesWhenAllThreeArePresent)
{
    CatalogueData catalogue;
    catalogue.textures({ pack("KART_EN.VUV", "Kart") });
    VUVGame& game = catalogue.entry(0, "KART", { 1, 0, 0, 0 });
    game.SetDemoCode("KRTL");
    // Demo files are named after the demo code, not the game's code, and the two texts carry the
    // language as well.
    catalogue.folders.documents("KRTL_icon.png", png(6, 6));
    catalogue.folders.documents("KRTL_gametitle_EN.txt", { 'L', 'i', 't', 'e' });
    EXPECT_TRUE(game.hasDemo());
    // Icon and title alone are not enough, although hasDemo already answers true.
    EXPECT_FALSE(game.hasDemoAndFilesSlow()) << "no description yet";
    catalogue.folders.documents("KRTL_gamedescription_EN.txt", { 'F', 'r', 'e', 'e' });
    // The slow check notices the new file at once, without a LoadRes in between.
    EXPECT_TRUE(game.hasDemoAndFilesSlow());
    // Has to come after the third file is written, as this call sets the demo state and reads the
    // icon and texts checked below.
    game.LoadRes();
    EXPECT_EQ(game.m_demoState, VUVGame::DEMO_PRESENT);
    EXPECT_TRUE(game.hasDemoAndFiles());
    ASSERT_TRUE(game.GetDemoIcon());
    EXPECT_EQ(game.GetDemoTitle(), "Lite");
    EXPECT_EQ(game.GetDemoDescription(), "Free");
}

TEST(VuvGame, ThreeSlotsHoldingOneScreenshotReleaseItOnce)
{
    CatalogueData catalogue;
    catalogue.textures({ pack("GRND_EN.VUV", "Grind") });
    VUVGame& game = catalogue.entry(0, "GRND");
    // Never given a code or checked, so it has no pack to read from and the call must leave it
    // without screenshots.
    VUVGame packless; // no pack found yet
    packless.LoadScreenshots(catalogue.data.dataBuffer());
    EXPECT_FALSE(packless.shotsLoaded());
    EXPECT_FALSE(packless.GetScreenshot(0));
    game.LoadScreenshots(catalogue.data.dataBuffer());
    ASSERT_TRUE(game.shotsLoaded());
    const vuv::VUVImageRef shot = game.GetScreenshot(2);
    ASSERT_TRUE(shot);
    // Three slots plus this local pointer make four owners of one image.
    EXPECT_EQ(shot.use_count(), 4);
    EXPECT_TRUE(game.IsLandscape(0));
    EXPECT_TRUE(game.IsLandscape(1));
    // The slots are 0 to 2; an index past them answers false.
    EXPECT_FALSE(game.IsLandscape(3));
    game.ReleaseScreenshots();
    // Only the local pointer is left: each slot gave up its own share, and the image outlives the
    // release.
    EXPECT_EQ(shot.use_count(), 1);
    EXPECT_FALSE(game.shotsLoaded());
    EXPECT_FALSE(game.GetScreenshot(0));
    EXPECT_FALSE(game.IsLandscape(1));
}

// A pack whose screenshot does not read is named; the entry stands without
// one.
TEST(VuvGame, ADamagedScreenshotIsNamedAndNoneIsShown)
{
    CatalogueData catalogue;
    packkit::VuvPackWriter::Pack broken = pack("GRND_EN.VUV", "Grind");
    broken.screenshot = { 'n', 'o', 'p', 'e' };
    catalogue.textures({ broken });
    VUVGame& game = catalogue.entry(0, "GRND");
    // Loads cleanly, because the icon and texts are intact and the screenshot is not read until
    // LoadScreenshots.
    game.LoadRes();
    ASSERT_TRUE(game.resLoaded());
    testsupport::CaptureLog();
    game.LoadScreenshots(catalogue.data.dataBuffer());
    EXPECT_EQ(testsupport::CapturedLog(),
              "ERROR: \"textures\" is damaged: a picture in it is neither a PNG nor a JPEG image; it is not shown\n"
              "ERROR: \"textures\" is damaged: its screenshot cannot be read; none is shown\n");
    EXPECT_FALSE(game.shotsLoaded());
    // Unlike a bad icon or cover, a bad screenshot does not cost the entry its pack.
    EXPECT_TRUE(game.packAvailable());
}

// Only a screenshot wider than high is a landscape one: a square one shows
// in the portrait frame.
TEST(VuvGame, OnlyAScreenshotWiderThanHighIsLandscape)
{
    const struct
    {
        int width, height;
        bool landscape;
    } cases[] = { { 31, 30, true }, { 30, 30, false }, { 30, 31, false } };
    for (const auto& c : cases) {
        VUVGame game;
        // The image is handed over directly, so no pack or catalogue is needed. The buffer holds
        // four bytes per pixel, 31 * 30 * 4 = 3720 for the first case.
        game.SetScreenshots(std::make_shared<platform::Image>(
            c.width, c.height, std::vector<uint8_t>(size_t(c.width * c.height * 4), 255)));
        EXPECT_EQ(game.IsLandscape(0), c.landscape) << c.width << " x " << c.height;
    }
}

TEST(VuvGame, MainShortTitleComesFromThisGamesPackOrIsEmpty)
{
    CatalogueData catalogue;
    catalogue.textures({ pack("GRND_EN.VUV", "Grind") });
    // The index holds only another game's pack here, and its title must not be used instead.
    EXPECT_EQ(VUVGame::getMainShortTitle(), "");
    // The second call puts a new index in place; the SKTB pack is found by its name with the
    // country.
    catalogue.textures({ pack("GRND_EN.VUV", "Grind"), pack("SKTB_EN_US.VUV", "Skate") });
    EXPECT_EQ(VUVGame::getMainShortTitle(), "Skate");
}

// A value is inserted once and encoded: a version "LANG" is not read as a
// placeholder and the device model's space does not end the link.
TEST(VuvGame, BuildsTheLinksInOnePassWithEncodedValues)
{
    CatalogueData catalogue;
    // Written after the catalogue is set up and before any link is built, as the links read this
    // shared buffer.
    std::strcpy(vuv::VUVData::s_vuvDataVersion, "LANG");
    VUVGame game;
    game.SetCode("GRND");
    game.SetDemoCode("GRNL");
    const std::string model = platform::DeviceInfo::model();
    // Without a space in the model the encoding would go untested, so the test stops here if there
    // is none.
    ASSERT_NE(model.find(' '), std::string::npos);
    const std::string device = "&d=" + LinkTemplate::percentEncode(model) +
        "&f=" + LinkTemplate::percentEncode(platform::DeviceInfo::systemVersion()) +
        "&udid=" + LinkTemplate::percentEncode(platform::DeviceInfo::uniqueIdentifier());
    EXPECT_NE(device.find("%20"), std::string::npos);
    const std::string common = "&ver=LANG&lg=EN&country=US" + device;
    const struct
    {
        // Paid selects the game's own code, GRND, and otherwise the demo code, GRNL. Video puts
        // t=video in front of the game field.
        bool paid, video;
        // Appended unencoded as spec_cat at the very end, which lets "WN&ctg=INFO" add a second
        // field; an empty one leaves spec_cat out.
        const char* category;
        std::string expected;
    } cases[] = {
        { true, false, "", "http://links.test/redir/?from=SKTB&op=IPHO&pp=1&game=GRND" + common },
        { false, false, "", "http://links.test/redir/?from=SKTB&op=IPHO&pp=1&game=GRNL" + common },
        { true, false, "X", "http://links.test/redir/?from=SKTB&op=IPHO&pp=1&game=GRND" + common + "&spec_cat=X" },
        { true, true, "", "http://links.test/redir/?from=SKTB&op=IPHO&pp=1&t=video&game=GRND" + common },
        { false, true, "X",
          "http://links.test/redir/?from=SKTB&op=IPHO&pp=1&t=video&game=GRNL" + common + "&spec_cat=X" },
        // The pages' origin code brings its own field.
        { true, false, "WN&ctg=INFO",
          "http://links.test/redir/?from=SKTB&op=IPHO&pp=1&game=GRND" + common + "&spec_cat=WN&ctg=INFO" },
    };
    // The code is chosen while the link is built, so the hook has to be set before each call.
    for (const auto& c : cases) {
        catalogue.hooks.paid = c.paid;
        EXPECT_EQ(c.video ? game.videoLink(c.category) : game.buyLink(c.category), c.expected);
    }

    catalogue.hooks.paid = true;
    // Debug is on for the buy link only: it is then recorded as show-only, while the video link,
    // opened with debug off, is not.
    catalogue.hooks.debug = true;
    game.OpenBuyLink("");
    catalogue.hooks.debug = false;
    game.OpenVideoLink("X");
    ASSERT_EQ(catalogue.hooks.opened.size(), 2u);
    EXPECT_EQ(catalogue.hooks.opened[0].url, cases[0].expected);
    EXPECT_TRUE(catalogue.hooks.opened[0].showOnly);
    // The two calls hand over different failure texts, 11 for buying and 12 for the video.
    EXPECT_EQ(catalogue.hooks.opened[0].failText, 11);
    EXPECT_EQ(catalogue.hooks.opened[1].url,
              "http://links.test/redir/?from=SKTB&op=IPHO&pp=1&t=video&game=GRND" + common + "&spec_cat=X");
    EXPECT_FALSE(catalogue.hooks.opened[1].showOnly);
    EXPECT_EQ(catalogue.hooks.opened[1].failText, 12);
}

} // namespace
