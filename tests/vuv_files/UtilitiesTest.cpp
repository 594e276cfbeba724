// The catalogue's shared helpers: trace filter, easing, hit test, e-mail
// check, file look-up and MD5 test.

#include "support/CatalogueFolders.h"
#include "VUV/VUVEmail.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVMath.h"
#include "VUV/VUVMD5.h"
#include "VUV/VUVTrace.h"
#include "support/CapturedLog.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(VuvTrace, PrintsTheEnabledLevelsWithTheirNumber)
{
    CatalogueFolders folders;
    // The level is a set of bits. One enabled bit is enough to print, and the number comes from
    // the highest bit, counted from 1: 16 gives 5, 128 gives 8. So 1 | 4 prints because of the 1
    // but is numbered 3 after the 4, which alone stays silent.
    const struct
    {
        int level;
        const char* expected;
    } cases[] = { { 4, "" },
                  { 2, "" },
                  { 8, "" },
                  { 1, "[Debug 1]x 7\n" },
                  { 16, "[Debug 5]x 7\n" },
                  { 128, "[Debug 8]x 7\n" },
                  { 256, "[Debug 9]x 7\n" },
                  { 1 | 4, "[Debug 3]x 7\n" } };
    for (const auto& c : cases) {
        CatalogueFolders::traced().clear();
        vuv::trace(c.level, "x %d\n", 7);
        EXPECT_EQ(CatalogueFolders::traced(), c.expected) << c.level;
    }
}

// Without a sink the trace goes to standard output, as it is.
TEST(VuvTrace, PrintsOnStandardOutput)
{
    // A sink still set from an earlier test would receive the text in place of standard output.
    vuv::setTraceSink(nullptr);
    const testsupport::Printed printed = testsupport::PrintedBy([] {
        vuv::trace(128, "Releasing LinkGrabber\n");
        // Level 4 is switched off, so this line must be missing from the output checked below.
        vuv::trace(4, "Poke successful\n");
    });
    EXPECT_EQ(printed.out, "[Debug 8]Releasing LinkGrabber\n");
    EXPECT_EQ(printed.err, "");
}

TEST(VuvMath, EasesDampsAndHitTests)
{
    // The arguments are time, duration, start and end value. Times before 0 or past the duration
    // are held at the start or the end value.
    EXPECT_FLOAT_EQ(vuv::lineal(-1, 2, 0, 10), 0);
    EXPECT_FLOAT_EQ(vuv::lineal(3, 2, 0, 10), 10);
    EXPECT_FLOAT_EQ(vuv::lineal(1, 2, 0, 10), 5);
    // The curve is fast at first and slows down: halfway it has covered 1 - 0.5 * 0.5 = 0.75 of
    // the way, 7.5 of 10.
    EXPECT_FLOAT_EQ(vuv::parabolic(1, 2, 0, 10), 7.5f);
    EXPECT_FLOAT_EQ(vuv::parabolic(-1, 2, 4, 10), 4);
    EXPECT_FLOAT_EQ(vuv::parabolic(2, 2, 0, 10), 10);
    // The step is a third of the difference, limited to 100 either way: 400 / 3 is cut to 100, and
    // -30 gives -10.
    EXPECT_FLOAT_EQ(vuv::blendDif(400, 0), 100);
    EXPECT_FLOAT_EQ(vuv::blendDif(300, 0), 100);
    EXPECT_FLOAT_EQ(vuv::blendDif(-30, 0), -10);
    EXPECT_FLOAT_EQ(vuv::blendDif(-400, 0), -100);
    // Triangle (0,0) (10,0) (0,10).
    EXPECT_TRUE(vuv::pointInTriangle(2, 2, 0, 0, 10, 0, 0, 10));
    // Points on an edge count as inside, here on the bottom edge and next on the slanted one,
    // where x + y = 10.
    EXPECT_TRUE(vuv::pointInTriangle(5, 0, 0, 0, 10, 0, 0, 10));
    EXPECT_TRUE(vuv::pointInTriangle(5, 5, 0, 0, 10, 0, 0, 10));
    EXPECT_FALSE(vuv::pointInTriangle(5, -0.05f, 0, 0, 10, 0, 0, 10));
    EXPECT_FALSE(vuv::pointInTriangle(8, 8, 0, 0, 10, 0, 0, 10));
}

