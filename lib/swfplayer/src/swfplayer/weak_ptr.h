#pragma once

#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_proxy.h"

namespace swfplayer {

// Weak reference to a ref_counted object: never keeps it alive, and reads as
// null once it has died.
template <class T>
class weak_ptr
{
public:
    weak_ptr() = default;
    weak_ptr(T* ptr) { operator=(ptr); }
    weak_ptr(const smart_ptr<T>& ptr) { operator=(ptr.get_ptr()); }
    weak_ptr(const weak_ptr& other) { operator=(other.get_ptr()); }
    ~weak_ptr() { release_proxy(); }

    weak_ptr& operator=(const weak_ptr& other) { return operator=(other.get_ptr()); }
    weak_ptr& operator=(const smart_ptr<T>& ptr) { return operator=(ptr.get_ptr()); }
    weak_ptr& operator=(T* ptr)
    {
        if (!ptr) {
            release_proxy();
            return *this;
        }
        weak_proxy* proxy = ptr->get_weak_proxy();
        if (proxy != m_proxy) {
            proxy->add_ref();
            release_proxy();
            m_proxy = proxy;
        }
        m_ptr = ptr;
        return *this;
    }

    // Null when the target has died.
    T* get_ptr() const
    {
        if (m_proxy && !m_proxy->is_alive())
            release_proxy();
        return m_ptr;
    }
    T* operator->() const { return get_ptr(); }
    explicit operator bool() const { return get_ptr() != nullptr; }

    friend bool operator==(const weak_ptr& a, const T* b) { return a.get_ptr() == b; }
    friend bool operator!=(const weak_ptr& a, const T* b) { return a.get_ptr() != b; }

private:
    void release_proxy() const
    {
        if (m_proxy)
            m_proxy->drop_ref();
        m_proxy = nullptr;
        m_ptr = nullptr;
    }

    // Reads clear both once the target has died, hence mutable.
    mutable weak_proxy* m_proxy = nullptr;
    mutable T* m_ptr = nullptr;
};

} // namespace swfplayer
