#pragma once

namespace swfplayer {

// Strong reference to a ref_counted object (or null).
template <class T>
class smart_ptr
{
public:
    smart_ptr() = default;
    smart_ptr(T* ptr) : m_ptr(ptr) { add_ref(m_ptr); }
    smart_ptr(const smart_ptr& other) : smart_ptr(other.m_ptr) { }
    template <class U>
    smart_ptr(const smart_ptr<U>& other) : smart_ptr(other.get_ptr())
    {
    }
    smart_ptr(smart_ptr&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    ~smart_ptr() { drop_ref(m_ptr); }

    smart_ptr& operator=(const smart_ptr& other)
    {
        set_ref(other.m_ptr);
        return *this;
    }
    smart_ptr& operator=(T* ptr)
    {
        set_ref(ptr);
        return *this;
    }
    smart_ptr& operator=(smart_ptr&& other) noexcept
    {
        T* old = m_ptr;
        m_ptr = other.m_ptr;
        other.m_ptr = nullptr;
        drop_ref(old);
        return *this;
    }

    // The new target is referenced before the old one is dropped: dropping
    // may delete an object that held the only other reference to the new
    // target (as in walking a list with `node = node->next`).
    void set_ref(T* ptr)
    {
        if (ptr == m_ptr)
            return;
        add_ref(ptr);
        T* old = m_ptr;
        m_ptr = ptr;
        drop_ref(old);
    }

    T* get_ptr() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    friend bool operator==(const smart_ptr& a, const smart_ptr& b) { return a.m_ptr == b.m_ptr; }
    friend bool operator!=(const smart_ptr& a, const smart_ptr& b) { return a.m_ptr != b.m_ptr; }
    friend bool operator==(const smart_ptr& a, const T* b) { return a.m_ptr == b; }
    friend bool operator!=(const smart_ptr& a, const T* b) { return a.m_ptr != b; }

private:
    static void add_ref(T* ptr)
    {
        if (ptr)
            ptr->add_ref();
    }
    static void drop_ref(T* ptr)
    {
        if (ptr)
            ptr->drop_ref();
    }

    T* m_ptr = nullptr;
};

} // namespace swfplayer
