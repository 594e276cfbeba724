#pragma once
// The script flash.geom.Transform of a display object. Only colorTransform
// works: a ColorTransform assigned to it is kept and its values written into
// the display object's colour transform (later changes of either stay
// apart). matrix, concatenatedMatrix, concatenatedColorTransform and
// pixelBounds read as undefined and ignore writes.

#include "swfplayer/as_object.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

class as_color_transform;
class character;
struct fn_call;

class as_transform : public as_object
{
public:
    as_transform(player* owner, character* target);
    ~as_transform() override;

    bool is(int class_code) const override { return class_code == AS_TRANSFORM || as_object::is(class_code); }
    bool get_member(const tu_stringi& name, as_value* result) override;
    bool set_member(const tu_stringi& name, const as_value& value) override;
    void trace_refs(const reference_cut& cut, array<as_object*>* pending) override;

private:
    void set_color_transform(const as_value& value);

    smart_ptr<as_color_transform> m_color_transform;
    smart_ptr<character> m_target;
};

// Transform(mc): one display object makes a Transform, one other value
// null; other argument counts answer nothing.
void as_global_transform_ctor(const fn_call& fn);

} // namespace swfplayer
