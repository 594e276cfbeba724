#pragma once
// The text of a chat-room message on the wire: a backslash, the sender's
// colour index in decimal, a backslash, then the text ("\3\abc").

namespace orvix {

struct ChatBody
{
    // 0 to 7.
    int color = 0;
    // Points into the body read.
    const char* text = "";
};

// A body without the prefix, with a colour field over 7 characters or
// without its closing backslash is the whole text in colour 0; a colour
// outside 0 to 7 reads as 0.
ChatBody ReadChatBody(const char* body);
// The prefixed body into out (always terminated, cut to outSize); its length.
int WriteChatBody(char* out, int outSize, int color, const char* text);

} // namespace orvix
