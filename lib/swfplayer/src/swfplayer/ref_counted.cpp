#include "swfplayer/ref_counted.h"

#include "swfplayer/weak_proxy.h"

#include <cassert>
#include <vector>

namespace swfplayer {

namespace {

// Deleting an object drops what it holds, which can delete more objects in
// turn: freeing a long chain (a script's linked list) would recurse once per
// link and overflow the stack. Past a small depth, objects whose count
// reaches zero wait in a list that the outermost deletion empties.
constexpr int kMaxNestedDeletes = 32;
thread_local int t_delete_depth = 0;
thread_local std::vector<const ref_counted*> t_deferred;

} // namespace

ref_counted::~ref_counted()
{
    if (m_weak_proxy) {
        m_weak_proxy->notify_object_died();
        m_weak_proxy->drop_ref();
    }
}

void ref_counted::drop_ref() const
{
    // A drop without a matching add would delete the object a second time
    // later; refuse it rather than let the count go negative.
    assert(m_ref_count > 0 && "drop_ref without a reference");
    if (m_ref_count <= 0)
        return;
    if (--m_ref_count == 0)
        destroy();
}

void ref_counted::destroy() const
{
    if (t_delete_depth >= kMaxNestedDeletes) {
        // Weak pointers see it gone now, as they would after a plain delete.
        if (m_weak_proxy)
            m_weak_proxy->notify_object_died();
        t_deferred.push_back(this);
        return;
    }
    ++t_delete_depth;
    delete this;
    if (t_delete_depth == 1) {
        while (!t_deferred.empty()) {
            const ref_counted* next = t_deferred.back();
            t_deferred.pop_back();
            delete next;
        }
    }
    --t_delete_depth;
}

weak_proxy* ref_counted::get_weak_proxy() const
{
    if (!m_weak_proxy) {
        m_weak_proxy = new (swf::MEMHINT_NONE) weak_proxy;
        m_weak_proxy->add_ref();
    }
    return m_weak_proxy;
}

} // namespace swfplayer
