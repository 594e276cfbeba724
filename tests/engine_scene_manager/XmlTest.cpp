/*
 * Checks the XML readers, the XML writer and the way CFileSystem finds files. Input comes from
 * memory through memoryFile or from the scratch folder, and walk flattens a reader's nodes into
 * one string each, so a whole document can be compared as a list. Files, readers and writers are
 * reference counted: the tests drop a file as soon as its reader exists, and drop a writer before
 * reading back what it wrote.
 */
#include "io/CFileSystem.h"
#include "io/CMemoryReadFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::io::CFileSystem;
using engine::io::EXML_NODE;
using engine::io::IReadFile;
using engine::io::IXMLReader;
using engine::io::IXMLReaderUTF8;
using engine::io::IXMLWriter;

namespace {

// One line per node: type, name or data, and the attributes.
template <class Reader>
std::vector<std::string> walk(Reader* reader)
{
    std::vector<std::string> lines;
    // Turns characters outside ASCII into '#', so results from readers of any character width fit
    // a plain string. A wide é becomes one '#'; as two UTF-8 bytes it would become two, since a
    // negative char turns into a large unsigned value.
    auto narrow = [](const auto* text) {
        std::string out;
        for (; *text; ++text)
            out += (unsigned(*text) < 0x80) ? char(*text) : '#';
        return out;
    };
    while (reader->read()) {
        std::string line;
        switch (reader->getNodeType()) {
        case engine::io::EXN_ELEMENT:
            line = "<" + narrow(reader->getNodeName());
            break;
        case engine::io::EXN_ELEMENT_END:
            line = "</" + narrow(reader->getNodeName());
            break;
        case engine::io::EXN_TEXT:
            line = "text:" + narrow(reader->getNodeData());
            break;
        case engine::io::EXN_COMMENT:
            line = "comment:" + narrow(reader->getNodeData());
            break;
        case engine::io::EXN_CDATA:
            line = "cdata:" + narrow(reader->getNodeData());
            break;
        default:
            // A node type not listed above shows up as a mismatch instead of being dropped.
            line = "?";
            break;
        }
        for (engine::u32 i = 0; i < reader->getAttributeCount(); ++i)
            line += " " + narrow(reader->getAttributeName(i)) + "=" + narrow(reader->getAttributeValue(i));
        // Such an element has no end node following it, so the mark is the only sign that it is
        // closed.
        if (reader->isEmptyElement())
            line += " /";
        lines.push_back(line);
    }
    EXPECT_EQ(reader->getNodeType(), engine::io::EXN_NONE);
    return lines;
}

IReadFile* memoryFile(const std::string& bytes)
{
    // Allocated with the engine's own new because the file takes the block over, as the final true
    // says. The extra byte is not counted in the size passed on.
    auto* block = new (engine::EMH_DEFAULT) engine::u8[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), block);
    return engine::io::createMemoryReadFile(block, engine::s32(bytes.size()), "test.xml", true);
}

class Xml : public ::testing::Test
{
protected:
    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    CFileSystem* fs = new CFileSystem;
    // Runs before the members are destroyed, so the file system is released while the folder still
    // exists.
    void TearDown() override { fs->drop(); }

    std::vector<std::string> readWide(const std::string& bytes)
    {
        IReadFile* file = memoryFile(bytes);
        IXMLReader* reader = fs->createXMLReader(file);
        file->drop();
        EXPECT_NE(reader, nullptr);
        // The ASSERT macros need a function returning void, so the null case is left by hand.
        if (!reader)
            return {};
        std::vector<std::string> lines = walk(reader);
        reader->drop();
        return lines;
    }
};

} // namespace

