#pragma once
// Shared pieces of the display tests: movies written with the timeline
// writer and instantiated as roots, blocks that report to a recorder which
// labelled block ran in which clip (and let a test act at that moment),
// and script functions that record the events they answer.

#include "support/swfplayer/SwfMovieTestSupport.h"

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

// A block that calls the global "record" with its label.
inline std::vector<uint8_t> label_block(const std::string& label)
{
    return packkit::ActionAssembler()
        .pushString(label)
        .pushInt(1)
        .pushString("record")
        .action(packkit::ActionAssembler::CALL_FUNCTION)
        .pop()
        .end()
        .bytes();
}

// Binds "record" in the player's _global: every labelled block that runs is
// recorded as "<clip>:<label>", and the hook, when set, runs after the record.
class LabelRunner
{
public:
    typedef std::function<void(swfplayer::character* target, const std::string& label)> hook;

    explicit LabelRunner(swfplayer::player* owner)
    {
        s_active = this;
        owner->get_global()->set_member("record", swfplayer::as_value(record));
    }
    ~LabelRunner() { s_active = nullptr; }

    std::vector<std::string> runs;
    hook on_run;

private:
    static void record(const swfplayer::fn_call& fn)
    {
        swfplayer::character* target = fn.env->get_target();
        const std::string label = fn.arg(0).to_string();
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
