/*
 * Writes a registry and two small text files to disk, then checks how StringMgr loads a language,
 * finds its texts and formats numbers. The fixture starts FileManager from that registry before a
 * language is selected. Texts are found by a number holding the table in its upper 16 bits and the
 * text in its lower ones, or by table and text name. SetLanguage fills in the texts only after
 * SetLoadAllTable(true), and that request lasts for one real load. Failures are read from the
 * captured log, so capturing starts before the call that should fail.
 */
#include "Game/ResManager/FileManager.h"
#include "Text/StringMgr.h"
#include "packkit/ByteWriter.h"
#include "packkit/RegistryWriter.h"
#include "support/ScratchFolder.h"
#include "packkit/TextTableWriter.h"
#include "support/CapturedLog.h"
#include "swfplayer/swfplayer_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using packkit::ByteWriter;
using packkit::RegistryWriter;
using packkit::TextTableWriter;
using testsupport::ScratchFolder;

namespace {

// English and French text files in a registry.
class StringMgrTest : public testing::Test
{
protected:
    // The order matters: the folder is entered before relative names are written, the text files
    // are written before the registry that records their sizes, and FileManager starts last.
    void SetUp() override
    {
        folder.enter();
        RegistryWriter registry;
        addLanguage(registry, "EN", "Hello", "Ready ?");
        addLanguage(registry, "FR", "Bonjour", "Prêt ?");
        ASSERT_TRUE(registry.writeFile(FileManager::REGISTRY_FILE));
        ASSERT_TRUE(FileManager::Init());
    }
    void TearDown() override { FileManager::Destroy(); }

    // Makes Menu table 0 with HELLO and READY as texts 0 and 1, and Hud table 1 with LINE0 to
    // LINE5 as texts 0 to 5 and BREAK as text 6. The tests build their text numbers from this
    // order.
    static void addLanguage(RegistryWriter& registry, const std::string& code, const std::string& hello,
                            const std::string& ready)
    {
        TextTableWriter text;
        const int menu = text.addTable("Menu");
        text.addText(menu, "HELLO", hello);
        text.addText(menu, "READY", ready);
        const int hud = text.addTable("Hud");
        for (int i = 0; i < 6; ++i)
            text.addText(hud, "LINE" + std::to_string(i), code + " line " + std::to_string(i));
        text.addText(hud, "BREAK", "one|two");
        const std::string file = "text." + code + ".bin";
        ASSERT_TRUE(text.writeFile(file));
        registry.add("TEXT_" + code, file, static_cast<int32_t>(text.bytes().size()));
    }

    void setLanguage(TypeLanguage language)
    {
        strings.SetLoadAllTable(true);
        ASSERT_TRUE(strings.SetLanguage(language));
    }

    ScratchFolder folder;
    StringMgr strings;
};

} // namespace

TEST_F(StringMgrTest, FindsTextsByIdAndByNameIgnoringCase)
{
    EXPECT_EQ(&strings, StringMgr::Get());
    EXPECT_EQ(LANGUAGE_NONE, strings.GetLanguage());
    EXPECT_EQ(-1, strings.GetTableCount());
    setLanguage(LANGUAGE_EN);
    EXPECT_EQ(2, strings.GetTableCount());
    EXPECT_STREQ("Hello", strings.GetString(0));
    EXPECT_STREQ("EN line 5", strings.GetString((1 << 16) | 5));
    EXPECT_STREQ("Hello", strings.GetString("menu", "hello"));
    EXPECT_STREQ("EN line 2", strings.GetString("HUD", "Line2"));
    // An unknown name gives null, whereas an unknown number gives an empty string, so callers of
    // the two lookups have to test differently.
    EXPECT_EQ(nullptr, strings.GetString("Menu", "missing"));
    EXPECT_EQ(nullptr, strings.GetString("Missing", "HELLO"));
    EXPECT_STREQ("", strings.GetString((2 << 16) | 0)) << "no third table";
    EXPECT_STREQ("", strings.GetString((1 << 16) | 9)) << "no tenth text";
}

