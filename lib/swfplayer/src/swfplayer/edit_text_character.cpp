#include "swfplayer/edit_text_character.h"

#include "swfplayer/font.h"

#include <algorithm>

namespace swfplayer {

edit_text_character::edit_text_character(player* owner, character* parent, edit_text_character_def* def, int id)
    : character(owner, parent, id), m_def(def), m_color(def->color), m_text_height(def->text_height), m_font(def->font),
      m_alignment(def->alignment), m_left_margin(def->left_margin), m_right_margin(def->right_margin),
      m_indent(def->indent), m_leading(def->leading)
{
    // A field marked HTML reads its text, and its variable ever after, as HTML.
    set_text(def->default_text, def->html);
    // An existing variable wins over the initial text; a missing one is made.
    set_text_value(tu_string(to_string()), def->html);
}

edit_text_character::~edit_text_character() = default;

float edit_text_character::clamp_text_height(double twips)
{
    return twips > 0 ? float(std::min(MAX_TEXT_HEIGHT, twips)) : 0.0f;
}

} // namespace swfplayer
