#pragma once
// Base of the displayed objects of a movie. So far what the script engine
// needs of one: its class code, name, depth and parent, and the search for an
// exported definition.

#include "base/tu_string.h"
#include "swfplayer/as_object.h"
#include "swfplayer/weak_ptr.h"

#include <cstdint>

namespace swfplayer {

class character_def;

class character : public as_object {
public:
    character(player* owner, character* parent) : as_object(owner), m_parent(parent) {}

    bool is(int class_code) const override { return class_code == CHARACTER || as_object::is(class_code); }

    // The definition exported under name, asked of the parent; null without one.
    virtual character_def* find_exported_resource(const tu_string& name)
    {
        character* parent = get_parent();
        return parent ? parent->find_exported_resource(name) : nullptr;
    }

    character* get_parent() const { return m_parent.get_ptr(); }
    const tu_string& get_name() const { return m_name; }
    void set_name(const tu_string& name) { m_name = name; }
    // Stored as the script depth + 16384; the root movie sits at 0.
    uint16_t get_depth() const { return m_depth; }
    void set_depth(uint16_t depth) { m_depth = depth; }

private:
    weak_ptr<character> m_parent;
    tu_string m_name;
    uint16_t m_depth = 0;
};

} // namespace swfplayer