TEST_F(StringMgrTest, SwitchesLanguageOnlyWhenItChanges)
{
    setLanguage(LANGUAGE_EN);
    setLanguage(LANGUAGE_FR);
    EXPECT_EQ(LANGUAGE_FR, strings.GetLanguage());
    EXPECT_STREQ("Bonjour", strings.GetString(0));

    // The current language is not reloaded, and the load-all request stays.
    strings.SetLoadAllTable(true);
    EXPECT_TRUE(strings.SetLanguage(LANGUAGE_FR));
    EXPECT_STREQ("Bonjour", strings.GetString(0));
    EXPECT_TRUE(strings.SetLanguage(LANGUAGE_EN));
    EXPECT_STREQ("Hello", strings.GetString(0)) << "the request applied to the next real load";

    // Without the load-all request the tables are declared but hold no text.
    EXPECT_TRUE(strings.SetLanguage(LANGUAGE_FR));
    EXPECT_EQ(2, strings.GetTableCount());
    EXPECT_STREQ("", strings.GetString(0));
    EXPECT_EQ(nullptr, strings.GetString("Menu", "HELLO"));

    testsupport::CaptureLog();
    // These two values are refused before anything changes, so French stays current. Japanese is a
    // known language without a file: its load fails, yet the font choice already follows it and
    // the French tables are gone.
    EXPECT_FALSE(strings.SetLanguage(static_cast<TypeLanguage>(9)));
    EXPECT_FALSE(strings.SetLanguage(LANGUAGE_NONE));
    EXPECT_EQ(LANGUAGE_FR, strings.GetLanguage());
    EXPECT_FALSE(strings.SetLanguage(LANGUAGE_JP)) << "the registry has no Japanese texts";
    // A language whose load failed must not count as already current, or this call would return
    // true as the repeated French one did above.
    EXPECT_FALSE(strings.SetLanguage(LANGUAGE_JP)) << "a retry is no success";
    char font[64];
    ASSERT_TRUE(get_fontfile("Verdana", false, false, font, sizeof font));
    EXPECT_STREQ("./mplus-1c-regular.ttf", font) << "Japanese texts take the Japanese face";
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("ERROR: Can't load the text file \"text.JP.bin\""));
    EXPECT_EQ(0, strings.GetTableCount());
    EXPECT_STREQ("", strings.GetString(0));
}

TEST_F(StringMgrTest, PreparesPunctuationAndBreaksForDisplayInTwoAlternatingBuffers)
{
    setLanguage(LANGUAGE_FR);
    // The space before the question mark becomes a no-break space, bytes C2 A0 in UTF-8, which
    // keeps the mark on the line of its word.
    const char* first = strings.GetString(1);
    EXPECT_STREQ("Prêt\xC2\xA0?", first);
    const char* second = strings.GetString("hud", "break");
    EXPECT_STREQ("one\x11two", second);
    EXPECT_NE(first, second);
    // With two buffers, at most two rewritten texts are valid at a time; a caller that needs one
    // for longer has to copy it.
    EXPECT_EQ(first, strings.GetString(1)) << "the third rewrite reuses the first buffer";
    EXPECT_STREQ("Bonjour", strings.GetString(0));
    EXPECT_STREQ("one\x11two", second) << "a plain text does not take a buffer";

    const std::string longText(StringMgr::REWRITE_BUFFER_SIZE, '?');
    // The space before a question mark gives PrepareText something to replace; the pointer
    // comparison then shows that the input itself came back.
    const std::string spaced = " " + longText;
    testsupport::CaptureLog();
    EXPECT_EQ(spaced.c_str(), StringMgr::PrepareText(spaced.c_str())) << "too long to rewrite: left as it is";
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("ERROR: Text too long"));
}

