/*
 * Sends the message requests and keeps what their answers bring: a table of counts, one list of
 * headers and one message body. OnUpdateSuccess picks the parser by function id, and received and
 * sent lists share ParseHeaders, told apart by a layout of field positions. Both fill m_headers,
 * so each list answer replaces the one before, whichever kind it was. The getters then read
 * entries by index and answer null, -1 or 0 outside the list.
 */
#include "Online/TavrixMessage.h"

#include "Online/TavrixCountedList.h"
#include "Online/TavrixEntryAt.h"
#include "online/TavrixFields.h"

#include <algorithm>
#include <string>

namespace orvix {

namespace {

// These three are the highest type bits each request can name; higher bits are dropped. Types 48
// is sent as "16" in a count request but as "16,32" in a request for received headers.
constexpr int kCountTypes = 16;
constexpr int kHeaderTypes = 32;
constexpr int kSentHeaderTypes = 16;
constexpr int kMessageToSendType = 1;

// The type bits of types, up to the highest listed, in decimal joined by ','.
std::string TypeList(int types, int highestBit)
{
    // For types 5 the loop meets bits 1 and 4 and gives "1,4". With no listed bit set the text
    // stays empty.
    std::string list;
    for (int bit = 1; bit <= highestBit; bit <<= 1) {
        if (types & bit)
            list.append(list.empty() ? "" : ",").append(std::to_string(bit));
    }
    return list;
}

constexpr size_t kTextWidth = 127;
constexpr size_t kReceivedTitleWidth = 255;

} // namespace

// A header's '^'-separated fields; -1 for one the list does not carry.
struct TavrixMessage::HeaderLayout
{
    int type;
    int title;
    // A width handed to Assign, not a field position like its neighbours.
    size_t titleWidth;
    int sender;
    int createdTime;
    int readState;
};

int TavrixMessage::SendGetMessageCount(int types, int r)
{
    TavrixRequestText request = NewRequest(TAVRIX_FN_COUNT_MESSAGES);
    // With -1 the r pair is left out together with t, unlike in SendGetMessageHeader, which sends
    // r either way.
    if (types != -1)
        request.Field("t").Field(TypeList(types, kCountTypes).c_str()).Field("r").Field(r);
    return SendRequest(request, TAVRIX_FN_COUNT_MESSAGES);
}

int TavrixMessage::SendGetMessageHeader(int types, int r, int a, int c)
{
    TavrixRequestText request = NewRequest(TAVRIX_FN_LIST_MESSAGES);
    if (types != -1)
        request.Field("t").Field(TypeList(types, kHeaderTypes).c_str());
    request.Field("r").Field(r).Field("a").Field(a).Field("c").Field(c);
    return SendRequest(request, TAVRIX_FN_LIST_MESSAGES);
}

int TavrixMessage::SendReadMessage(int id)
{
    return SendRead(TAVRIX_FN_READ_MESSAGE, id);
}

int TavrixMessage::SendOnlineMessage(const char* to, int type, const char* l, const char* text, int length)
{
    // The length is only tested here: it is neither sent nor used to cut the text. Type 1 is
    // refused whatever the length.
    if (length <= 0 || type == kMessageToSendType)
        return Refuse(TAVRIX_FN_SEND_MESSAGE);
    TavrixRequestText request = NewRequest(TAVRIX_FN_SEND_MESSAGE);
    request.Field("t").Field(type).Field("l").Field(l).Field("o").Field(text).Field("n").Field(to);
    return SendRequest(request, TAVRIX_FN_SEND_MESSAGE);
}

int TavrixMessage::SendDeleteMessage(int id)
{
    return SendAboutMessage(TAVRIX_FN_DELETE_MESSAGE, id);
}

int TavrixMessage::SendGetMySentMessageHeader(int types, int a, int c)
{
    TavrixRequestText request = NewRequest(TAVRIX_FN_LIST_SENT_MESSAGES);
    if (types != -1)
        request.Field("t").Field(TypeList(types, kSentHeaderTypes).c_str());
    request.Field("a").Field(a).Field("c").Field(c);
    return SendRequest(request, TAVRIX_FN_LIST_SENT_MESSAGES);
}

int TavrixMessage::SendReadMySentMessage(int id)
{
    return SendRead(TAVRIX_FN_READ_SENT_MESSAGE, id);
}

int TavrixMessage::SendDeleteMySentMessage(int id)
{
    return SendAboutMessage(TAVRIX_FN_DELETE_SENT_MESSAGE, id);
}

int TavrixMessage::SendRead(int functionId, int id)
{
    // Remembered before the send, so getCurrentMsgPosition can look it up. It stays set if the
    // send fails, and the delete requests do not change it.
    m_currentMsgId = id;
    return SendAboutMessage(functionId, id);
}

int TavrixMessage::SendAboutMessage(int functionId, int id)
{
    TavrixRequestText request = NewRequest(functionId);
    request.Field("m").Field(id);
    return SendRequest(request, functionId);
}

int TavrixMessage::OnUpdateSuccess(int functionId)
{
    // Received: id, type, title, sender, a second text, the time, the read
    // state. Sent: id, title, a second text, the receiver, the time, the
    // read state.
    static const HeaderLayout kReceived = { 1, 2, kReceivedTitleWidth, 3, 5, 6 };
    // A sent entry "7^Hi^x^Bob^t^1" gives id 7, title "Hi", time "t" and read state 1. Its
    // receiver "Bob" lands in the sender member, so getMsgSender returns the receiver for this
    // list, and with no type field getMsgType returns -1.
    static const HeaderLayout kSent = { -1, 1, kTextWidth, 3, 4, 5 };
    // The count answer of 74 also comes as 91.
    constexpr int kCountAnswer = 91;
    // A view into the answer rather than a copy, so it is parsed before the base class takes its
    // turn below.
    const std::string_view payload(m_cursor, static_cast<size_t>(RemainingAnswerLength()));
    switch (functionId) {
    case TAVRIX_FN_COUNT_MESSAGES:
    case kCountAnswer:
        ParseCounts(payload);
        break;
    case TAVRIX_FN_LIST_MESSAGES:
        ParseHeaders(payload, kReceived);
        break;
    case TAVRIX_FN_LIST_SENT_MESSAGES:
        ParseHeaders(payload, kSent);
        break;
    case TAVRIX_FN_READ_MESSAGE:
    case TAVRIX_FN_READ_SENT_MESSAGE:
        m_body.Assign(payload);
        break;
    default:
        break;
    }
    return TavrixWebComponent::OnUpdateSuccess(functionId);
}

// Row k from token k: an ignored field, then the three counts, by '^'.
// Every count is replaced, with 0 where the answer has none.
void TavrixMessage::ParseCounts(std::string_view payload)
{
    const TavrixFields tokens(payload, tavrix::kFieldSeparator);
    // If token 0 is "x^3^1^5", row 0 becomes 3, 1, 5.
    for (int row = 0; row < kCountRows; ++row) {
        const TavrixFields fields(tokens[row], '^');
        for (int box = 0; box < kCountBoxes; ++box)
            m_counts[row][box] = fields.Int(box + 1);
    }
}

void TavrixMessage::ParseHeaders(std::string_view payload, const HeaderLayout& layout)
{
    // Clearing comes before the test for an empty payload, so an empty answer leaves no entries of
    // an earlier list behind.
    clearMessageList();
    if (payload.empty())
        return;
    // m_msgCount takes the service's number and can exceed the entries held: a count of 10 with 4
    // entries carried gives m_msgCount 10 and 4 headers. Loops over the list must allow for
    // getters that answer null or -1 past the last entry.
    m_msgCount = TavrixReadCountedList(payload, &m_headers, [&layout](const TavrixFields& fields, Header& header) {
        header.id = fields.Int(0);
        header.type = layout.type < 0 ? -1 : fields.Int(layout.type);
        // Only the title is given a capacity; it is also the one text that a getter hands out as
        // writable.
        header.title.Assign(fields[layout.title], layout.titleWidth, kTitleCapacity);
        header.sender.Assign(fields[layout.sender], kTextWidth);
        header.createdTime.Assign(fields[layout.createdTime], kTextWidth);
        // Any number other than 0 is stored as 1.
        header.readState = fields.Int(layout.readState) != 0 ? 1 : 0;
    });
}

int TavrixMessage::getMsgID(int i) const
{
    return TavrixValueAt(m_headers, i, &Header::id, -1);
}

char* TavrixMessage::getMsgTitle(int i)
{
    Header* header = TavrixEntryAt(m_headers, i);
    return header ? header->title.Get() : nullptr;
}

const char* TavrixMessage::getMsgSender(int i) const
{
    return TavrixTextAt(m_headers, i, &Header::sender);
}

int TavrixMessage::getMsgReadState(int i) const
{
    // An index outside the list gives 0, the same as an entry whose state is 0, so the result does
    // not show whether the entry exists.
    return TavrixValueAt(m_headers, i, &Header::readState, 0);
}

int TavrixMessage::getMsgType(int i) const
{
    return TavrixValueAt(m_headers, i, &Header::type, -1);
}

const char* TavrixMessage::getMsgCreatedTime(int i) const
{
    // Tested before the conversion, so convertTime is not called for an index outside the list.
    const char* created = TavrixTextAt(m_headers, i, &Header::createdTime);
    return created ? convertTime(created) : nullptr;
}

// The position fits the index getters. The id is looked up in whichever list arrived last,
// received or sent, and gives -1 when that list lacks it.
int TavrixMessage::getCurrentMsgPosition() const
{
    const auto found = std::find_if(m_headers.begin(), m_headers.end(),
                                    [this](const Header& header) { return header.id == m_currentMsgId; });
    return found == m_headers.end() ? -1 : static_cast<int>(found - m_headers.begin());
}

int TavrixMessage::getMsgCount(int type, int box) const
{
    if (box < 0 || box >= kCountBoxes)
        return -1;
    for (int row = 0; row < kCountRows; ++row) {
        // Row k stands for type 1 << k, so type 4 reads row 2. A combination such as 3 matches no
        // row and ends in -1.
        if (type == 1 << row)
            return m_counts[row][box];
    }
    return -1;
}

void TavrixMessage::clearMessageList()
{
    // m_currentMsgId is left alone, so the message last read can be found again once a new list
    // arrives.
    m_headers.clear();
    m_msgCount = 0;
}

// Resets the table behind getMsgCount; m_msgCount belongs to the header list and is reset by
// clearMessageList.
void TavrixMessage::clearMsgCount()
{
    std::fill(&m_counts[0][0], &m_counts[0][0] + kCountRows * kCountBoxes, 0);
}

} // namespace orvix
