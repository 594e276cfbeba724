#include "swfplayer/ref_counted.h"

#include "swfplayer/weak_proxy.h"

#include <cassert>

namespace swfplayer {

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
        delete this;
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