TEST(VuvEmail, ChecksAddresses)
{
    // Quotes allow a blank or an escaped quote in the part before the @, but they must be closed
    // and be followed by a dot or the @. The domain needs a dot with something on both sides.
    // Control characters are refused even inside quotes, and so are bytes beyond ASCII.
    const struct
    {
        const char* address;
        bool valid;
    } cases[] = {
        { "a@b.c", true },          { "first.last@mail.example.org", true },
        { "\"a\\\"b\"@x.y", true }, { "\"a b\".c@x.y", true },
        { "a@bc", false },          { "@b.c", false },
        { "a.@b.c", false },        { "a@.b.c", false },
        { "a@b..c", false },        { "a b@c.d", false },
        { "abc", false },           { "a@", false },
        { "\"ab@c.d", false },      { "\"a\"b@c.d", false },
        { "a(b@c.d", false },       { "a@b,c.d", false },
        { "\"a\x01\"@b.c", false }, { "a\xC3\xA9@b.c", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vuv::spc_email_isvalid(c.address), c.valid) << c.address;
}

TEST(VuvMD5, ComputesTheRfc1321Vectors)
{
    // The longer inputs test the 64-byte blocks: 62 characters plus the padding byte and the
    // 8-byte length make 71, so the padding runs into a second block, and 80 characters fill more
    // than one block by themselves.
    const struct
    {
        std::string input;
        const char* digest;
    } cases[] = {
        { "", "D41D8CD98F00B204E9800998ECF8427E" },
        { "a", "0CC175B9C0F1B6A831C399E269772661" },
        { "abc", "900150983CD24FB0D6963F7D28E17F72" },
        { "message digest", "F96B697D7CB7938D525A2F31AAF161D0" },
        { "abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
          "57EDF4A22BE3C955AC49DA2E2107B67A" },
    };
    for (const auto& c : cases) {
        vuv::VUVMD5 whole;
        whole.update(c.input.data(), c.input.size());
        EXPECT_EQ(whole.finishHex(), c.digest) << c.input;
        vuv::VUVMD5 split; // byte by byte across block boundaries
        for (char byte : c.input)
            split.update(&byte, 1);
        EXPECT_EQ(split.finishHex(), c.digest) << c.input;
    }
}

TEST(VuvFiles, MD5MatchesIsCaseSensitiveAndChecksLargeFiles)
{
    CatalogueFolders folders;
    folders.bundle("abc", bytesOf("abc"));
    EXPECT_TRUE(vuv::MD5Matches("abc", "900150983CD24FB0D6963F7D28E17F72"));
    // The comparison covers the 32 digits of the digest and ignores what follows them; one digit
    // fewer, as below, does not match.
    EXPECT_TRUE(vuv::MD5Matches("abc", "900150983CD24FB0D6963F7D28E17F72 and more"));
    EXPECT_FALSE(vuv::MD5Matches("abc", "900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_FALSE(vuv::MD5Matches("abc", "900150983CD24FB0D6963F7D28E17F7"));
    // This is the digest of empty input, so a missing file must not be taken for an empty one.
    EXPECT_FALSE(vuv::MD5Matches("missing", "D41D8CD98F00B204E9800998ECF8427E"));

    // 2 MiB, four times the scratch buffer, of the byte pattern i % 251.
    std::vector<uint8_t> large(2 << 20);
    // The pattern length 251 does not divide the buffer size: each 512 KiB piece starts 200 steps
    // further into the pattern than the one before, so pieces repeated, lost or swapped would
    // change the digest.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = uint8_t(i % 251);
    folders.documents("large", large);
    vuv::VUVMD5 digest;
    digest.update(large.data(), large.size());
    const std::string expected = digest.finishHex();
    EXPECT_TRUE(vuv::MD5Matches("large", expected.c_str()));
    // One changed bit in the very last byte shows that the final piece is read too.
    large.back() ^= 1;
    folders.documents("large", large);
    EXPECT_FALSE(vuv::MD5Matches("large", expected.c_str()));
}

std::string contentsOf(const char* name)
{
    std::FILE* file = vuv::openFile(name);
    if (!file)
        return "none";
    // The array is zeroed and at most 15 of its 16 bytes are read, so the text is terminated;
    // longer contents would be cut.
    char text[16] = {};
    std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    return text;
}

TEST(VuvFiles, LooksInTheBundleThenTheWorkingDirectoryThenDocuments)
{
    CatalogueFolders folders;
    // Each name lacks one more place than the one before: "f" is in all three, "g" is not in the
    // bundle and "h" is in the documents alone. The contents tell which copy was opened.
    folders.bundle("f", bytesOf("bundle"));
    folders.folder.write("f", "work");
    folders.documents("f", bytesOf("docs"));
    folders.folder.write("g", "work");
    folders.documents("g", bytesOf("docs"));
    folders.documents("h", bytesOf("docs"));
    EXPECT_EQ(contentsOf("f"), "bundle");
    EXPECT_EQ(contentsOf("g"), "work");
    EXPECT_EQ(contentsOf("h"), "docs");
    EXPECT_EQ(contentsOf("i"), "none");
    EXPECT_EQ(contentsOf(folders.folder.file("g").c_str()), "work");
    EXPECT_TRUE(vuv::fileExists("h"));
    EXPECT_FALSE(vuv::fileExists("i"));

    char path[vuv::kPathSize];
    ASSERT_TRUE(vuv::GetFileName("f", false, path));
    EXPECT_EQ(std::string(path), folders.folder.file("app/_packMac/f"));
    // With no bundle copy the name comes back as given, relative to the working directory; the
    // copy in the documents is not considered here.
    ASSERT_TRUE(vuv::GetFileName("g", false, path));
    EXPECT_STREQ(path, "g");
    // A full path is passed through unchanged, and success does not mean that the file exists.
    ASSERT_TRUE(vuv::GetFileName("/abs/f", false, path));
    EXPECT_STREQ(path, "/abs/f");
    // The flag asks for the documents folder directly, although the working directory has a "g" as
    // well.
    ASSERT_TRUE(vuv::GetFileName("g", true, path));
    EXPECT_EQ(std::string(path), folders.folder.file("docs/g"));
}

TEST(VuvFiles, RefusesPathsThatDoNotFit)
{
    CatalogueFolders folders;
    char path[vuv::kPathSize];
    // With the terminating zero, 254 characters are the most the path takes.
    const std::string fits(254, 'a'), tooLong(255, 'a');
    EXPECT_TRUE(vuv::GetFileName(fits.c_str(), false, path));
    EXPECT_EQ(std::strlen(path), 254u);
    EXPECT_FALSE(vuv::GetFileName(tooLong.c_str(), false, path));
    EXPECT_STREQ(path, "");
    // The documents folder is put in front, so a name that fits by itself becomes too long.
    EXPECT_FALSE(vuv::GetFileName(fits.c_str(), true, path));
    EXPECT_EQ(vuv::openFile(tooLong.c_str()), nullptr);
}

TEST(VuvFiles, FiltersNamesFromData)
{
    // Letters, digits, "_", "-" and single dots pass, but not a dot in front. The limit 14 is what
    // a 15-byte name field in the index of "textures" can hold beside its zero: 14 letters pass,
    // 15 do not.
    const struct
    {
        const char* name;
        bool safe;
    } cases[] = { { "ABCD_EN.VUV", true },    { "a-b.c", true },    { "", false },    { ".hidden", false },
                  { "a..b", false },          { "a/b", false },     { "a b", false }, { "abcdefghijklmno", false },
                  { "abcdefghijklmn", true }, { "\xC3\xA9", false } };
    for (const auto& c : cases)
        EXPECT_EQ(vuv::isSafeDataName(c.name, 14), c.safe) << c.name;
}

TEST(VuvFiles, LoadsDemoTextsFromDocuments)
{
    CatalogueFolders folders;
    folders.documents("DEMO_gametitle_EN.txt", bytesOf("Title \xC3\xA9"));
    folders.documents("DEMO_gamedescription_EN.txt", bytesOf("About"));
    std::string text;
    ASSERT_TRUE(vuv::loadDemoTitle("DEMO", "EN", text));
    EXPECT_EQ(text, "Title \xC3\xA9");
    ASSERT_TRUE(vuv::loadDemoDescription("DEMO", "EN", text));
    EXPECT_EQ(text, "About");
    EXPECT_FALSE(vuv::loadDemoTitle("DEMO", "FR", text));
    // Both the code and the language become part of the file name, so a slash is refused in
    // either.
    EXPECT_FALSE(vuv::loadDemoTitle("../DEMO", "EN", text));
    EXPECT_FALSE(vuv::loadDemoTitle("DEMO", "E/N", text));
}

// A text that is not UTF-8 (here cut inside a character, and with a byte no
// character begins with) is named, and kept as it reads.
TEST(VuvFiles, ADemoTextThatIsNotUtf8IsNamedAndKept)
{
    CatalogueFolders folders;
    // Bytes are counted from 1. "Caf" takes 1 to 3, so the cut character is byte 4. In the second
    // text the three bytes of a valid U+FFFD are 3 to 5 and must not be reported, which leaves
    // 0x9C as byte 11.
    const struct
    {
        const char* file;
        std::string text;
        const char* byte;
    } cases[] = {
        { "DEMO_gametitle_EN.txt", "Caf\xC3", "4" },
        { "DEMO_gamedescription_EN.txt", "A \xEF\xBF\xBD and \x9C", "11" },
    };
    for (const auto& c : cases) {
        folders.documents(c.file, bytesOf(c.text));
        std::string text;
        testsupport::CaptureLog();
        const bool title = std::string(c.file).find("title") != std::string::npos;
        // Damage is reported but does not make loading fail: the result is true and the text keeps
        // the bytes of the file.
        EXPECT_TRUE(title ? vuv::loadDemoTitle("DEMO", "EN", text) : vuv::loadDemoDescription("DEMO", "EN", text));
        EXPECT_EQ(testsupport::CapturedLog(),
                  "ERROR: \"" + std::string(c.file) + "\" is damaged: byte " + c.byte +
                      " is not UTF-8; it is shown as it reads\n");
        EXPECT_EQ(text, c.text);
    }
}

} // namespace
