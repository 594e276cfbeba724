#pragma once
// The fields of an answer text split at one separator, as views into the
// text: the service's payloads are '|'-separated tokens whose own parts are
// separated by '^' or ','. A field past the last one reads as empty, and as
// the number 0, so a payload of any shape is read without reading past it.
// Numbers are read the same way by both client copies.

#include <string_view>
#include <vector>

class TavrixFields
{
public:
    TavrixFields(std::string_view text, char separator);

    // The separators plus one: an empty text holds one empty field, and a
    // text that ends in the separator a last, empty one.
    int Count() const { return static_cast<int>(m_fields.size()); }
    // Field i, empty when absent.
    std::string_view operator[](int i) const;
    // Field i as a decimal integer (clamped to int), 0 when it is not one.
    int Int(int i) const { return ToInt((*this)[i]); }
    // Field i as a decimal fraction, 0 when it is not a finite one.
    double Number(int i) const { return ToNumber((*this)[i]); }

    static int ToInt(std::string_view text);
    static double ToNumber(std::string_view text);

private:
    std::vector<std::string_view> m_fields;
};
