// Action blocks: reading records, constant pools shared by copies, and the
// handler names of events.

#include "support/swfplayer/AsCoreTestSupport.h"

#include "packkit/ActionAssembler.h"
#include "support/MemoryFile.h"
#include "swfplayer/action_buffer.h"
#include "swfplayer/event_id.h"
#include "swfplayer/swfplayer_stream.h"

#include <vector>

using namespace swfplayer;
using ascore::LogRecorder;
using packkit::ActionAssembler;

namespace {

// Reads one block from bytes that start after skip filler bytes.
struct ReadBlock
{
    explicit ReadBlock(const std::vector<uint8_t>& bytes, int skip = 0)
        : file(with_filler(bytes, skip)), in(file.file())
    {
        // Reading starts behind the filler, which makes offsets in the stream differ from offsets
        // in the block. A mix-up of the two shows up in the tests that pass a skip.
        in.set_position(skip);
        block.read(&in);
    }
    static std::vector<uint8_t> with_filler(std::vector<uint8_t> bytes, int skip)
    {
        bytes.insert(bytes.begin(), skip, 0xEE);
        return bytes;
    }
    std::vector<uint8_t> bytes() const
    {
        // Copies the stored block, including its End byte, so that it can be compared with a plain
        // vector.
        return std::vector<uint8_t>(block.get_bytes(), block.get_bytes() + block.get_length());
    }

