// The icon cache of the trophy screen and the comparison: the picture cut
// from an answer 90 (a fourth field of any length, an answer shorter than
// the cut), the whole answer 84, and what reaches the cache.
#include "TrophyFixture.h"

#include "NEW_STYLE_Game/OrvixState/OrvixIconCache.h"
#include "System/CGLImage.h"
#include "support/CapturedLog.h"

#include <memory>

namespace trophytest {
namespace {

using orvix::OrvixIconCache;

// Checks the path an icon takes from a service answer to the cache folder: the picture text is cut
// out of a game answer, decoded into an icon, and its bytes are stored under a name built from
// kind and id. Each test runs against an overlay opened by the fixture and reads the stored files
// back from its documents folder.
class IconCacheTest : public ::testing::Test
{
protected:
    IconCacheTest() { overlay.Open(); }
    // A missing file reads as an empty string, so a refused picture can be compared with "".
    std::string Cached(const std::string& name)
    {
        std::ifstream in(overlay.documents.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testsupport::OverlayHarness overlay;
};

TEST_F(IconCacheTest, TheGamePictureIsCutFromTheAnswer)
{
    const std::string b64 = Base64(Png(4, 0x60));
    // The picture is what lies between the leading "k|" and "|v|". With nothing there, as in
    // "k||v|" and forty w's, the result stays empty and the long last field is not taken for it.
    const struct
    {
        std::string answer;
        std::string picture;
    } cases[] = {
        { "k|" + b64 + "|v|7", b64 },
        { "k|" + b64 + "|v|" + std::string(40, 'w'), b64 },
        { "k|" + b64 + "|v|", b64 },
        { "k||v|" + std::string(40, 'w'), "" },
        { "k|", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrvixIconCache::GameIconText(c.answer), c.picture) << c.answer;
}

TEST_F(IconCacheTest, AnAnswerBecomesTheIconAndTheCachedFile)
{
    const std::string png = Png(4, 0x70);
    // Every row has its own kind and id, so a file stored by one row cannot satisfy another.
    const struct
    {
        OrvixIconCache::Kind kind;
        int id;
        std::string answer;
        const char* file;
        bool icon;
        std::string logged; // a refused answer is named
    } cases[] = {
        { OrvixIconCache::Game, 3, GameIconData(png), "game-3.png", true, "" },
        { OrvixIconCache::Game, 4, GameIconData(png, std::string(300, 'w')), "game-4.png", true, "" },
        { OrvixIconCache::Game, 5, "k||v|" + std::string(300, 'w'), "game-5.png", false,
          "ERROR: overlay: the icon answer for Game-5.png holds no picture\n" },
        { OrvixIconCache::Trophy, 3, Base64(png), "trophy-3.png", true, "" },
        { OrvixIconCache::Trophy, 4, "", "trophy-4.png", false, "" },
        { OrvixIconCache::Trophy, 5, Base64("not a picture"), "trophy-5.png", false,
          "ERROR: overlay: the downloaded icon \"Trophy-5.png\" is refused: Not a PNG file\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<orvix::CGLImage> icon;
        testsupport::CaptureLog();
        // The caller owns the returned icon; null means none was made.
        icon.reset(OrvixIconCache::FromAnswer(c.kind, c.id, c.answer.data(), int(c.answer.size())));
        EXPECT_EQ(testsupport::CapturedLog(), c.logged);
        EXPECT_EQ(icon != nullptr, c.icon);
        // An accepted picture is stored byte for byte as the PNG that was encoded.
        EXPECT_EQ(Cached(c.file), c.icon ? png : "");
    }
}

// A cached file that does not decode is named and asked for again.
TEST_F(IconCacheTest, ACorruptCachedIconIsNotUsed)
{
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Load reads them.
    std::ofstream(overlay.documents.file("game-9.png"), std::ios::binary) << "garbage";
    testsupport::CaptureLog();
    EXPECT_EQ(OrvixIconCache::Load(OrvixIconCache::Game, 9), nullptr);
    EXPECT_EQ(testsupport::CapturedLog(), "ERROR: overlay: \"game-9.png\" is refused: read beyond end of data\n");
    // Reopening truncates the garbage; the second Load shows that an earlier refusal does not
    // stick to the id.
    std::ofstream(overlay.documents.file("game-9.png"), std::ios::binary) << Png(2, 0x10);
    std::unique_ptr<orvix::CGLImage> icon(OrvixIconCache::Load(OrvixIconCache::Game, 9));
    EXPECT_NE(icon, nullptr);
}

} // namespace
} // namespace trophytest
