#pragma once
// The engine's doubly linked list (the children of a scene node); nodes come
// from engine memory.

#include "core/allocator.h"

#include <cassert>

namespace engine {
namespace core {

template <class T>
class list
{
    struct Node
    {
        explicit Node(const T& value) : element(value) { }
        Node* next = nullptr;
        Node* prev = nullptr;
        T element;
    };

public:
    class ConstIterator;

    class Iterator
    {
    public:
        Iterator() = default;
        Iterator& operator++()
        {
            m_node = m_node->next;
            return *this;
        }
        Iterator& operator--()
        {
            m_node = m_node->prev;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_node == other.m_node; }
        bool operator!=(const Iterator& other) const { return m_node != other.m_node; }
        T& operator*() { return m_node->element; }
        T* operator->() { return &m_node->element; }

    private:
        explicit Iterator(Node* node) : m_node(node) { }
        Node* m_node = nullptr;
        friend class list;
        friend class ConstIterator;
    };

    class ConstIterator
    {
    public:
        ConstIterator() = default;
        ConstIterator(const Iterator& other) : m_node(other.m_node) { }
        ConstIterator& operator++()
        {
            m_node = m_node->next;
            return *this;
        }
        ConstIterator& operator--()
        {
            m_node = m_node->prev;
            return *this;
        }
        bool operator==(const ConstIterator& other) const { return m_node == other.m_node; }
        bool operator!=(const ConstIterator& other) const { return m_node != other.m_node; }
        const T& operator*() const { return m_node->element; }
        const T* operator->() const { return &m_node->element; }

    private:
        explicit ConstIterator(const Node* node) : m_node(node) { }
        const Node* m_node = nullptr;
        friend class list;
    };

    list() = default;
    list(const list& other) { *this = other; }
    ~list() { clear(); }

    list& operator=(const list& other)
    {
        if (this != &other) {
            clear();
            for (const Node* node = other.m_first; node; node = node->next)
                push_back(node->element);
        }
        return *this;
    }

    u32 getSize() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void clear()
    {
        while (m_first) {
            Node* next = m_first->next;
            destroyNode(m_first);
            m_first = next;
        }
        m_last = nullptr;
        m_size = 0;
    }

    void push_back(const T& element) { link(createNode(element), m_last, nullptr); }
    void push_front(const T& element) { link(createNode(element), nullptr, m_first); }

    // The end iterator is past the last element and cannot be stepped back.
    Iterator begin() { return Iterator(m_first); }
    ConstIterator begin() const { return ConstIterator(m_first); }
    Iterator end() { return Iterator(); }
    ConstIterator end() const { return ConstIterator(); }
    Iterator getLast() { return Iterator(m_last); }
    ConstIterator getLast() const { return ConstIterator(m_last); }

    void insert_after(const Iterator& where, const T& element)
    {
        link(createNode(element), where.m_node, where.m_node->next);
    }

    void insert_before(const Iterator& where, const T& element)
    {
        link(createNode(element), where.m_node->prev, where.m_node);
    }

    // Removes the element and returns the iterator to the one after it.
    Iterator erase(Iterator& where)
    {
        Node* node = where.m_node;
        assert(node);
        Iterator following(node->next);
        unlink(node);
        destroyNode(node);
        where = following;
        return following;
    }

    // Moves the element at `where` of `from` to the end of this list with
    // its node: nothing is freed or allocated. `where` moves on as erase's.
    void splice_back(list& from, Iterator& where)
    {
        Node* node = where.m_node;
        assert(node);
        where = Iterator(node->next);
        from.unlink(node);
        link(node, m_last, nullptr);
    }

private:
    Node* createNode(const T& element)
    {
        Node* node = m_allocator.allocate(1);
        m_allocator.construct(node, element);
        return node;
    }

    void destroyNode(Node* node)
    {
        m_allocator.destruct(node);
        m_allocator.deallocate(node);
    }

    // Takes node out of the list without freeing it.
    void unlink(Node* node)
    {
        (node->prev ? node->prev->next : m_first) = node->next;
        (node->next ? node->next->prev : m_last) = node->prev;
        --m_size;
    }

    // Puts node between prev and next (either may be null at an end).
    void link(Node* node, Node* prev, Node* next)
    {
        node->prev = prev;
        node->next = next;
        (prev ? prev->next : m_first) = node;
        (next ? next->prev : m_last) = node;
        ++m_size;
    }

    Node* m_first = nullptr;
    Node* m_last = nullptr;
    u32 m_size = 0;
    allocator<Node> m_allocator;
};

} // namespace core
} // namespace engine
