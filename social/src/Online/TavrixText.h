#pragma once
// A text that a component keeps from an answer: absent (null) until filled,
// cut at the width the service gives the field, and held in a buffer of at
// least a given size, so that the overlay may overwrite it in place (a
// decoded message title, an applied avatar id).

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvix {

class TavrixText
{
public:
    static constexpr size_t kWhole = static_cast<size_t>(-1);

    // Keeps a copy of the text's first width characters, terminated, in a
    // buffer of at least capacity bytes.
    void Assign(std::string_view text, size_t width = kWhole, size_t capacity = 0);
    void Clear() { m_buffer.clear(); }

    // The text, or null while absent.
    char* Get() { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    const char* Get() const { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    // The text, or empty while absent.
    std::string_view View() const { return m_buffer.empty() ? std::string_view() : std::string_view(m_buffer.data()); }

private:
    std::vector<char> m_buffer;
};

} // namespace orvix
