#pragma once

#include "base/hook_allocated.h"

namespace swfplayer {

class weak_proxy;

// Base of every shared player object. An object starts with no reference and
// deletes itself when the last strong reference is dropped. Counts are plain
// integers: the player runs on one thread.
class ref_counted : public hook_allocated
{
public:
    ref_counted() = default;
    ref_counted(const ref_counted&) = delete;
    ref_counted& operator=(const ref_counted&) = delete;
    virtual ~ref_counted();

    void add_ref() const { ++m_ref_count; }
    void drop_ref() const;
    int get_ref_count() const { return m_ref_count; }

    // The proxy that weak pointers to this object share, made on first request.
    weak_proxy* get_weak_proxy() const;

private:
    void destroy() const;

    mutable int m_ref_count = 0;
    mutable weak_proxy* m_weak_proxy = nullptr;
};

} // namespace swfplayer
