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

    // The count last: the padding after it takes a derived class's first
    // int (the script object's garbage stamp), so both share a cache line
    // with the virtual table pointer.
    mutable weak_proxy* m_weak_proxy = nullptr;
    mutable int m_ref_count = 0;
};

} // namespace swfplayer
