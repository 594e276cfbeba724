#pragma once
// A font definition as a movie's font dictionary holds it: its name and
// style so far. Its glyphs and its readers come with the text subsystem.

#include "base/tu_string.h"
#include "swfplayer/character_def.h"

namespace swfplayer {

class font : public character_def
{
public:
    explicit font(player* owner) : character_def(owner) { }

    bool is(int class_code) const override { return class_code == FONT || character_def::is(class_code); }

    const tu_string& get_name() const { return m_name; }
    void set_name(const tu_string& name) { m_name = name; }
    bool is_bold() const { return m_is_bold; }
    bool is_italic() const { return m_is_italic; }
    void set_style(bool bold, bool italic)
    {
        m_is_bold = bold;
        m_is_italic = italic;
    }

private:
    tu_string m_name;
    bool m_is_bold = false;
    bool m_is_italic = false;
};

} // namespace swfplayer
