#pragma once
// Shared pieces of the display tests: movies written with the timeline
// writer and instantiated as roots, an action runner that records which
// labelled block ran in which clip (and lets a test act at that moment),
// and script functions that record the events they answer.

#include "swf_movie/SwfMovieTestSupport.h"

#include "packkit/ActionAssembler.h"
#include "packkit/SwfTimeline.h"
#include "swfplayer/action_buffer.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_function.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_instance.h"

#include <functional>
#include <string>
#include <vector>

namespace swfdisplay {

// "root" for the unnamed root movie, else the name.
inline std::string name_of(swfplayer::character* ch)
{
    if (!ch)
        return "?";
    return ch->get_name().empty() ? "root" : ch->get_name().c_str();
}

// A block whose first action pushes its label, then End.
inline std::vector<uint8_t> label_block(const std::string& label)
{
    return packkit::ActionAssembler().pushString(label).end().bytes();
}

// Installed as the blocks' runner: every run is recorded as
// "<clip>:<label>", and the hook, when set, runs after the record.
class LabelRunner
{
public:
    typedef std::function<void(swfplayer::character* target, const std::string& label)> hook;

    LabelRunner()
    {
        s_active = this;
        swfplayer::action_buffer::set_runner(run);
    }
    ~LabelRunner()
    {
        swfplayer::action_buffer::set_runner(nullptr);
        s_active = nullptr;
    }

    std::vector<std::string> runs;
    hook on_run;

private:
    static void run(swfplayer::action_buffer& code, swfplayer::as_environment* env, int start_pc, int /*bytes*/,
                    swfplayer::as_value* /*result*/, const swfplayer::array<swfplayer::with_stack_entry>& /*with*/,
                    bool /*function2*/)
    {
        const unsigned char* bytes = code.get_bytes() + start_pc;
        std::string label;
        if (code.get_length() - start_pc > 4 && bytes[0] == 0x96 && bytes[3] == 0)
            label = reinterpret_cast<const char*>(bytes + 4);
        swfplayer::character* target = env->get_target();
        s_active->runs.push_back(name_of(target) + ":" + label);
        if (s_active->on_run)
            s_active->on_run(target, label);
    }

    static LabelRunner* s_active;
};

inline LabelRunner* LabelRunner::s_active = nullptr;

// A script function that records "<this>:<label>" each time it is called.
class RecordingFunction : public swfplayer::as_function
{
public:
    RecordingFunction(swfplayer::player* owner, std::vector<std::string>* log, const char* label)
        : as_function(owner), m_log(log), m_label(label)
    {
    }
    void operator()(const swfplayer::fn_call& fn) override
    {
        swfplayer::as_object* self = fn.this_object;
        const bool is_character = self && self->is(swfplayer::CHARACTER);
        m_log->push_back((is_character ? name_of(static_cast<swfplayer::character*>(self)) : std::string("?")) + ":" +
                         m_label);
    }

private:
    std::vector<std::string>* m_log;
    std::string m_label;
};

class DisplayTest : public swfmovie::MovieTest
{
protected:
    // A root over the movie written so far (frame 0's tags run).
    swfplayer::smart_ptr<swfplayer::root> instance(const packkit::SwfWriter& w, uint8_t version = 8)
    {
        m_movie = read(w.finish(version, false));
        return m_movie->create_instance();
    }
    static swfplayer::sprite_instance* clip_of(swfplayer::character* ch)
    {
        return ch && ch->is(swfplayer::SPRITE_INSTANCE) ? static_cast<swfplayer::sprite_instance*>(ch) : nullptr;
    }
    static swfplayer::sprite_instance* root_clip(swfplayer::root* r) { return clip_of(r->get_root_movie()); }
    static swfplayer::sprite_instance* child(swfplayer::sprite_instance* clip, const char* name)
    {
        return clip_of(clip->get_display_list().get_character_by_name(name));
    }
    // Records the events named on the object as "<this>:<handler name>".
    void record_events(swfplayer::as_object* object, std::initializer_list<const char*> handlers)
    {
        for (const char* handler : handlers)
            object->set_member(handler, swfplayer::as_value(new RecordingFunction(player(), &events, handler)));
    }

    // The depths of a clip's children, bottom to top.
    static std::vector<int> depths(swfplayer::sprite_instance* clip)
    {
        std::vector<int> result;
        for (int i = 0; i < clip->get_display_list().size(); ++i)
            result.push_back(clip->get_display_list().get_character(i)->get_depth());
        return result;
    }

    std::vector<std::string> events;
    swfplayer::smart_ptr<swfplayer::movie_def_impl> m_movie;
};

} // namespace swfdisplay
