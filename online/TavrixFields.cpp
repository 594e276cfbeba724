/*
 * Splits a text into views and converts single fields to numbers. The constructor copies no
 * characters, so the text must outlive the object and every view taken from it. Conversions go
 * through a short stack copy, because strtol and strtod need a terminator.
 */
#include "online/TavrixFields.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Numbers are read from a bounded, terminated copy: the views are not
// terminated, and no number needs more characters than this.
constexpr size_t kNumberSize = 64;

void CopyNumber(std::string_view text, char (&out)[kNumberSize])
{
    const size_t length = std::min(text.size(), kNumberSize - 1);
    std::copy_n(text.data(), length, out);
    out[length] = '\0';
}

} // namespace

TavrixFields::TavrixFields(std::string_view text, char separator)
{
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        // "a||b" gives "a", an empty field and "b": neighbouring separators are not merged.
        m_fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    m_fields.push_back(text.substr(start));
}

std::string_view TavrixFields::operator[](int i) const
{
    return i >= 0 && i < Count() ? m_fields[static_cast<size_t>(i)] : std::string_view();
}

int TavrixFields::ToInt(std::string_view text)
{
    char number[kNumberSize];
    CopyNumber(text, number);
    const long value = std::strtol(number, nullptr, 10);
    // long can be wider than int, so a value strtol accepts may still need clamping.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double TavrixFields::ToNumber(std::string_view text)
{
    char number[kNumberSize];
    CopyNumber(text, number);
    const double value = std::strtod(number, nullptr);
    // Text such as "1e999", "inf" or "nan" would otherwise bring a non-finite value into later
    // arithmetic.
    return std::isfinite(value) ? value : 0.0;
}
