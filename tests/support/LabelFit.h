#pragma once
// Whether a menu movie's words fit their boxes: every single-line text
// field of the movie (buttons' captions, headings, settings words,
// statistics, the shop's part line) must lay its text out on one line
// inside its box, as the player lays it out. The music lists' rows, whose
// song names the game cuts itself, and multi-line fields are left out.

#include "swfplayer/character.h"
#include "swfplayer/display_list.h"
#include "swfplayer/edit_text_character.h"
#include "swfplayer/edit_text_character_def.h"
#include "swfplayer/sprite_instance.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

// "path: text" for each shown field below `clip` that breaks onto a second
// line or runs past its box (a field lays out its bound words while it
// shows).
inline void CollectLabelsThatDoNotFit(swfplayer::character* clip, const std::string& path,
                                      std::vector<std::string>& out)
{
    if (clip->is(swfplayer::EDIT_TEXT_CHARACTER)) {
        auto* field = static_cast<swfplayer::edit_text_character*>(clip);
        if (field->get_def()->multiline || field->get_text().empty())
            return;
        float right = 0;
        bool wrapped = false;
        const auto& records = field->get_records();
        for (int i = 0; i < records.size(); ++i) {
            const swfplayer::text_glyph_record& record = records[i];
            wrapped = wrapped || (i > 0 && record.has_y_offset && record.y_offset != records[0].y_offset);
            float end = record.x_offset;
            for (int g = 0; g < record.glyphs.size(); ++g)
                end += record.glyphs[g].advance;
            right = std::max(right, end);
        }
        if (wrapped || right > field->get_def()->get_width())
            out.push_back(path + ": " + field->get_text().c_str() + (wrapped ? " (breaks)" : " (too wide)"));
        return;
    }
    if (!clip->is(swfplayer::SPRITE_INSTANCE) || clip->get_name().c_str() == std::string("mc_playlist") ||
        clip->get_name().c_str() == std::string("mc_master_playlist"))
        return;
    swfplayer::display_list& children = static_cast<swfplayer::sprite_instance*>(clip)->get_display_list();
    for (int i = 0; i < children.size(); ++i) {
        swfplayer::character* child = children.get_character(i);
        if (child->get_visible())
            CollectLabelsThatDoNotFit(child, path + "." + child->get_name().c_str(), out);
    }
}

} // namespace testsupport
