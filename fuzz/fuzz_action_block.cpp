// Feeds arbitrary bytes through the action-block reader, its constant pools
// and the interpreter: the bytes are read as blocks one after another (as a
// movie's DoAction tags follow each other), every ConstantPool record of a
// block is processed (twice, and once more on a copy), every pool string
// goes through the variable-path splitter and the number parser, and each
// block then runs in the input's player with an action limit: in its root
// movie and in a child clip, after which the root advances a frame (handlers
// the block set run then).

#include "../tests/support/MemoryFile.h"

#include "swfplayer/action_buffer.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_value.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_definition.h"
#include "swfplayer/swfplayer_stream.h"

#include <cstddef>
#include <cstdint>

using namespace swfplayer;

namespace {

enum
{
    MAX_BLOCKS = 16,
    // Enough for loops to spin a while, few enough that every input is quick.
    ACTION_LIMIT = 2000,
    CHILD_ID = 1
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

// A player whose root movie holds one empty clip named "clip". An input's
// blocks all run in it, one after another, as a movie's DoAction tags share
// their player: one player an input rather than one a block, and no input
// sees what another left behind.
class Stage
{
public:
    Stage() : m_owner(new player(nullptr))
    {
        m_owner->set_action_limit(ACTION_LIMIT);
        smart_ptr<movie_def_impl> movie = new movie_def_impl(m_owner.get_ptr(), 0, 0);
        movie->add_character(CHILD_ID, new sprite_definition(m_owner.get_ptr(), movie.get_ptr()));
        m_instance = movie->create_instance();
        m_child = m_instance->get_root_movie()->add_display_object(CHILD_ID, "clip", array<swf_event*>(), 1, true,
                                                                   nullptr, nullptr, nullptr, 0, 0);
    }

    // Runs the block in the root movie and in the clip, then advances the root
    // a frame (handlers the block set run then).
    void run(action_buffer& block)
    {
        block.execute(m_instance->get_root_movie()->get_environment());
        if (m_child)
            block.execute(m_child->get_environment());
        m_instance->advance(1.0f, false);
    }

private:
    smart_ptr<player> m_owner;
    smart_ptr<root> m_instance;
    smart_ptr<character> m_child;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Scripts find the built-in methods, as under the game's menus (which
    // fill them already where another target of the seed program runs them).
    if (get_builtin_count(BUILTIN_OBJECT_METHOD) == 0)
        standard_method_map_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testsupport::MemoryFile file(data, size);
    stream in(file.file());
    Stage stage;
    for (int i = 0; i < MAX_BLOCKS && in.get_position() < int(size); ++i) {
        action_buffer block;
        block.read(&in);
        process_pools(block);
        process_pools(block);
        action_buffer copy = block;
        process_pools(copy);
        stage.run(block);
    }
    return 0;
}
