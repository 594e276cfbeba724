#pragma once
// The engine's ordered map: a red-black tree keyed by operator<, with nodes in
// engine memory. Look-ups, insertions and removals are O(log n).

#include "core/allocator.h"

namespace engine {
namespace core {

template <class KeyType, class ValueType>
class map
{
public:
    class Node
    {
    public:
        Node(const KeyType& key, const ValueType& value) : m_key(key), m_value(value) { }
        const KeyType& getKey() const { return m_key; }
        ValueType& getValue() { return m_value; }
        const ValueType& getValue() const { return m_value; }
        void setValue(const ValueType& value) { m_value = value; }

    private:
        friend class map;
        Node* m_child[2] = { nullptr, nullptr }; // left, right
        Node* m_parent = nullptr;
        bool m_red = true;
        KeyType m_key;
        ValueType m_value;
    };

    // Visits the nodes in key order.
    class Iterator
    {
    public:
        bool atEnd() const { return m_node == nullptr; }
        Node* getNode() const { return m_node; }
        Node* operator->() const { return m_node; }
        Node& operator*() const { return *m_node; }

        Iterator& operator++()
        {
            if (m_node->m_child[1]) {
                m_node = leftmost(m_node->m_child[1]);
            } else {
                const Node* from = m_node;
                m_node = m_node->m_parent;
                while (m_node && from == m_node->m_child[1]) {
                    from = m_node;
                    m_node = m_node->m_parent;
                }
            }
            return *this;
        }

    private:
        friend class map;
        explicit Iterator(Node* node) : m_node(node) { }
        Node* m_node;
    };

    map() = default;
    map(const map&) = delete;
    map& operator=(const map&) = delete;
    ~map() { clear(); }

    // Adds the pair; false (and nothing changed) when the key is present.
    bool insert(const KeyType& key, const ValueType& value)
    {
        Node* parent = nullptr;
        Node** slot = &m_root;
        while (*slot) {
            parent = *slot;
            if (key < parent->m_key)
                slot = &parent->m_child[0];
            else if (parent->m_key < key)
                slot = &parent->m_child[1];
            else
                return false;
        }
        Node* node = m_allocator.allocate(1);
        m_allocator.construct(node, key, value);
        node->m_parent = parent;
        *slot = node;
        ++m_size;
        rebalanceAfterInsert(node);
        return true;
    }

    // Adds the pair or replaces the value of the present key.
    void set(const KeyType& key, const ValueType& value)
    {
        if (Node* node = find(key))
            node->m_value = value;
        else
            insert(key, value);
    }

    // The value of the key, inserted default-constructed when absent.
    ValueType& operator[](const KeyType& key)
    {
        if (Node* node = find(key))
            return node->m_value;
        insert(key, ValueType());
        return find(key)->m_value;
    }

    Node* find(const KeyType& key) const
    {
        Node* node = m_root;
        while (node) {
            if (key < node->m_key)
                node = node->m_child[0];
            else if (node->m_key < key)
                node = node->m_child[1];
            else
                return node;
        }
        return nullptr;
    }

    // Removes the key; false when it is not present.
    bool remove(const KeyType& key)
    {
        Node* node = find(key);
        if (!node)
            return false;
        unlink(node);
        destroyNode(node);
        --m_size;
        return true;
    }

    void clear()
    {
        destroySubtree(m_root);
        m_root = nullptr;
        m_size = 0;
    }

    u32 size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Iterator getIterator() const { return Iterator(m_root ? leftmost(m_root) : nullptr); }

private:
    static Node* leftmost(Node* node)
    {
        while (node->m_child[0])
            node = node->m_child[0];
        return node;
    }

    static bool isRed(const Node* node) { return node && node->m_red; }

    static int sideOf(const Node* node, const Node* parent) { return node == parent->m_child[0] ? 0 : 1; }

    // Puts replacement where node hangs from its parent (or the root).
    void replaceInParent(Node* node, Node* replacement)
    {
        Node* parent = node->m_parent;
        (parent ? parent->m_child[sideOf(node, parent)] : m_root) = replacement;
        if (replacement)
            replacement->m_parent = parent;
    }

