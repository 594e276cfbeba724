#pragma once
// Shared pieces of the interpreter tests: blocks assembled and read as a
// movie stores them, run in the environment of a stand-in clip; the stack
// described as text; and movies served by the player's file opener for the
// tests that need real clips.

#include "support/swfplayer/AsCoreTestSupport.h"
#include "packkit/ActionAssembler.h"
#include "support/swfplayer/PlayerTestSupport.h"
#include "swfplayer/action_buffer.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/swfplayer_stream.h"

#include <cstdio>
#include <string>
#include <vector>

namespace interp {

using A = packkit::ActionAssembler;

// "3", "'text'", "true", "undefined", "null", "[function]" or "[object]".
inline std::string describe(const swfplayer::as_value& value)
{
    if (value.is_string())
        return "'" + std::string(value.to_string()) + "'";
    if (value.is_function())
        return "[function]";
    if (value.to_object())
        return "[object]";
    return value.to_string();
}

class InterpTest : public swfplayertest::PlayerFixture
{
protected:
    // The built-in method maps exist, as the host makes them before any movie runs.
    InterpTest() : m_clip(new ascore::TestClip(player(), nullptr, 16385)) { swfplayer::standard_method_map_init(); }
    ~InterpTest() override { swfplayer::clear_standard_method_map(); }

    // The clip's environment, targeting the clip.
    swfplayer::as_environment* env() { return m_clip->get_environment(); }

    // The block as a DoAction tag would hold it.
    static swfplayer::action_buffer block_of(const A& code)
    {
        testsupport::MemoryFile file(code.bytes());
        swfplayer::stream in(file.file());
        swfplayer::action_buffer block;
        block.read(&in);
        return block;
    }
    // Runs the whole block once in where (the clip's environment by default).
    void run(const A& code, swfplayer::as_environment* where = nullptr)
    {
        block_of(code).execute(where ? where : env());
    }
    static std::vector<std::string> stack_of(swfplayer::as_environment* where)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < where->get_stack_size(); ++i)
            texts.push_back(describe(where->bottom(i)));
        return texts;
    }
    // Runs the block on an empty stack and answers the stack it leaves.
    std::vector<std::string> stack_after(const A& code)
    {
        env()->set_stack_size(0);
        run(code);
        return stack_of(env());
    }
    // The clip's member as text ("undefined" when it has none).
    std::string member(swfplayer::as_object* object, const char* name)
    {
        swfplayer::as_value value;
        object->get_member(name, &value);
        return describe(value);
    }
    static bool logged(const std::string& text) { return ascore::LogRecorder::contains(text); }
    static std::string log_text()
    {
        std::string text;
        for (const std::string& line : ascore::LogRecorder::lines())
            text += line;
        return text;
    }

    swfplayer::smart_ptr<ascore::TestClip> m_clip;
};

} // namespace interp
