#pragma once

#include "base/fixed_size_hash.h"
#include "base/hook_allocated.h"

#include <cassert>
#include <new>
#include <utility>

namespace swfplayer {

// Hash table kept in one block: entries live in a power-of-two array of slots
// (at least 8) and collision chains link slots of the same block, so there is
// no allocation per entry. A chain's head sits in its keys' natural slot
// (hash & mask); erasing a head that still has followers leaves a deleted
// marker (stored hash -1) that keeps the chain linked until a key of that slot
// reuses it. The table doubles when more than two thirds of it is used.
template <class K, class V, class F = fixed_size_hash<K>>
class hash : public hook_allocated
{
public:
    struct entry
    {
        int m_next_in_chain; // EMPTY, END_OF_CHAIN or the next slot of the chain
        int m_hash_value; // DELETED marks an erased head that still links its chain
        K first;
        V second;

        bool is_empty() const { return m_next_in_chain == EMPTY; }
        bool is_live() const { return !is_empty() && m_hash_value != DELETED; }
    };

    template <class Table, class Entry>
    class basic_iterator
    {
    public:
        basic_iterator(Table* owner, int index) : m_hash(owner), m_index(index) { skip_dead(); }
        Entry& operator*() const { return m_hash->slot(m_index); }
        Entry* operator->() const { return &m_hash->slot(m_index); }
        basic_iterator& operator++()
        {
            ++m_index;
            skip_dead();
            return *this;
        }
        bool operator==(const basic_iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const basic_iterator& other) const { return m_index != other.m_index; }

    private:
        void skip_dead()
        {
            while (m_index < m_hash->capacity() && !m_hash->slot(m_index).is_live())
                ++m_index;
        }
        Table* m_hash;
        int m_index;
    };
    using iterator = basic_iterator<hash, entry>;
    using const_iterator = basic_iterator<const hash, const entry>;

    hash() = default;
    hash(const hash& other) { *this = other; }
    hash(hash&& other) noexcept : m_table(other.m_table) { other.m_table = nullptr; }
    ~hash() { clear(); }

    hash& operator=(const hash& other)
    {
        if (this != &other) {
            clear();
            for (const entry& e : other)
                add(e.first, e.second);
        }
        return *this;
    }

    int size() const { return m_table ? m_table->m_entry_count : 0; }
    bool empty() const { return size() == 0; }
    // Slots in the table; 0 while no table exists.
    int capacity() const { return m_table ? m_table->m_size_mask + 1 : 0; }

    // Inserts a key the caller knows to be absent; a key added twice is stored
    // twice and the later entry is the one found.
    void add(const K& key, const V& value)
    {
        // Copied first: the arguments may live in this table, which make_room can rebuild.
        K new_key(key);
        V new_value(value);
        const int h = hash_of(new_key);
        make_room();
        insert(h, std::move(new_key), std::move(new_value));
    }

    // Overwrites the value of a present key, else adds it.
    void set(const K& key, const V& value)
    {
        const int index = find_index(key);
        if (index >= 0)
            slot(index).second = value;
        else
            add(key, value);
    }

    // Whether the key is present; copies its value into *value when given.
    bool get(const K& key, V* value) const
    {
        const int index = find_index(key);
        if (index < 0)
            return false;
        if (value && value != &slot(index).second)
            *value = slot(index).second;
        return true;
    }

    iterator find(const K& key)
    {
        const int index = find_index(key);
        return iterator(this, index < 0 ? capacity() : index);
    }
    const_iterator find(const K& key) const
    {
        const int index = find_index(key);
        return const_iterator(this, index < 0 ? capacity() : index);
    }

    // Removes the key; answers whether it was present.
    bool erase(const K& key)
    {
        const int index = find_index(key);
        if (index < 0)
            return false;
        entry& e = slot(index);
        const int natural = e.m_hash_value & m_table->m_size_mask;
        destroy_key_value(e);
        if (index != natural) {
            int previous = natural;
            while (slot(previous).m_next_in_chain != index)
                previous = slot(previous).m_next_in_chain;
            slot(previous).m_next_in_chain = e.m_next_in_chain;
            mark_empty(e);
        } else if (e.m_next_in_chain == END_OF_CHAIN) {
            mark_empty(e);
        } else {
            e.m_hash_value = DELETED;
            ++m_table->m_deleted_count;
        }
        --m_table->m_entry_count;
        return true;
    }

    // Destroys every entry and frees the block.
    void clear()
    {
        if (!m_table)
            return;
        for_each_live([](entry& e) { destroy_key_value(e); });
        SwfFree(m_table);
        m_table = nullptr;
    }

    // Calls visit on every live entry in slot order, like iteration, but
    // stops at the last one: the slots after it are never read, which in a
    // sparse table (a script object's few members in 8 slots of a cache line
    // and a half each) is most of the block. visit must not add or erase.
    template <class Visit>
    void for_each_live(Visit visit)
    {
        const int slots = capacity();
        for (int i = 0, left = size(); left > 0 && i < slots; ++i) {
            entry& e = slot(i);
            if (e.is_live()) {
                --left;
                visit(e);
            }
        }
    }

    // Rebuilds the table with the smallest power of two of at least n (and at
    // least 8) slots; n <= 0 clears it. Nothing happens when the table already
    // has that many slots.
    void set_raw_capacity(int n)
    {
        if (n <= 0) {
            clear();
            return;
        }
        if (n > MAX_CAPACITY)
            return;
        int new_capacity = MIN_CAPACITY;
        while (new_capacity < n)
            new_capacity *= 2;
        if (capacity() != new_capacity)
            rebuild(new_capacity);
    }