    // Rotates node down towards side; its child on the other side comes up.
    void rotate(Node* node, int side)
    {
        Node* up = node->m_child[1 - side];
        node->m_child[1 - side] = up->m_child[side];
        if (up->m_child[side])
            up->m_child[side]->m_parent = node;
        replaceInParent(node, up);
        up->m_child[side] = node;
        node->m_parent = up;
    }

    void rebalanceAfterInsert(Node* node)
    {
        while (isRed(node->m_parent)) {
            Node* parent = node->m_parent;
            Node* grandparent = parent->m_parent; // exists: the root is black
            const int side = sideOf(parent, grandparent);
            Node* uncle = grandparent->m_child[1 - side];
            if (isRed(uncle)) {
                parent->m_red = false;
                uncle->m_red = false;
                grandparent->m_red = true;
                node = grandparent;
                continue;
            }
            if (node == parent->m_child[1 - side]) {
                node = parent;
                rotate(node, side);
                parent = node->m_parent;
            }
            parent->m_red = false;
            grandparent->m_red = true;
            rotate(grandparent, 1 - side);
        }
        m_root->m_red = false;
    }

    // Takes node out of the tree and restores the red-black rules.
    void unlink(Node* node)
    {
        bool removedBlack = !node->m_red;
        Node* hole; // the subtree that moved into the removed position
        Node* holeParent;
        if (!node->m_child[0] || !node->m_child[1]) {
            hole = node->m_child[0] ? node->m_child[0] : node->m_child[1];
            holeParent = node->m_parent;
            replaceInParent(node, hole);
        } else {
            Node* successor = leftmost(node->m_child[1]);
            removedBlack = !successor->m_red;
            hole = successor->m_child[1];
            if (successor->m_parent == node) {
                holeParent = successor;
            } else {
                holeParent = successor->m_parent;
                replaceInParent(successor, hole);
                successor->m_child[1] = node->m_child[1];
                successor->m_child[1]->m_parent = successor;
            }
            replaceInParent(node, successor);
            successor->m_child[0] = node->m_child[0];
            successor->m_child[0]->m_parent = successor;
            successor->m_red = node->m_red;
        }
        if (removedBlack)
            rebalanceAfterRemove(hole, holeParent);
    }

    // hole's side is one black node short.
    void rebalanceAfterRemove(Node* hole, Node* parent)
    {
        while (hole != m_root && !isRed(hole)) {
            // The sibling exists: its side is at least one black node high.
            const int side = hole == parent->m_child[0] ? 0 : 1;
            Node* sibling = parent->m_child[1 - side];
            if (sibling->m_red) {
                sibling->m_red = false;
                parent->m_red = true;
                rotate(parent, side);
                sibling = parent->m_child[1 - side];
            }
            if (!isRed(sibling->m_child[0]) && !isRed(sibling->m_child[1])) {
                sibling->m_red = true;
                hole = parent;
                parent = hole->m_parent;
                continue;
            }
            if (!isRed(sibling->m_child[1 - side])) {
                sibling->m_child[side]->m_red = false;
                sibling->m_red = true;
                rotate(sibling, 1 - side);
                sibling = parent->m_child[1 - side];
            }
            sibling->m_red = parent->m_red;
            parent->m_red = false;
            sibling->m_child[1 - side]->m_red = false;
            rotate(parent, side);
            hole = m_root;
        }
        if (hole)
            hole->m_red = false;
    }

    void destroyNode(Node* node)
    {
        m_allocator.destruct(node);
        m_allocator.deallocate(node);
    }

    void destroySubtree(Node* node)
    {
        // Walks down the left spine and recurses only to the right, so the
        // depth stays within the tree's O(log n) height.
        while (node) {
            destroySubtree(node->m_child[1]);
            Node* left = node->m_child[0];
            destroyNode(node);
            node = left;
        }
    }

    Node* m_root = nullptr;
    u32 m_size = 0;
    allocator<Node> m_allocator;
};

} // namespace core
} // namespace engine
