/*
 * Implements script arrays on top of the plain member table, with no separate element store. The
 * native functions check that their this is an array and pass the work to the class, whose push
 * and pop find their element name from the current count. The text form is built recursively
 * through the elements' own conversions, so its depth and remaining work sit in file-level
 * counters shared by the nested calls.
 */
#include "swfplayer/swfplayer_as_classes/as_array.h"

#include "swfplayer/action_run.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"

#include <algorithm>
#include <cstdio>

namespace swfplayer {

namespace {

// The text forms being built (all on the main thread): how deep they nest
// and how much work the outermost may still do (a member looked at or a
// byte written is one unit), so arrays that share arrays many times over
// cannot multiply it.
int s_text_depth = 0;
int s_text_work_left = 0;

// The buffer holds any 32-bit int. An index of -1, which pop makes for an empty array, gives the
// name "-1".
tu_stringi element_name(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "%d", index);
    return tu_stringi(name);
}

as_array* this_array(const fn_call& fn)
{
    return fn.this_object && fn.this_object->is(AS_ARRAY) ? static_cast<as_array*>(fn.this_object) : nullptr;
}

// InitArray's form: the count, then the elements, off the stack.
void take_elements(as_array* array, as_environment* env)
{
    if (!env || env->get_stack_size() == 0)
        return;
    int count = env->pop().to_int();
    // The count comes from the script's stack, so a negative one becomes 0 and one larger than the
    // stack is cut to what is there.
    count = std::max(0, std::min(count, env->get_stack_size()));
    for (int i = 0; i < count; ++i) {
        const as_value element = env->top(0);
        env->drop(1);
        array->set_member(element_name(i), element);
    }
}

void make_undefined_elements(as_array* array, int count)
{
    if (count > as_array::MAX_SIZED_LENGTH) {
        log_error("error: Array(%d) makes only %d elements\n", count, int(as_array::MAX_SIZED_LENGTH));
        count = as_array::MAX_SIZED_LENGTH;
    }
    // The whole cost is paid before the first element is made; if the payment is refused, the
    // array stays empty.
    if (count > 0 && !action_run::pay(count))
        return;
    for (int i = 0; i < count; ++i)
        array->set_member(element_name(i), as_value());
}

} // namespace

as_array::as_array(player* owner) : as_object(owner)
{
    builtin_member("length", as_value(as_value(as_array_length), as_value()));
    set_ctor(native_value(owner, as_global_array_ctor));
}

bool as_array::get_member(const tu_stringi& name, as_value* result)
{
    // Method names win over stored members: a member stored as "push" is hidden from this look-up,
    // though to_string reads it through as_object.
    if (get_builtin(BUILTIN_ARRAY_METHOD, name, result))
        return true;
    return as_object::get_member(name, result);
}

int as_array::size() const
{
    int count = 0;
    for (const member_table::entry& member : get_members()) {
        if (!(member.second.get_flags() & as_value::DONT_ENUM))
            ++count;
    }
    return count;
}

void as_array::push(const as_value& value)
{
    // With members "0" and "foo" the count is 2, so the value is stored as "2".
    set_member(element_name(size()), value);
}

void as_array::pop(as_value* out)
{
    const tu_stringi name = element_name(size() - 1);
    if (get_member(name, out))
        erase_member(name);
}

// Only the outermost call fills the work allowance; nested arrays draw on the same one. An array
// reached past the depth limit or with no allowance left adds an empty text.
const char* as_array::to_string()
{
    if (s_text_depth == 0)
        s_text_work_left = MAX_TEXT_WORK;
    tu_string text;
    if (s_text_depth < MAX_TEXT_DEPTH && s_text_work_left > 0) {
        ++s_text_depth;
        array<tu_stringi> names;
        for (const member_table::entry& member : get_members()) {
            if (!(member.second.get_flags() & as_value::DONT_ENUM))
                names.push_back(member.first);
        }
        // Hidden members are charged too, since the loop above looked at them.
        s_text_work_left -= get_members().size();
        std::sort(names.begin(), names.end(), [](const tu_stringi& a, const tu_stringi& b) {
            return tu_string::stricmp(a.c_str(), b.c_str()) < 0;
        });
        for (int i = 0; i < names.size() && s_text_work_left > 0; ++i) {
            as_value element;
            as_object::get_member(names[i], &element);
            const tu_string& part = element.to_tu_string();
            if (i > 0)
                text += ",";
            text += part;
            // The extra unit stands for the comma, so empty elements use up the allowance as well.
            s_text_work_left -= part.length() + 1;
        }
        --s_text_depth;
        // The outermost text pays for its work from a running action limit.
        if (s_text_depth == 0)
            action_run::pay((MAX_TEXT_WORK - s_text_work_left) / TEXT_WORK_PER_ACTION);
    }
    // An array that holds itself sets m_text in the nested call, so the outer text grows in a
    // local and is stored last.
    m_text = text;
    return m_text.c_str();
}

// The natives answer nothing when this is no array.

void as_array_tostring(const fn_call& fn)
{
    as_array* array = this_array(fn);
    if (array && fn.result)
        fn.result->set_string(array->to_string());
}

void as_array_push(const fn_call& fn)
{
    as_array* array = this_array(fn);
    if (!array)
        return;
    if (fn.arg_count > 0)
        array->push(fn.arg(0));
    if (fn.result)
        fn.result->set_double(array->size());
}

void as_array_pop(const fn_call& fn)
{
    as_value removed;
    if (as_array* array = this_array(fn))
        array->pop(&removed);
    // An empty array leaves removed as it was made, so the answer is undefined.
    if (fn.result)
        *fn.result = removed;
}

void as_array_length(const fn_call& fn)
{
    as_array* array = this_array(fn);
    if (array && fn.result)
        fn.result->set_double(array->size());
}

void as_global_array_ctor(const fn_call& fn)
{
    // The smart_ptr holds the array while it is filled and frees it when the caller wants no
    // result.
    const smart_ptr<as_array> array = new as_array(fn.get_player());
    if (fn.arg_count == -1 && fn.first_arg_index == -1) {
        take_elements(array.get_ptr(), fn.env);
    } else if (fn.arg_count == 1) {
        make_undefined_elements(array.get_ptr(), fn.arg(0).to_int());
    } else {
        for (int i = 0; i < fn.arg_count; ++i)
            array->set_member(element_name(i), fn.arg(i));
    }
    if (fn.result)
        fn.result->set_as_object(array.get_ptr());
}

} // namespace swfplayer
