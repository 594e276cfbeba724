// The pack folder on its own: files in sub-folders, the registry naming them
// in the order added, and a file that two sample families both write.

#include "PackFolder.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PackFolder, RegistersEveryFileInTheOrderAdded)
{
    // Each case claims the folder before adding to it and reads the registry only after finish(),
    // which needs every file that was added. ASSERT stops the case at a failed claim or finish,
    // since the later checks would mean nothing.
    testsupport::ScratchFolder bundle;
    PackFolder pack(bundle.path());
    ASSERT_TRUE(pack.claim()) << pack.error();
    pack.add("fonts/a.ttf", { 'a', 'b' });
    pack.add("Player.graphml", { 'c' });
    ASSERT_TRUE(pack.finish()) << pack.error();

    EXPECT_EQ(bundle.read("_packMac/fonts/a.ttf"), "ab");
    EXPECT_EQ(bundle.read("_packMac/Player.graphml"), "c");
    // Numbers are four bytes, low byte first. The registry opens with the file count, 2. Each
    // entry then holds a length and name with the folder dropped and the dot turned into an
    // underscore, a length and path, and three numbers, the middle one being the size in bytes.
    // The explicit lengths keep the embedded zero bytes: 4 + 5 + 4 + 11 = 24 for the first pair of
    // strings.
    const std::string expected = std::string("\x02\0\0\0", 4) +
        std::string("\x05\0\0\0"
                    "a_ttf"
                    "\x0B\0\0\0"
                    "fonts/a.ttf",
                    24) +
        std::string("\0\0\0\0"
                    "\x02\0\0\0"
                    "\0\0\0\0",
                    12) +
        std::string("\x0E\0\0\0"
                    "Player_graphml"
                    "\x0E\0\0\0"
                    "Player.graphml",
                    36) +
        std::string("\0\0\0\0"
                    "\x01\0\0\0"
                    "\0\0\0\0",
                    12);
    EXPECT_EQ(bundle.read("_packMac/zzzz_mapping.bin"), expected);
}

TEST(PackFolder, AFileWrittenTwiceFailsTheRun)
{
    testsupport::ScratchFolder bundle;
    PackFolder pack(bundle.path());
    ASSERT_TRUE(pack.claim()) << pack.error();
    pack.add("text.EN.bin", { '1' });
    pack.add("text.EN.bin", { '2' });
    // The second add() returns nothing to check; the clash shows up here, and the first bytes stay
    // on disk.
    EXPECT_FALSE(pack.finish());
    EXPECT_NE(pack.error().find("text.EN.bin: written by two sample families"), std::string::npos) << pack.error();
    EXPECT_EQ(bundle.read("_packMac/text.EN.bin"), "1");
    EXPECT_EQ(bundle.read("_packMac/zzzz_mapping.bin"), "") << "no registry after a failure";
}

TEST(PackFolder, ACopyTakesItsSourceWholeAndAMissingSourceFailsTheRun)
{
    testsupport::ScratchFolder bundle, outside;
    // Without the length 6 the string would end at its leading zero byte and be empty.
    outside.write("face.ttf", std::string("\0\1font", 6));
    PackFolder pack(bundle.path());
    ASSERT_TRUE(pack.claim()) << pack.error();
    pack.copy("face.ttf", outside.file("face.ttf"));
    // The copy is on disk before finish() is called.
    EXPECT_EQ(bundle.read("_packMac/face.ttf"), std::string("\0\1font", 6));
    pack.copy("gone.ttf", outside.file("gone.ttf"));
    EXPECT_FALSE(pack.finish());
    EXPECT_NE(pack.error().find("gone.ttf: cannot be read"), std::string::npos) << pack.error();
}

TEST(PackFolder, FilesBesideThePackAreReplacedOnlyWhenTheGeneratorWroteThem)
{
    testsupport::ScratchFolder bundle;
    // The second round makes a new PackFolder over the first round's output, so ownership has to
    // be recognised from what is on disk.
    for (const char* run : { "1", "2" }) {
        PackFolder pack(bundle.path());
        ASSERT_TRUE(pack.claim()) << pack.error();
        // The cast is needed because braces refuse a narrowing conversion from char.
        pack.addBesidePack("oconf.bar", { static_cast<uint8_t>(run[0]) });
        ASSERT_TRUE(pack.finish()) << pack.error();
        EXPECT_EQ(bundle.read("oconf.bar"), run);
    }
    // A registry without entries is still written, as a bare count of zero.
    EXPECT_EQ(bundle.read("_packMac/zzzz_mapping.bin"), std::string("\0\0\0\0", 4)) << "not registered";

    testsupport::ScratchFolder other;
    other.write("oconf.bar", "mine");
    PackFolder pack(other.path());
    // The foreign file beside the pack does not stop the claim; it counts only once a file of that
    // name is added.
    ASSERT_TRUE(pack.claim()) << pack.error();
    pack.addBesidePack("oconf.bar", { 'x' });
    pack.addBesidePack("../escape", { 'x' });
    EXPECT_FALSE(pack.finish());
    // The first failure's message must still be there after the second refused call.
    EXPECT_NE(pack.error().find("oconf.bar: exists, and packgen did not write it"), std::string::npos) << pack.error();
    EXPECT_EQ(other.read("oconf.bar"), "mine");
}

} // namespace
