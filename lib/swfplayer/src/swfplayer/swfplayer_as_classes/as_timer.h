#pragma once
// The interval timer behind setInterval and clearInterval. A timer stays in
// the root's listener list from setInterval until clearInterval. By default
// it never calls its function (menus may hold dormant timers); a player that
// lets timers fire (player::set_interval_timers_fire) has it call the
// function once per elapsed interval, at most MAX_CALLS_PER_ADVANCE times in
// one advance (a longer backlog is dropped).

#include "base/array.h"
#include "swfplayer/as_object.h"

namespace swfplayer {

struct fn_call;

class as_timer : public as_object
{
public:
    static const int MAX_CALLS_PER_ADVANCE = 10;

    // this_value is the object whose method the function is, else undefined.
    as_timer(player* owner, const as_value& function, const as_value& this_value, double interval_ms,
             array<as_value> args);

    bool is(int class_code) const override { return class_code == AS_TIMER || as_object::is(class_code); }
    void advance(float seconds) override;
    void trace_refs(const reference_cut& cut, array<as_object*>* pending) override;

    float get_interval() const { return m_interval; }
    // Joins the root's listener list.
    void start();
    // Leaves the root's listener list; the timer calls nothing more.
    void clear();

private:
    void call();

    float m_interval;
    as_value m_function;
    as_value m_this;
    array<as_value> m_args;
    double m_elapsed = 0;
    bool m_cleared = false;
};

// setInterval(object, methodName, interval, args...) answers a timer, or null
// when fewer than three arguments are given or no function is found; a
// player whose timers fire also takes setInterval(function, interval, args...).
void as_global_setinterval(const fn_call& fn);
// clearInterval(timer); anything else changes nothing.
void as_global_clearinterval(const fn_call& fn);

} // namespace swfplayer