    // The order of these members matters: they are built as declared, and the stream is opened on
    // the handle that the memory file provides.
    testsupport::MemoryFile file;
    stream in;
    action_buffer block;
};

// Runs the block in a fresh environment without a player and returns what it left on the stack,
// bottom first, so the texts come in the order they were pushed.
std::vector<std::string> run_strings(action_buffer& block)
{
    as_environment env(nullptr);
    block.execute(&env);
    std::vector<std::string> texts;
    for (int i = 0; i < env.get_stack_size(); ++i)
        texts.push_back(env.bottom(i).to_string());
    return texts;
}

TEST(ActionBufferTest, ReadsRecordsUpToTheFirstEnd)
{
    LogRecorder log;
    ReadBlock only_end({ 0x00 }, 3);
    EXPECT_EQ(std::vector<uint8_t>{ 0x00 }, only_end.bytes());
    // The action offset counts from the start of the stream, so it equals the 3 filler bytes;
    // there is no pool to skip.
    EXPECT_EQ(3, only_end.block.get_action_offset());

    // The PUSH has no payload, but its code has the high bit set, so a two-byte length of 0
    // follows it. The pop behind End is there to show where reading stops.
    const ActionAssembler code = ActionAssembler().action(ActionAssembler::PUSH).pop().end().pop();
    ReadBlock read(code.bytes(), 2);
    EXPECT_EQ(std::vector<uint8_t>({ 0x96, 0, 0, 0x17, 0x00 }), read.bytes()) << "length 0 stores three bytes";
    // 2 filler bytes, 3 for the PUSH, 1 for the pop and 1 for End make 7.
    EXPECT_EQ(7, read.in.get_position()) << "the byte after End stays in the stream";
    EXPECT_TRUE(LogRecorder::lines().empty());
}

TEST(ActionBufferTest, ActionOffsetSkipsALeadingPool)
{
    const ActionAssembler code = ActionAssembler().constantPool({ "a" }).pushConstant(0).end();
    ReadBlock read(code.bytes(), 10);
    // 10 filler bytes, then the pool record: 3 bytes of code and length, 2 of string count and 2
    // for "a" with its zero.
    EXPECT_EQ(10 + 3 + 2 + 2, read.block.get_action_offset());
}

TEST(ActionBufferTest, TruncatedStreamEndsTheBlockAtTheLastWholeRecord)
{
    LogRecorder log;
    // The record 0x96 announces 5 bytes and only 2 follow, so it is dropped whole and the block is
    // closed with an End after the 0x17.
    ReadBlock cut({ 0x17, 0x96, 5, 0, 1, 2 });
    EXPECT_EQ(std::vector<uint8_t>({ 0x17, 0x00 }), cut.bytes());
    ReadBlock no_end({ 0x17, 0x17 });
    EXPECT_EQ(std::vector<uint8_t>({ 0x17, 0x17, 0x00 }), no_end.bytes());
    ReadBlock empty({});
    EXPECT_EQ(std::vector<uint8_t>{ 0x00 }, empty.bytes());
    // One message for each of the three blocks that ended without an End, the empty one included.
    EXPECT_EQ(3u, LogRecorder::lines().size());
}

TEST(ActionBufferTest, PoolIsProcessedOnceAndSharedWithCopies)
{
    LogRecorder log;
    ReadBlock read(ActionAssembler().constantPool({ "first", "second" }).pushConstant(1).pushConstant(0).end().bytes());
    EXPECT_EQ((std::vector<std::string>{ "second", "first" }), run_strings(read.block));
    // The address of an entry serves as a mark: if the second run had built the pool anew, the
    // entry would not be expected at the same place.
    const tu_string* entry = &read.block.get_dictionary()[0];
    EXPECT_EQ((std::vector<std::string>{ "second", "first" }), run_strings(read.block));
    EXPECT_EQ(entry, &read.block.get_dictionary()[0]) << "the second run reuses the pool";

    const action_buffer copy = read.block;
    EXPECT_TRUE(copy.shares_bytes_with(read.block));
    // The copy already knows that the pool at offset 0 was processed, so it can use the shared
    // entries without decoding the record itself.
    EXPECT_EQ(0, copy.get_decl_dict_processed_at());
    EXPECT_EQ(entry, &copy.get_dictionary()[0]);
    EXPECT_TRUE(LogRecorder::lines().empty());
}

TEST(ActionBufferTest, SecondPoolServesTheRestOfItsRun)
{
    ReadBlock read(ActionAssembler()
                       .constantPool({ "x" })
                       .pushConstant(0)
                       .constantPool({ "y", "z" })
                       .pushConstant(0)
                       .pushConstant(1)
                       .end()
                       .bytes());
    EXPECT_EQ((std::vector<std::string>{ "x", "y", "z" }), run_strings(read.block));
    // The first run ended with the pool of "y" and "z" in force. The repeat has to begin with "x"
    // again, so the first pool must be back in place by then.
    EXPECT_EQ((std::vector<std::string>{ "x", "y", "z" }), run_strings(read.block));
}

TEST(ActionBufferTest, PoolEdgeCases)
{
    LogRecorder log;
    ReadBlock empty_pool(ActionAssembler().constantPool({}).pushConstant(0).end().bytes());
    // A constant looked up outside the pool does not stop the run; the push still leaves a value,
    // which reads as "0", and the error is logged.
    EXPECT_EQ(std::vector<std::string>{ "0" }, run_strings(empty_pool.block));
    EXPECT_TRUE(LogRecorder::contains("E:error: dict_lookup(0) is out of bounds!\n"));
    EXPECT_EQ(0, empty_pool.block.get_dictionary().size());

    // Two strings declared, the second runs to the end of its record unterminated.
    ReadBlock unterminated(ActionAssembler()
                               .action(ActionAssembler::CONSTANT_POOL, { 3, 0, 'a', 'b', 0, 'c', 'd' })
                               .pushConstant(0)
                               .pushConstant(1)
                               .pushConstant(2)
                               .end()
                               .bytes());
    // The count bytes 3, 0 ask for three entries. "ab" ends with its zero, "cd" reaches the end of
    // the record without one, and nothing is left for the third, so the last two become
    // "<invalid>" and every index below the count stays usable.
    EXPECT_EQ((std::vector<std::string>{ "ab", "<invalid>", "<invalid>" }), run_strings(unterminated.block));
    EXPECT_TRUE(LogRecorder::contains("E:error: action buffer dict length exceeded\n"));

    // The count reads 65535, but 2 bytes follow it. The dictionary is sized by what the record
    // could hold at most, so a large count cannot cause a large allocation.
    ReadBlock hostile_count(
        ActionAssembler().action(ActionAssembler::CONSTANT_POOL, { 0xFF, 0xFF, 'a', 0 }).end().bytes());
    as_environment env(nullptr);
    hostile_count.block.execute(&env);
    ASSERT_EQ(2, hostile_count.block.get_dictionary().size()) << "no more strings than the record has bytes";
    EXPECT_STREQ("a", hostile_count.block.get_dictionary()[0].c_str());

    action_buffer block = empty_pool.block;
    // Called directly, without execute, to reach the check on the record's length.
    block.process_decl_dict(1, 3);
    EXPECT_TRUE(LogRecorder::contains("constant pool record too short"));
}

TEST(EventIdTest, NamesHandlersByCode)
{
    EXPECT_STREQ("onEnterFrame", event_id(event_id::ENTER_FRAME).get_function_name().c_str());
    EXPECT_STREQ("onRelease_Outside", event_id(event_id::RELEASE_OUTSIDE).get_function_name().c_str());
    EXPECT_STREQ("onLoadStart", event_id(event_id::LOAD_START).get_function_name().c_str());
    EXPECT_TRUE(event_id(event_id::INVALID).get_function_name().empty());
    // INVALID and EVENT_COUNT are no events of their own and get an empty name, not a read outside
    // the name table.
    EXPECT_TRUE(event_id(event_id::EVENT_COUNT).get_function_name().empty());
    // The names are kept in a table shared by the whole process. After clearing, the next request
    // has to build it again; the second clear leaves nothing behind for other tests. The == here
    // accepts "ONPRESS", whereas the checks above compare exact characters.
    clear_standard_fnames();
    EXPECT_TRUE(event_id(event_id::PRESS).get_function_name() == "ONPRESS");
    clear_standard_fnames();
}

} // namespace