TEST_F(StringMgrTest, FormatsNumbersWithTheLanguagesSeparator)
{
    struct Case
    {
        TypeLanguage language;
        int value;
        const char* text;
    };
    // Languages differ in the separator and in where grouping begins: French leaves 1234 alone and
    // groups 12345. The sign is not a digit, so -123456 gets no separator after the minus. The
    // smallest int is written as a subtraction because 2147483648 does not fit an int, which also
    // means that its negation has no int value.
    const Case cases[] = {
        { LANGUAGE_NONE, 1234, "1,234" },
        { LANGUAGE_EN, 1234, "1,234" },
        { LANGUAGE_DE, 1234, "1.234" },
        { LANGUAGE_FR, 1234, "1234" },
        { LANGUAGE_SP, 9999, "9999" },
        { LANGUAGE_IT, 1234, "1 234" },
        { LANGUAGE_FR, 12345, "12 345" },
        { LANGUAGE_JP, 123456, "123,456" },
        { LANGUAGE_EN, 999, "999" },
        { LANGUAGE_EN, 123, "123" },
        { LANGUAGE_EN, 0, "0" },
        { LANGUAGE_EN, 1000000, "1,000,000" },
        { LANGUAGE_EN, -1234, "-1,234" },
        { LANGUAGE_EN, -123456, "-123,456" },
        { LANGUAGE_FR, -12345, "-12 345" },
        { LANGUAGE_FR, -1234, "-1234" },
        { LANGUAGE_EN, -2147483647 - 1, "-2,147,483,648" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // LANGUAGE_NONE cannot be selected, so its case tests the state before any SetLanguage and
        // has to stay first in the table.
        if (c.language != LANGUAGE_NONE) {
            strings.SetLoadAllTable(false);
            testsupport::CaptureLog(); // German, Spanish, Italian, Japanese have no text file here
            // The result is ignored, since the number format follows the language even when its
            // texts fail to load.
            strings.SetLanguage(c.language);
            testsupport::DropCapturedLog();
        }
        EXPECT_STREQ(c.text, strings.Format(c.value));
    }
}

TEST_F(StringMgrTest, HostileTextFilesEndInALoggedError)
{
    TextTableWriter text;
    const int menu = text.addTable("Menu");
    text.addText(menu, "HELLO", "Hello");
    text.addText(menu, "BYE", "Bye");
    const int hud = text.addTable("Hud");
    text.addText(hud, "GO", "Go");
    const ByteWriter whole = text.build();
    const std::vector<uint8_t>& bytes = whole.bytes();

    // Loads bytes from memory under a file name that serves the message, then looks up numbers in
    // and beyond the tables. The request is renewed for each call because an earlier load may have
    // used it up.
    auto expectLoggedFailure = [this](const std::vector<uint8_t>& file) {
        testsupport::CaptureLog();
        strings.SetLoadAllTable(true);
        EXPECT_FALSE(strings.LoadTables(file.data(), static_cast<int>(file.size()), "text.FR.bin"));
        EXPECT_NE(std::string::npos,
                  testsupport::CapturedLog().find("ERROR: Text file \"text.FR.bin\" truncated or corrupt"));
        for (int table = 0; table < 3; ++table)
            for (int i = 0; i < 3; ++i)
                strings.GetString((table << 16) | i); // whatever is left reads safely
    };
    // Cuts the valid file after each field. The last end is the complete file, which is no failure
    // case and is skipped.
    for (size_t end : whole.fieldEnds()) {
        if (end == bytes.size())
            continue;
        SCOPED_TRACE("cut at " + std::to_string(end));
        expectLoggedFailure(std::vector<uint8_t>(bytes.begin(), bytes.begin() + end));
    }
    // The records hold a table count; per table a text count, name length and name; then the sizes
    // of the name and text blocks, name offsets, names, text lengths and texts. The cases spoil
    // these values, for example with a count of -1 or a name of 32 characters. Two block sizes of
    // 0x40000000 add up to 0x80000000, more than a signed 32-bit integer holds. Strings with a
    // zero inside are given an explicit length, otherwise they would end at it.
    const std::vector<uint8_t> hostile[] = {
        ByteWriter().int32(-1).bytes(),
        ByteWriter().int32(0x7FFFFFFF).int32(1).int16(1).raw("T").bytes(),
        ByteWriter().int32(1).int32(-1).int16(1).raw("T").int32(0).int32(0).bytes(),
        ByteWriter().int32(1).int32(1).int16(32).raw(std::string(32, 'T')).bytes(),
        ByteWriter().int32(1).int32(1).int16(-2).raw("TT").bytes(),
        // One text: name offset beyond the name block.
        ByteWriter()
            .int32(1)
            .int32(1)
            .int16(1)
            .raw("T")
            .int32(2)
            .int32(3)
            .int16(5)
            .raw(std::string("A\0", 2))
            .int16(2)
            .raw(std::string("hi\0", 3))
            .bytes(),
        // Text longer than the text block says.
        ByteWriter()
            .int32(1)
            .int32(1)
            .int16(1)
            .raw("T")
            .int32(2)
            .int32(3)
            .int16(0)
            .raw(std::string("A\0", 2))
            .int16(5)
            .raw(std::string("hello\0", 6))
            .bytes(),
        // Negative text length.
        ByteWriter()
            .int32(1)
            .int32(1)
            .int16(1)
            .raw("T")
            .int32(2)
            .int32(3)
            .int16(0)
            .raw(std::string("A\0", 2))
            .int16(-1)
            .raw("xyz")
            .bytes(),
        // Body sizes larger than the file.
        ByteWriter().int32(1).int32(1).int16(1).raw("T").int32(0x40000000).int32(0x40000000).bytes(),
        ByteWriter().int32(1).int32(0x20000000).int16(1).raw("T").int32(2).int32(3).bytes(),
    };
    for (const auto& file : hostile)
        expectLoggedFailure(file);

    // A language's file overwritten with junk is named in the error.
    const auto frenchSize = std::filesystem::file_size("text.FR.bin");
    // The junk keeps the old file's size, and its first four bytes read as a table count of -1.
    ASSERT_TRUE(ByteWriter::writeFile("text.FR.bin", std::vector<uint8_t>(frenchSize, 0xFF)));
    testsupport::CaptureLog();
    EXPECT_FALSE(strings.SetLanguage(LANGUAGE_FR));
    EXPECT_NE(std::string::npos,
              testsupport::CapturedLog().find("ERROR: Text file \"text.FR.bin\" truncated or corrupt"));

    // A text without its terminating zero in the file still ends.
    const std::vector<uint8_t> unterminated = ByteWriter()
                                                  .int32(1)
                                                  .int32(1)
                                                  .int16(1)
                                                  .raw("T")
                                                  .int32(1)
                                                  .int32(3)
                                                  .int16(0)
                                                  .raw("A")
                                                  .int16(2)
                                                  .raw("hiX")
                                                  .bytes();
    strings.SetLoadAllTable(true);
    // The stored length of 2 decides where the text ends, so the X in the terminator's place does
    // not appear. The one-byte name block has no zero either.
    EXPECT_TRUE(strings.LoadTables(unterminated.data(), static_cast<int>(unterminated.size()), "text.EN.bin"));
    EXPECT_STREQ("hi", strings.GetString(0));
    EXPECT_STREQ("hi", strings.GetString("t", "a"));
}
