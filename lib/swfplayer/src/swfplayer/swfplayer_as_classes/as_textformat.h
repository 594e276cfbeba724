#pragma once
// The script TextFormat: a plain object that carries a text format between
// scripts and text fields. Its constructor stores its positional arguments
// (font, size, color, bold, italic, underline, url, target, align,
// leftMargin, rightMargin, indent, leading; sizes in pixels) as ordinary
// members, unconverted; arguments past those 13 are ignored. A text field's
// getTextFormat fills one and setTextFormat applies one
// (edit_text_character::reset_format).

#include "swfplayer/as_object.h"

namespace swfplayer {

struct fn_call;

class as_textformat : public as_object
{
public:
    explicit as_textformat(player* owner) : as_object(owner) { }

    bool is(int class_code) const override { return class_code == AS_TEXTFORMAT || as_object::is(class_code); }
};

// The member names of the constructor's positions.
extern const char* const as_global_textformat_ctor_paramnames[13];

void as_global_textformat_ctor(const fn_call& fn);

} // namespace swfplayer