TEST_F(Xml, ReadsElementsAttributesTextAndEntities)
{
    const std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE scene>\n"
                             "<scene name='a &amp; b' v=\"&#65;&#x42;&lt;\">\n"
                             "  <!-- note -->\n"
                             "  <node type=\"empty\" />\n"
                             "  <t>x &gt; y &bogus; &#xD800;</t>\n"
                             "  <![CDATA[<raw>&amp;]]>\n"
                             "</scene>\n";
    // The declaration, the document type and the white space between elements give no nodes. An
    // unknown entity and a reference to a lone surrogate stay in the text as written, and nothing
    // is decoded inside CDATA.
    const std::vector<std::string> expected = {
        "<scene name=a & b v=AB<", "comment: note ", "<node type=empty /", "<t", "text:x > y &bogus; &#xD800;", "</t",
        "cdata:<raw>&amp;",        "</scene"
    };
    EXPECT_EQ(readWide(text), expected);
}

TEST_F(Xml, AttributeLookUpsAndNumbers)
{
    IReadFile* file = memoryFile("<a i=\"-42\" f=\"2.5\" big=\"99999999999\" s=\"x\"/>");
    IXMLReaderUTF8* reader = fs->createXMLReaderUTF8(file);
    file->drop();
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(reader->read());
    EXPECT_EQ(reader->getAttributeValueAsInt("i"), -42);
    EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat("f"), 2.5f);
    // A value too large for 32 bits stops at the maximum, while text that is no number gives 0.
    EXPECT_EQ(reader->getAttributeValueAsInt("big"), 2147483647);
    EXPECT_EQ(reader->getAttributeValueAsInt("s"), 0);
    EXPECT_EQ(reader->getAttributeValue("missing"), nullptr);
    EXPECT_STREQ(reader->getAttributeValueSafe("missing"), "");
    // The element has four attributes, 0 to 3, so index 4 is just past the end.
    EXPECT_EQ(reader->getAttributeName(4), nullptr);
    EXPECT_FALSE(reader->read());
    reader->drop();
}

TEST_F(Xml, DecodesTheEncodingsByteOrderMarksName)
{
    // <a v="é€😀"/> in each encoding.
    const std::u32string points = U"<a v=\"\u00E9\u20AC\U0001F600\"/>";
    std::string utf8 = "\xEF\xBB\xBF<a v=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"/>";
    // The UTF-32 mark begins with the same two bytes as the little-endian UTF-16 one, so two bytes
    // are not enough to tell them apart. Its length is given because the string would otherwise
    // end at the first zero byte.
    std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF", utf32le = std::string("\xFF\xFE\0\0", 4);
    for (char32_t c : points) {
        // Points above 0xFFFF become a surrogate pair. For U+1F600 the offset is 0xF600: its upper
        // bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
        std::u16string units = c > 0xFFFF
            ? std::u16string{ char16_t(0xD800 + ((c - 0x10000) >> 10)), char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)) }
            : std::u16string{ char16_t(c) };
        for (char16_t u : units) {
            utf16le += char(u & 0xFF);
            utf16le += char(u >> 8);
            utf16be += char(u >> 8);
            utf16be += char(u & 0xFF);
        }
        // Lowest byte first, so é is written as E9 00 00 00.
        for (int b = 0; b < 4; ++b)
            utf32le += char((c >> (8 * b)) & 0xFF);
    }
    for (const std::string& bytes : { utf8, utf16le, utf16be, utf32le }) {
        IReadFile* file = memoryFile(bytes);
        IXMLReader* reader = fs->createXMLReader(file);
        file->drop();
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(reader->read());
        EXPECT_STREQ(reader->getAttributeValue(L"v"), L"\u00E9\u20AC\U0001F600");
        reader->drop();
    }
}

