/*
 * Carries text formatting between scripts and edit text fields, and creates fields for scripts.
 * Both format functions get their field from this_field and stop when it is null. Reading builds a
 * format with the TextFormat constructor, then writes the field's own values over it; applying
 * hands a checked format to the field. Margins, indent, leading and size are divided by 20 on the
 * way out, from twips to pixels.
 */
#include "swfplayer/swfplayer_as_classes/as_textfield.h"

#include "swfplayer/as_value.h"
#include "swfplayer/edit_text_character.h"
#include "swfplayer/edit_text_character_def.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/font.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/swfplayer_as_classes/as_textformat.h"

#include <cstdint>

namespace swfplayer {

namespace {

edit_text_character* this_field(const fn_call& fn)
{
    // The type test is what makes the static_cast below valid.
    if (!fn.this_object || !fn.this_object->is(EDIT_TEXT_CHARACTER))
        return nullptr;
    return static_cast<edit_text_character*>(fn.this_object);
}

const char* alignment_name(int alignment)
{
    switch (alignment) {
    case edit_text_character_def::ALIGN_LEFT:
        return "left";
    case edit_text_character_def::ALIGN_CENTER:
        return "center";
    case edit_text_character_def::ALIGN_RIGHT:
        return "right";
    case edit_text_character_def::ALIGN_JUSTIFY:
        return "justify";
    // Null tells get_textformat to leave "align" as it is.
    default:
        return nullptr;
    }
}

} // namespace

void set_textformat(const fn_call& fn)
{
    edit_text_character* field = this_field(fn);
    if (!field || fn.arg_count != 1)
        return;
    as_object* format = fn.arg(0).to_object();
    if (format && format->is(AS_TEXTFORMAT))
        field->reset_format(static_cast<as_textformat*>(format));
}

void get_textformat(const fn_call& fn)
{
    edit_text_character* field = this_field(fn);
    if (!field)
        return;
    // Arguments given to getTextFormat are stored under the positional names first.
    as_value made;
    // The constructor answers into a local value, so fn.result receives the format only once it is
    // filled. Without a player it writes nothing, which the null test below catches.
    as_global_textformat_ctor(fn_call(&made, fn.this_object, fn.this_value, fn.env, fn.arg_count, fn.first_arg_index));
    as_object* format = made.to_object();
    if (!format)
        return;
    format->set_member("leftMargin", as_value(field->get_left_margin() / 20.0));
    format->set_member("indent", as_value(field->get_indent() / 20.0));
    format->set_member("rightMargin", as_value(field->get_right_margin() / 20.0));
    format->set_member("leading", as_value(field->get_leading() / 20.0));
    const rgba& c = field->get_color();
    // Packed as alpha, red, green, blue from the top byte. Going through int32_t makes the number
    // signed: opaque red, 0xFFFF0000, reads as -65536.
    const uint32_t argb = uint32_t(c.m_a) << 24 | uint32_t(c.m_r) << 16 | uint32_t(c.m_g) << 8 | c.m_b;
    format->set_member("color", as_value(double(int32_t(argb))));
    format->set_member("size", as_value(field->get_text_height() / 20.0));
    if (const char* align = alignment_name(field->get_alignment()))
        format->set_member("align", as_value(align));
    // Without a font these three members keep whatever the call's arguments put there.
    if (const font* f = field->get_font()) {
        format->set_member("font", as_value(f->get_name()));
        format->set_member("bold", as_value(f->is_bold()));
        format->set_member("italic", as_value(f->is_italic()));
    }
    if (fn.result)
        *fn.result = made;
}

void as_global_textfield_ctor(const fn_call& fn)
{
    player* owner = fn.get_player();
    if (!owner)
        return;
    // Smart pointers hold both objects here, so a call without a result does not leak them.
    const smart_ptr<edit_text_character_def> def = new edit_text_character_def(owner, 0, 0);
    const smart_ptr<edit_text_character> field = new edit_text_character(owner, nullptr, def.get_ptr(), 0);
    if (fn.result)
        fn.result->set_as_object(field.get_ptr());
}

} // namespace swfplayer
