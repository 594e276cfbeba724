#pragma once
// Shared pieces of the text-field tests: a movie with the test font (id 1,
// 1024 units an em, so a 1024-twip field lays out in the font's own units)
// and one field (id 2) placed at depth 1 as "field", instantiated as a root
// with the recording render handler installed; and the laid-out records as
// text.

#include "support/swfplayer/FontTestSupport.h"

#include "packkit/SwfEditTextTags.h"
#include "packkit/SwfFontTags.h"
#include "packkit/SwfTimeline.h"
#include "swfplayer/edit_text_character.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_instance.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace swftextfield {

namespace tags = packkit::swftags;

class TextFieldTest : public swffonts::FontTest
{
protected:
    // A multiline field in the test font at 1024 twips, width twips wide.
    static tags::EditTextDefinition field_def(int width = 2000)
    {
        tags::EditTextDefinition def;
        def.bounds = { 0, width, 0, 2000 };
        def.fontId = 1;
        def.textHeight = 1024;
        def.multiline = true;
        return def;
    }

    // The font, what extra writes, then the field; the placed field.
    swfplayer::edit_text_character* load(const tags::EditTextDefinition& def,
                                         const std::function<void(packkit::SwfWriter&)>& extra = {})
    {
        packkit::SwfWriter w;
        tags::defineFont2(w, 48, 1, tags::testFont());
        if (extra)
            extra(w);
        tags::defineEditText(w, 2, def);
        tags::placeObject2(w, tags::place(2, 1, "field"), 8);
        m_movie = read(w.showFrame().end().finish(8, false));
        m_root = m_movie->create_instance();
        return field("field");
    }
    swfplayer::sprite_instance* root_clip() const
    {
        return static_cast<swfplayer::sprite_instance*>(m_root->get_root_movie());
    }
    swfplayer::edit_text_character* field(const char* name) const
    {
        swfplayer::character* ch = root_clip()->get_display_list().get_character_by_name(name);
        return ch && ch->is(swfplayer::EDIT_TEXT_CHARACTER) ? static_cast<swfplayer::edit_text_character*>(ch)
                                                            : nullptr;
    }

    // One line a record: its glyph codes, then "x,y" of the run.
    static std::vector<std::string> records(swfplayer::edit_text_character* f)
    {
        std::vector<std::string> out;
        for (const swfplayer::text_glyph_record& r : f->get_records()) {
            std::ostringstream line;
            for (const swfplayer::glyph& g : r.glyphs)
                line << char(g.code);
            line << ' ' << r.x_offset << ',' << r.y_offset;
            out.push_back(line.str());
        }
        return out;
    }
    std::string member(swfplayer::as_object* object, const char* name) const
    {
        swfplayer::as_value value;
        object->get_member(name, &value);
        return value.to_string();
    }

    swfplayer::smart_ptr<swfplayer::movie_def_impl> m_movie;
    swfplayer::smart_ptr<swfplayer::root> m_root;
};

} // namespace swftextfield
