/*
 * Gives scripts a 2D affine matrix with methods that are attached to each object as it is made.
 * Translate, rotate, scale and concat build or fetch a second matrix and pass it to apply_after,
 * which changes the object in place. Clone and transformPoint return new objects and leave this
 * one alone. A call with the wrong this or too few arguments does nothing.
 */
#include "swfplayer/swfplayer_as_classes/as_matrix.h"

#include "base/finite.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/point.h"
#include "swfplayer/swfplayer_as_classes/as_point.h"

namespace swfplayer {

namespace {

as_matrix* this_matrix(const fn_call& fn)
{
    return fn.this_object && fn.this_object->is(AS_MATRIX) ? static_cast<as_matrix*>(fn.this_object) : nullptr;
}

float float_arg(const fn_call& fn, int n)
{
    // The argument must exist, so callers check arg_count first.
    return float(fn.arg(n).to_number());
}

// this = before x this: the matrix type guards the products.
void apply_after(as_matrix* self, matrix before)
{
    // The old matrix acts on a point first, then the new one: scaling by 2 and then translating by
    // 5 maps x to 2x + 5, not 2(x + 5). Taking before by value gives a scratch copy, so a matrix
    // can be concatenated with itself.
    before.concatenate(self->m_matrix);
    self->m_matrix = before;
}

void matrix_translate(const fn_call& fn)
{
    as_matrix* self = this_matrix(fn);
    if (!self || fn.arg_count < 2)
        return;
    matrix t;
    t.m_[0][2] = float_arg(fn, 0);
    t.m_[1][2] = float_arg(fn, 1);
    apply_after(self, t);
}

void matrix_rotate(const fn_call& fn)
{
    as_matrix* self = this_matrix(fn);
    if (!self || fn.arg_count < 1)
        return;
    matrix r;
    // Scale 1 on both axes leaves a pure rotation. It also turns the offsets already in the
    // matrix, since it applies after them.
    r.set_scale_rotation(1, 1, float_arg(fn, 0));
    apply_after(self, r);
}

void matrix_scale(const fn_call& fn)
{
    as_matrix* self = this_matrix(fn);
    if (!self || fn.arg_count < 2)
        return;
    matrix s;
    s.m_[0][0] = float_arg(fn, 0);
    s.m_[1][1] = float_arg(fn, 1);
    // Existing offsets are scaled too: a translation of 5 followed by a scale of 2 leaves an
    // offset of 10.
    apply_after(self, s);
}

void matrix_concat(const fn_call& fn)
{
    as_matrix* self = this_matrix(fn);
    as_object* other = fn.arg_count > 0 ? fn.arg(0).to_object() : nullptr;
    if (self && other && other->is(AS_MATRIX))
        apply_after(self, static_cast<as_matrix*>(other)->m_matrix);
}

void matrix_clone(const fn_call& fn)
{
    as_matrix* self = this_matrix(fn);
    if (!self)
        return;
    // The constructor copies the elements and attaches the methods again, so later changes to
    // either matrix do not reach the other.
    const smart_ptr<as_matrix> copy = new as_matrix(fn.get_player(), self->m_matrix);
    if (fn.result)
        fn.result->set_as_object(copy.get_ptr());
}

void matrix_invert(const fn_call& fn)
{
    if (as_matrix* self = this_matrix(fn)) {
        // The source is copied because set_inverse writes into the very matrix it would be
        // reading.
        const matrix m = self->m_matrix;
        self->m_matrix.set_inverse(m);
    }
}

void matrix_transform_point(const fn_call& fn)
{
    as_matrix* self = this_matrix(fn);
    as_object* object = fn.arg_count > 0 ? fn.arg(0).to_object() : nullptr;
    if (!self || !object || !object->is(AS_POINT))
        return;
    const matrix& m = self->m_matrix;
    const point& p = static_cast<as_point*>(object)->m_point;
    // Each row gives one coordinate, with its third element as the offset. For Matrix(1, 2, 3, 4,
    // 5, 6) and the point (1, 1), x is 1 + 2 + 5 = 8 and y is 3 + 4 + 6 = 13.
    const smart_ptr<as_point> mapped =
        new as_point(fn.get_player(), m.m_[0][0] * p.m_x + m.m_[0][1] * p.m_y + m.m_[0][2],
                     m.m_[1][0] * p.m_x + m.m_[1][1] * p.m_y + m.m_[1][2]);
    if (fn.result)
        fn.result->set_as_object(mapped.get_ptr());
}

struct matrix_method
{
    const char* name;
    native_function function;
};

const matrix_method s_matrix_methods[] = {
    { "translate", matrix_translate },
    { "rotate", matrix_rotate },
    { "scale", matrix_scale },
    { "concat", matrix_concat },
    { "clone", matrix_clone },
    { "invert", matrix_invert },
    { "transformPoint", matrix_transform_point },
};

} // namespace

as_matrix::as_matrix(player* owner, const matrix& m) : as_object(owner), m_matrix(m)
{
    for (const matrix_method& method : s_matrix_methods)
        builtin_member(method.name, native_value(owner, method.function));
}

void as_global_matrix_ctor(const fn_call& fn)
{
    const smart_ptr<as_matrix> made = new as_matrix(fn.get_player());
    // a, b, c, d, tx, ty in argument order.
    float* const elements[] = { &made->m_matrix.m_[0][0], &made->m_matrix.m_[0][1], &made->m_matrix.m_[1][0],
                                &made->m_matrix.m_[1][1], &made->m_matrix.m_[0][2], &made->m_matrix.m_[1][2] };
    // Arguments past the sixth are ignored, and elements without one keep their identity value.
    // These writes bypass the matrix products, so each number is made finite here.
    for (int i = 0; i < fn.arg_count && i < 6; ++i)
        *elements[i] = finite_float(fn.arg(i).to_number());
    if (fn.result)
        fn.result->set_as_object(made.get_ptr());
}

} // namespace swfplayer
