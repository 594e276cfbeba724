#pragma once
// Shared pieces of the ActionScript core tests: a player per test, the log as
// a list, and a stand-in movie clip with an environment and named children.

#include "swfplayer/as_environment.h"
#include "swfplayer/as_object.h"
#include "swfplayer/character.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/smart_ptr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ascore {

// Collects the player's log while it lives.
class LogRecorder
{
public:
    LogRecorder()
    {
        lines().clear();
        swfplayer::register_log_callback(record);
    }
    ~LogRecorder() { swfplayer::register_log_callback(nullptr); }

    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> s_lines;
        return s_lines;
    }
    static bool contains(const std::string& text)
    {
        for (const std::string& line : lines()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    static void record(bool is_error, const char* text)
    {
        lines().push_back((is_error ? "E:" : "M:") + std::string(text));
    }
};

// A clip with its own environment (targeting itself), named children and the
// standard parent names, as movie clips answer them.
class TestClip : public swfplayer::character
{
public:
    TestClip(swfplayer::player* owner, TestClip* parent, uint16_t depth) : character(owner, parent, -1), m_env(owner)
    {
        set_depth(depth);
        m_env.set_target(this);
    }

    TestClip* add_child(const char* name, uint16_t depth = 16385)
    {
        TestClip* child = new TestClip(get_player(), this, depth);
        child->set_name(name);
        set_member(name, swfplayer::as_value(child));
        return child;
    }

    bool get_member(const swfplayer::tu_stringi& name, swfplayer::as_value* result) override
    {
        if (name == "_parent" || name == "..") {
            result->set_as_object(get_parent());
            return get_parent() != nullptr;
        }
        return character::get_member(name, result);
    }
    swfplayer::as_environment* get_environment() override { return &m_env; }
    void trace_refs(const swfplayer::reference_cut& cut, swfplayer::array<swfplayer::as_object*>* pending) override
    {
        character::trace_refs(cut, pending);
        m_env.trace_refs(cut, pending);
    }

private:
    swfplayer::as_environment m_env;
};

// Counts its live instances, so a test sees what the garbage pass freed.
class CountedObject : public swfplayer::as_object
{
public:
    explicit CountedObject(swfplayer::player* owner) : as_object(owner) { ++live(); }
    ~CountedObject() override { --live(); }
    static int& live()
    {
        static int s_live = 0;
        return s_live;
    }
};

// A fresh player on a context, and the log.
class PlayerTest : public ::testing::Test
{
protected:
    PlayerTest() : m_context(new swfplayer::player_context), m_player(new swfplayer::player(m_context.get_ptr())) { }

    swfplayer::player* player() { return m_player.get_ptr(); }
    swfplayer::as_object* global() { return m_player->get_global(); }
    swfplayer::as_object* make_object() { return new swfplayer::as_object(player()); }

    LogRecorder m_log;
    swfplayer::smart_ptr<swfplayer::player_context> m_context;
    swfplayer::smart_ptr<swfplayer::player> m_player;
};

} // namespace ascore
