/*
 * Splits a chat-room body into its colour and its text without copying the text, and builds such a
 * body for sending.
 */
#include "NEW_STYLE_Game/OrvixState/ChatBody.h"

#include "Online/PN_API.h"

#include <cstdio>
#include <cstring>

namespace orvix {

namespace {

constexpr int kColors = 8;
constexpr size_t kMaxColorField = 7;

} // namespace

ChatBody ReadChatBody(const char* body)
{
    ChatBody read;
    if (!body)
        return read;
    read.text = body;
    if (body[0] != '\\')
        return read;
    const char* end = std::strchr(body + 1, '\\');
    const size_t field = end ? size_t(end - body - 1) : 0;
    if (!end || field > kMaxColorField)
        return read;
    // The copy gives the digits a terminator for the conversion; the length check above keeps the
    // field to 7 characters, which with the zero just fill the array.
    char number[kMaxColorField + 1] = {};
    std::memcpy(number, body + 1, field);
    const int color = PN_API_ATOI(number);
    read.color = color >= 0 && color < kColors ? color : 0;
    read.text = end + 1;
    return read;
}

int WriteChatBody(char* out, int outSize, int color, const char* text)
{
    if (!out || outSize < 1)
        return 0;
    const int length = std::snprintf(out, size_t(outSize), "\\%d\\%s", color, text ? text : "");
    // snprintf returns the uncut length: "\3\abcdef" needs 9, so an outSize of 8 stores and
    // reports 7.
    return length < outSize ? length : outSize - 1;
}

} // namespace orvix