TEST_F(Xml, MalformedTextEndsQuietly)
{
    // Each must end without reading past the text; what comes out is free.
    for (const char* text : { "<", "<a", "<a b", "<a b=", "<a b=\"x", "</", "<!--", "<![CDATA[x", "<?x", "&#",
                              "<a =/ >", "\xF0\x9F", "\xFF\xFE\x41", "<a>&#99999999999;&#x;&;</a>" }) {
        // Besides tags cut short, the list cuts characters: F0 9F is half of a four-byte UTF-8
        // sequence, and FF FE 41 is a UTF-16 mark followed by half a unit.
        IReadFile* file = memoryFile(text);
        IXMLReader* reader = fs->createXMLReader(file);
        file->drop();
        ASSERT_NE(reader, nullptr) << text;
        // The limit catches a reader that keeps returning nodes without ever reaching the end.
        int nodes = 0;
        while (reader->read())
            ASSERT_LT(++nodes, 10) << text;
        reader->drop();
    }
    EXPECT_EQ(fs->createXMLReader(static_cast<IReadFile*>(nullptr)), nullptr);
    EXPECT_EQ(fs->createXMLReader("missing.xml"), nullptr);
    EXPECT_EQ(fs->createXMLWriter(static_cast<engine::io::IWriteFile*>(nullptr)), nullptr);
}

TEST_F(Xml, WrittenTextReadsBack)
{
    IXMLWriter* writer = fs->createXMLWriter("out.xml");
    ASSERT_NE(writer, nullptr);
    writer->writeXMLHeader();
    // XML does not allow a double hyphen inside a comment, so the writer reduces it to one.
    writer->writeComment(L"a -- b");
    writer->writeElement(L"scene", false, L"name", L"<\"&'>\u00E9");
    writer->writeElement(L"int", true, L"name", L"Id", L"value", L"-1");
    writer->writeText(L"a<b");
    writer->writeLineBreak();
    writer->writeClosingTag(L"scene");
    // Releases the writer first, so that the file is complete when it is read below.
    writer->drop();

    EXPECT_EQ(folder.read("out.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!--a - b-->\n"
              "<scene name=\"&lt;&quot;&amp;&apos;&gt;\xC3\xA9\">\n"
              "\t<int name=\"Id\" value=\"-1\" />\n"
              "\ta&lt;b\n"
              "</scene>\n");
    IXMLReader* reader = fs->createXMLReader("OUT.XML");
    ASSERT_NE(reader, nullptr);
    // The line break and tab before "a<b" belong to its text node, while the white space before
    // the int element gives no node. The é comes back as one wide character, hence a single '#'.
    const std::vector<std::string> expected = { "comment:a - b", "<scene name=<\"&'>#", "<int name=Id value=-1 /",
                                                "text:\n\ta<b\n", "</scene" };
    EXPECT_EQ(walk(reader), expected);
    reader->drop();
}

TEST_F(Xml, FilesOpenIgnoringCaseAndBackslashes)
{
    folder.write("Data/Levels/Park.XML", "<a/>");
    for (const char* name :
         { "Data/Levels/Park.XML", "data/levels/park.xml", "DATA\\LEVELS\\park.xml", "./data//Levels/PARK.xml" }) {
        IReadFile* file = fs->createAndOpenFile(name);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(file->getSize(), 4);
        file->drop();
        EXPECT_TRUE(fs->existFile(name)) << name;
    }
    // The beginning of an existing name is not a match.
    EXPECT_EQ(fs->createAndOpenFile("data/levels/park.xm"), nullptr);
    EXPECT_FALSE(fs->existFile("data/other/park.xml"));

    // Writing finds the folders ignoring case and keeps the new file's name.
    engine::io::IWriteFile* out = fs->createAndWriteFile("DATA\\levels\\New.txt");
    ASSERT_NE(out, nullptr);
    out->write("x", 1);
    out->drop();
    // Read with the exact spelling: the existing folders were reused and only the file name was
    // taken as given.
    EXPECT_EQ(folder.read("Data/Levels/New.txt"), "x");

    EXPECT_TRUE(fs->addFolderFileArchive("data/LEVELS"));
    // The added folder is searched as well, so the bare name is enough.
    EXPECT_TRUE(fs->existFile("park.xml"));
    EXPECT_TRUE(fs->changeWorkingDirectoryTo("DATA"));
    // Relative names now start from the Data folder.
    EXPECT_TRUE(fs->existFile("levels/park.xml"));
}
