#pragma once
// A stand-in for the action interpreter: installed as the action blocks'
// runner, it records every run and carries out the few actions the core's
// tests need (ConstantPool, Push of every type, Pop, GetVariable,
// StoreRegister, Return, End), skipping any other record.

#include "base/array.h"
#include "swfplayer/with_stack_entry.h"

#include <vector>

namespace swfplayer {
class action_buffer;
class as_environment;
class as_value;
} // namespace swfplayer

namespace testsupport {

class RecordingActionRunner
{
public:
    struct Run
    {
        swfplayer::as_environment* env;
        int start_pc;
        int exec_bytes;
        bool is_function2;
        int with_stack_size;
        int stack_height;
    };

    // Installs itself as the runner; the destructor uninstalls it.
    RecordingActionRunner();
    ~RecordingActionRunner();
    RecordingActionRunner(const RecordingActionRunner&) = delete;
    RecordingActionRunner& operator=(const RecordingActionRunner&) = delete;

    const std::vector<Run>& runs() const { return m_runs; }

private:
    static void run(swfplayer::action_buffer& code, swfplayer::as_environment* env, int start_pc, int exec_bytes,
                    swfplayer::as_value* retval, const swfplayer::array<swfplayer::with_stack_entry>& with_stack,
                    bool is_function2);

    std::vector<Run> m_runs;
};

} // namespace testsupport