    // Asks the cache for the block's start: the counts and the first slots.
    void prefetch() const { __builtin_prefetch(m_table); }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, capacity()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, capacity()); }

private:
    template <class, class>
    friend class basic_iterator;

    static constexpr int EMPTY = -2;
    static constexpr int END_OF_CHAIN = -1;
    static constexpr int DELETED = -1;
    static constexpr int MIN_CAPACITY = 8;
    static constexpr int MAX_CAPACITY = 1 << 30;

    struct table
    {
        int m_entry_count;
        int m_size_mask;
        int m_deleted_count; // slots held by deleted markers
    };
    static constexpr std::size_t ENTRIES_OFFSET =
        (sizeof(table) + alignof(entry) - 1) / alignof(entry) * alignof(entry);

    entry& slot(int index) const
    {
        return reinterpret_cast<entry*>(reinterpret_cast<char*>(m_table) + ENTRIES_OFFSET)[index];
    }

    // -1 marks deleted entries, so a key that hashes to it is stored as -32769.
    static int hash_of(const K& key)
    {
        const int h = F()(key);
        return h == DELETED ? (DELETED ^ 0x8000) : h;
    }

    int find_index(const K& key) const
    {
        if (!m_table)
            return -1;
        const int h = hash_of(key);
        int index = h & m_table->m_size_mask;
        const entry& head = slot(index);
        if (head.is_empty())
            return -1;
        if (head.m_hash_value != DELETED && (head.m_hash_value & m_table->m_size_mask) != index)
            return -1;
        for (;;) {
            const entry& e = slot(index);
            if (e.m_hash_value == h && e.first == key)
                return index;
            if (e.m_next_in_chain == END_OF_CHAIN)
                return -1;
            index = e.m_next_in_chain;
        }
    }

    // Keeps an empty slot for probing: doubles when more than two thirds of the
    // slots hold entries, and rebuilds at the same size when deleted markers
    // take the table past that mark (they occupy slots without counting as
    // entries, and could otherwise fill it).
    void make_room()
    {
        if (!m_table) {
            rebuild(MIN_CAPACITY);
            return;
        }
        const int limit = capacity() * 2;
        if (m_table->m_entry_count * 3 > limit)
            rebuild(capacity() * 2);
        else if ((m_table->m_entry_count + m_table->m_deleted_count) * 3 > limit)
            rebuild(capacity());
    }

    void insert(int h, K&& key, V&& value)
    {
        ++m_table->m_entry_count;
        const int mask = m_table->m_size_mask;
        const int index = h & mask;
        entry& occupant = slot(index);

        if (occupant.is_empty()) {
            construct(occupant, END_OF_CHAIN, h, std::move(key), std::move(value));
            return;
        }
        if (occupant.m_hash_value == DELETED) {
            // The marker heads this slot's chain: reuse it and keep its link.
            --m_table->m_deleted_count;
            construct(occupant, occupant.m_next_in_chain, h, std::move(key), std::move(value));
            return;
        }

        int blank = (index + 1) & mask;
        while (!slot(blank).is_empty())
            blank = (blank + 1) & mask;

        const int occupant_natural = occupant.m_hash_value & mask;
        if (occupant_natural == index) {
            // Same chain: the occupant moves out and the new entry becomes the head.
            relocate(occupant, slot(blank));
            construct(occupant, blank, h, std::move(key), std::move(value));
            return;
        }
        // The occupant follows another chain: move it and relink that chain.
        int previous = occupant_natural;
        while (slot(previous).m_next_in_chain != index)
            previous = slot(previous).m_next_in_chain;
        slot(previous).m_next_in_chain = blank;
        relocate(occupant, slot(blank));
        construct(occupant, END_OF_CHAIN, h, std::move(key), std::move(value));
    }

    // Moves every entry into a fresh table of new_capacity slots (which may
    // grow on the way if the entries need more), dropping deleted markers.
    void rebuild(int new_capacity)
    {
        hash fresh;
        fresh.m_table = static_cast<table*>(SwfAlloc(ENTRIES_OFFSET + sizeof(entry) * new_capacity, swf::MEMHINT_NONE));
        fresh.m_table->m_entry_count = 0;
        fresh.m_table->m_size_mask = new_capacity - 1;
        fresh.m_table->m_deleted_count = 0;
        for (int i = 0; i < new_capacity; ++i)
            mark_empty(fresh.slot(i));

        for (int i = 0; i < capacity(); ++i) {
            entry& e = slot(i);
            if (!e.is_live())
                continue;
            fresh.make_room();
            fresh.insert(e.m_hash_value, std::move(e.first), std::move(e.second));
            destroy_key_value(e);
            mark_empty(e);
        }
        if (m_table)
            SwfFree(m_table);
        m_table = fresh.m_table;
        fresh.m_table = nullptr;
    }

    static void construct(entry& e, int next, int h, K&& key, V&& value)
    {
        ::new (static_cast<void*>(&e.first)) K(std::move(key));
        ::new (static_cast<void*>(&e.second)) V(std::move(value));
        e.m_next_in_chain = next;
        e.m_hash_value = h;
    }

    static void relocate(entry& from, entry& to)
    {
        construct(to, from.m_next_in_chain, from.m_hash_value, std::move(from.first), std::move(from.second));
        destroy_key_value(from);
    }

    static void destroy_key_value(entry& e)
    {
        e.first.~K();
        e.second.~V();
    }

    static void mark_empty(entry& e)
    {
        e.m_next_in_chain = EMPTY;
        e.m_hash_value = 0;
    }

    table* m_table = nullptr;
};

} // namespace swfplayer
