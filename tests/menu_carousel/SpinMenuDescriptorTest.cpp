// The carousel descriptor: nine fields read back as written, and hostile
// files (cut short, lying lengths, unusable slot counts and formats)
// accepted or refused with one logged error.

#include "Game/Menus/SpinMenuDescriptor.h"
#include "CarouselFixture.h"
#include "packkit/CarouselDescriptorWriter.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using packkit::ByteWriter;
using packkit::CarouselDescriptorWriter;

// Writes descriptor bytes to a scratch file, lets SpinMenuDescriptor parse them and checks both
// the verdict and the number of errors logged. Good files come from CarouselDescriptorWriter, and
// bad ones are made by cutting its output or changing a field. loggedErrors() returns the count
// since its last call, so each check calls it once beforehand to start from zero.
class SpinMenuDescriptorTest : public carouseltest::CarouselTest
{
protected:
    SpinMenuDescriptor read(const std::vector<uint8_t>& bytes)
    {
        // The string is built from a range, so zero bytes inside the descriptor do not end it
        // early.
        folder.write("carousel.array", std::string(bytes.begin(), bytes.end()));
        return SpinMenuDescriptor("carousel.array");
    }
};

TEST_F(SpinMenuDescriptorTest, AWrittenDescriptorReadsBackFieldByField)
{
    CarouselDescriptorWriter file;
    file.cameraFile = "cam.bdae";
    file.animationFile = "anim.bdae";
    file.modelFile = "model.bdae";
    file.slotFormat = "slot_%02d";
    file.slotCount = 9;
    file.left = 10, file.right = 470, file.top = 20, file.bottom = 300;
    loggedErrors();
    const SpinMenuDescriptor d = read(file.build().bytes());
    ASSERT_TRUE(d.IsValid());
    EXPECT_STREQ("cam.bdae", d.m_cameraFile.get());
    EXPECT_STREQ("anim.bdae", d.m_animationFile.get());
    EXPECT_STREQ("model.bdae", d.m_modelFile.get());
    EXPECT_STREQ("slot_%02d", d.m_slotNameFormat.get());
    EXPECT_EQ(9, d.m_slotCount);
    EXPECT_EQ(10, d.m_touchLeft);
    EXPECT_EQ(470, d.m_touchRight);
    EXPECT_EQ(20, d.m_touchTop);
    EXPECT_EQ(300, d.m_touchBottom);
    char name[SpinMenuDescriptor::SLOT_NAME_CAPACITY];
    // The format is applied to the slot number: %02d turns 7 into "07".
    ASSERT_TRUE(d.SlotName(7, name, sizeof name));
    EXPECT_STREQ("slot_07", name);
    EXPECT_EQ(0, loggedErrors());
}

TEST_F(SpinMenuDescriptorTest, ACutFileIsRefusedAtEveryField)
{
    const ByteWriter whole = CarouselDescriptorWriter().build();
    // Every field end is a place where the next field is missing entirely. The last end is the
    // complete, valid file and is dropped; an empty file and one short by a single byte are added.
    std::vector<size_t> cuts = whole.fieldEnds();
    cuts.pop_back(); // the whole file
    cuts.push_back(0);
    cuts.push_back(whole.size() - 1);
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        loggedErrors();
        const std::vector<uint8_t> bytes(whole.bytes().begin(), whole.bytes().begin() + long(cut));
        EXPECT_FALSE(read(bytes).IsValid());
        // Exactly one error means that reading stops at the first missing field and does not
        // report the ones after it.
        EXPECT_EQ(1, loggedErrors());
    }
}

TEST_F(SpinMenuDescriptorTest, HostileFieldsAreAcceptedOrRefusedWithOneError)
{
    auto withFormat = [](const char* format) {
        CarouselDescriptorWriter file;
        file.slotFormat = format;
        return file.build().bytes();
    };
    auto withSlots = [](int32_t slots) {
        CarouselDescriptorWriter file;
        file.slotCount = slots;
        return file.build().bytes();
    };
    // Declares a length for the first string but supplies only 16 bytes, so neither -1 nor INT_MAX
    // matches what is there.
    auto withLength = [](int32_t length) {
        ByteWriter w(ByteWriter::BIG);
        w.int32(length).raw(std::string(16, 'a'));
        return w.bytes();
    };
    // A slot format must hold exactly one conversion that takes a plain int, since the slot number
    // is printed through it. %s would treat that number as a pointer, %n would write through it,
    // and %*d and %d%d would want a second argument. A literal %% takes none and is allowed. Slot
    // counts of zero, below zero or 16777216 are refused, while 6 passes here.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
    } cases[] = {
        { "negative length", withLength(-1), false },
        { "huge length", withLength(INT_MAX), false },
        { "0 slots", withSlots(0), false },
        { "6 slots (a carousel that is not an item carousel may have them)", withSlots(6), true },
        { "2^31 slots", withSlots(INT_MIN), false },
        { "huge slot count", withSlots(1 << 24), false },
        { "%s", withFormat("slot_%s"), false },
        { "%d%d", withFormat("slot_%d%d"), false },
        { "%n", withFormat("slot_%n"), false },
        { "%*d", withFormat("slot_%*d"), false },
        { "%ld", withFormat("slot_%ld"), false },
        { "no conversion", withFormat("slot"), false },
        { "trailing %", withFormat("slot_%d%"), false },
        { "%08x", withFormat("slot_%08x"), true },
        { "slot_%02d", withFormat("slot_%02d"), true },
        { "%% beside one %d", withFormat("100%%_%d"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loggedErrors();
        EXPECT_EQ(c.accepted, read(c.bytes).IsValid());
        EXPECT_EQ(c.accepted ? 0 : 1, loggedErrors());
    }
}

TEST_F(SpinMenuDescriptorTest, AMissingFileIsRefused)
{
    loggedErrors();
    // A file that does not exist is handled like a damaged one: an invalid object and a single
    // error.
    EXPECT_FALSE(SpinMenuDescriptor("none.array").IsValid());
    EXPECT_EQ(1, loggedErrors());
}

} // namespace
