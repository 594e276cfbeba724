#pragma once

#include "base/hook_allocated.h"

#include <cassert>

namespace swfplayer {

// The record that weak pointers share with one ref_counted object. It outlives
// the object for as long as a weak pointer holds it, so a weak pointer can
// always ask whether its target still exists.
class weak_proxy : public hook_allocated
{
public:
    weak_proxy() = default;
    weak_proxy(const weak_proxy&) = delete;
    weak_proxy& operator=(const weak_proxy&) = delete;

    void add_ref() { ++m_ref_count; }

    // Frees the proxy when the last holder lets go.
    void drop_ref()
    {
        assert(m_ref_count > 0);
        if (--m_ref_count == 0)
            delete this;
    }

    bool is_alive() const { return m_alive; }
    void notify_object_died() { m_alive = false; }
    int get_ref_count() const { return m_ref_count; }

private:
    int m_ref_count = 0; // the object itself and every weak pointer
    bool m_alive = true;
};

} // namespace swfplayer
