#pragma once
// A request text of '|'-separated fields, each followed by '|', built within
// a fixed size. There is no escaping, so a value holding '|' (or a missing
// one) spoils the request, as does running past the size; a spoilt request
// is refused by its sender with -100 and never sent.

#include <string>

class TavrixRequestText
{
public:
    explicit TavrixRequestText(int size) : m_size(size) { }

    TavrixRequestText& Field(const char* value);
    TavrixRequestText& Field(int value);

    // Fits its size and holds only sound values.
    bool IsValid() const { return m_valid; }
    const char* Text() const { return m_text.c_str(); }

private:
    int m_size;
    std::string m_text;
    bool m_valid = true;
};
