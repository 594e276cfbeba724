#pragma once
// The overlay's mailbox: message counts by type (74), lists of received
// (75) and sent (92) message headers, reading (76, 93) and deleting (78,
// 94) messages, and sending one to another user (77).
//
// Message types are bits; a set of types travels as its bits in decimal,
// joined by ',' in ascending order: the bits 1 to 16 for counts and sent
// headers, 1 to 32 for received headers. A types argument of -1 sends no
// type filter. The header count is the service's number; the list holds
// the headers the answer carries, and every getter answers its empty value
// (null, 0 or -1) for an index outside them.
//
// TavrixMessage.cpp holds the requests, their answers and the getters;
// TavrixMessage_Time.cpp the message times, turned from the service's UTC
// into the device's local time.

#include "Online/TavrixText.h"
#include "Online/TavrixWebComponent.h"

#include <string_view>
#include <vector>

namespace orvix {

class TavrixMessage : public TavrixWebComponent
{
public:
    // The counts come in one row per type bit 1, 2, 4, 8, 16 and 32, three
    // boxes a row.
    static constexpr int kCountRows = 6;
    static constexpr int kCountBoxes = 3;
    // Every title buffer holds at least this many bytes: the overlay
    // decodes titles in place.
    static constexpr size_t kTitleCapacity = 256;

    int SendGetMessageCount(int types, int r);
    int SendGetMessageHeader(int types, int r, int a, int c);
    // The id becomes the current message (getCurrentMsgPosition).
    int SendReadMessage(int id);
    // Refused without a receiver, title or text, for a length of 0 or less,
    // or for type 1.
    int SendOnlineMessage(const char* to, int type, const char* l, const char* text, int length);
    int SendDeleteMessage(int id);
    int SendGetMySentMessageHeader(int types, int a, int c);
    int SendReadMySentMessage(int id);
    int SendDeleteMySentMessage(int id);

    int OnUpdateSuccess(int functionId) override;

    // The header count of the last list answer (never negative).
    int getMsgListCount() const { return m_msgCount; }
    int getMsgID(int i) const;
    // A writable buffer of at least kTitleCapacity bytes.
    char* getMsgTitle(int i);
    // The sender of a received message, the receiver of a sent one.
    const char* getMsgSender(int i) const;
    // 1 read, 0 unread.
    int getMsgReadState(int i) const;
    // One type bit; -1 in a sent list, whose answer carries none.
    int getMsgType(int i) const;
    // The creation time in local time (convertTime).
    const char* getMsgCreatedTime(int i) const;
    // The body of the message read last, writable in place; null before any.
    char* getMsgBody() { return m_body.Get(); }
    // The index of the first header whose id is the current message's, -1
    // when none is.
    int getCurrentMsgPosition() const;
    // The count of a type bit's row and a box 0 to 2; -1 for anything else.
    int getMsgCount(int type, int box) const;

    void clearMessageList();
    void clearMsgCount();

private:
    struct Header
    {
        int id = 0;
        int type = -1;
        TavrixText title;
        TavrixText sender;
        TavrixText createdTime;
        int readState = 0;
    };
    // Where a header list's fields are, received or sent.
    struct HeaderLayout;

    int SendRead(int functionId, int id);
    int SendAboutMessage(int functionId, int id);
    void ParseCounts(std::string_view payload);
    void ParseHeaders(std::string_view payload, const HeaderLayout& layout);

    std::vector<Header> m_headers;
    int m_msgCount = 0;
    int m_currentMsgId = -1;
    TavrixText m_body;
    int m_counts[kCountRows][kCountBoxes] = {};
};

// Reads "year-month-day hour:minute:second" as UTC and formats it in the
// device's local time as "%F %T" into one static buffer, which the next
// call overwrites. A text of another form comes back as it is.
const char* convertTime(const char* text);

} // namespace orvix
