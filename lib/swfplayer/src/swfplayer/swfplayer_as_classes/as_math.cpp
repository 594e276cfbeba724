/*
 * Builds one object whose members are numeric constants and native functions. Two templates turn
 * ordinary functions of one or two doubles into natives: they read arguments through number_arg
 * and answer through set_number. math_init then walks both tables and attaches every entry, so a
 * new function needs only a table line if it fits a template.
 */
#include "swfplayer/swfplayer_as_classes/as_math.h"

#include "base/tu_random.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/as_object.h"
#include "swfplayer/fn_call.h"

#include <cmath>

namespace swfplayer {

namespace {

// The member table of a fresh singleton: room for every member at once.
const int MATH_MEMBER_SLOTS = 48;

struct math_constant
{
    const char* name;
    double value;
};

const math_constant s_math_constants[] = {
    { "e", 2.718281828459045 },        { "ln2", 0.6931471805599453 },    { "log2e", 1.4426950408889634 },
    { "ln10", 2.302585092994046 },     { "log10e", 0.4342944819032518 }, { "pi", 3.141592653589793 },
    { "sqrt1_2", 0.7071067811865476 }, { "sqrt2", 1.4142135623730951 },
};

double number_arg(const fn_call& fn, int n)
{
    // A missing argument is read as undefined here, so the templates need no count check.
    return fn.arg_or_undefined(n).to_number();
}

void set_number(const fn_call& fn, double number)
{
    if (fn.result)
        fn.result->set_double(number);
}

// The parameter type also picks the double overload of names such as std::fabs, which are
// overloaded in the library.
template <double (*F)(double)>
void math_unary(const fn_call& fn)
{
    set_number(fn, F(number_arg(fn, 0)));
}

template <double (*F)(double, double)>
void math_binary(const fn_call& fn)
{
    set_number(fn, F(number_arg(fn, 0), number_arg(fn, 1)));
}

double round_half_up(double x)
{
    // Halves go up, also below zero: 2.5 gives 3, but -2.5 gives -2, where std::round would give
    // -3.
    return std::floor(x + 0.5);
}

double first_if_greater(double a, double b)
{
    // Comparison with NaN is false, so b is returned: (NaN, 1) gives 1 and (1, NaN) gives NaN.
    // std::fmax would give 1 both times.
    return a > b ? a : b;
}

double first_if_less(double a, double b)
{
    return a < b ? a : b;
}

// Divided by 2^32, so floor(random() * n) stays below n.
void math_random(const fn_call& fn)
{
    // The draw happens before set_number looks at the result, so a call whose answer is unused
    // still advances the generator. A draw of 2147483648 gives 0.5.
    set_number(fn, tu_random::next_random() / 4294967296.0);
}

struct math_function
{
    const char* name;
    native_function function;
};

const math_function s_functions[] = {
    { "abs", math_unary<std::fabs> },
    { "acos", math_unary<std::acos> },
    { "asin", math_unary<std::asin> },
    { "atan", math_unary<std::atan> },
    { "ceil", math_unary<std::ceil> },
    { "cos", math_unary<std::cos> },
    { "exp", math_unary<std::exp> },
    { "floor", math_unary<std::floor> },
    { "log", math_unary<std::log> },
    { "sin", math_unary<std::sin> },
    { "sqrt", math_unary<std::sqrt> },
    { "tan", math_unary<std::tan> },
    { "random", math_random },
    { "round", math_unary<round_half_up> },
    { "atan2", math_binary<std::atan2> },
    { "max", math_binary<first_if_greater> },
    { "min", math_binary<first_if_less> },
    { "pow", math_binary<std::pow> },
};

} // namespace

as_object* math_init(player* owner)
{
    as_object* math = new as_object(owner);
    // The 8 constants and 18 functions take 26 of these places.
    math->reserve_members(MATH_MEMBER_SLOTS);
    for (const math_constant& constant : s_math_constants)
        math->builtin_member(constant.name, as_value(constant.value));
    for (const math_function& function : s_functions)
        math->builtin_member(function.name, native_value(owner, function.function));
    return math;
}

} // namespace swfplayer
