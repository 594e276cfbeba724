// Feeds arbitrary bytes through the action-block reader and its constant
// pools: the bytes are read as blocks one after another (as a movie's
// DoAction tags follow each other), every ConstantPool record of a block is
// processed (twice, and once more on a copy), and every pool string goes
// through the variable-path splitter and the number parser.

#include "../tests/support/MemoryFile.h"

#include "swfplayer/action_buffer.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_value.h"
#include "swfplayer/swfplayer_stream.h"

#include <cstddef>
#include <cstdint>

using namespace swfplayer;

namespace {

enum
{
    MAX_BLOCKS = 16
};

void use_pool_strings(const action_buffer& block)
{
    const array<tu_string>& pool = block.get_dictionary();
    for (int i = 0; i < pool.size(); ++i) {
        tu_string path;
        tu_string var;
        as_environment::parse_path(pool[i], &path, &var);
        double number;
        string_to_number(&number, pool[i].c_str());
    }
}

// Walks the block's records as the interpreter does and processes each pool.
void process_pools(action_buffer& block)
{
    const unsigned char* bytes = block.get_bytes();
    const int length = block.get_length();
    int pc = 0;
    while (pc < length && bytes[pc] != action_buffer::ACTION_END) {
        int next = pc + 1;
        if (bytes[pc] >= action_buffer::FIRST_ACTION_WITH_DATA)
            next = pc + 3 + (pc + 2 < length ? bytes[pc + 1] | (bytes[pc + 2] << 8) : 0);
        if (bytes[pc] == action_buffer::ACTION_CONSTANT_POOL) {
            block.process_decl_dict(pc, next);
            use_pool_strings(block);
        }
        pc = next;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testsupport::MemoryFile file(data, size);
    stream in(file.file());
    for (int i = 0; i < MAX_BLOCKS && in.get_position() < int(size); ++i) {
        action_buffer block;
        block.read(&in);
        process_pools(block);
        process_pools(block);
        action_buffer copy = block;
        process_pools(copy);
    }
    return 0;
}
