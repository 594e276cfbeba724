// The messages screen's drawing (inbox, sent box, reading and writing
// views), the offsets of its list and texts, and the glide.
#include "NEW_STYLE_Game/OrvixState/OrvixStateMessage.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixState/MessageText.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphics.h"
#include "System/StringManager.h"

#include <cstdio>

namespace orvix {

namespace {

constexpr int kBackgroundFrame = 0;
constexpr int kPanelFrame = 127;
constexpr int kReceiverFieldFrame = 130;
constexpr int kTextPanelFrame = 131;
constexpr int kReadFrame = 150;
constexpr int kUnreadFrame = 151;
constexpr int kMoreAboveFrame = 152;
constexpr int kMoreBelowFrame = 154;
constexpr int kRowLineFrame = 94;
constexpr int kSelectionFrame = 271;
constexpr int kBarTrackFrame = 182;
constexpr int kThumbFrame = 98;

constexpr int kHeadingFont = 2;
constexpr int kAttentionFont = 8;
constexpr int kListHeading = 39;
constexpr int kReadHeading = 26;
constexpr int kWriteHeading = 23;
constexpr int kFromLabel = 40;
constexpr int kToLabel = 41;

constexpr int kAnchorCentre = 3;
constexpr int kAnchorLeftMiddle = 6;
constexpr int kAnchorRightMiddle = 10;
constexpr int kAnchorTopLeft = 20;

// With kTextTop the text window covers y 115 to 274; scrolled lines are cut at both edges.
constexpr int kTextClipWidth = 280;
constexpr int kTextClipHeight = 159;
constexpr int kDateSize = 32;
// The caret shows for 15 frames, then hides for 15.
constexpr int kCaretHalfPeriod = 15;
// Lines between a player message's body and the attention text.
constexpr int kAttentionGap = 3;
constexpr uint32_t kReadDateColour = 0x4F662600;
constexpr uint32_t kUnderlineColour = 0xFF000000;

} // namespace

// Where a list draws its rows: the unread look only in the inbox.
struct OrvixStateMessage::ListLook
{
    // False draws every row in the unread fonts and without a read or unread icon.
    bool readStates;
    // These offsets are added to a row's y, which counts from 0 at the top of the list, so they
    // include the list's place on the screen. The first inbox row, unscrolled, has y 0, its
    // selection at 50 and its text at 74.
    int selectionY;
    int textY;
    int lineY;
};

// Busy and MessageBox are not views of their own: the view in m_returnState is drawn first and the
// animation or box over it. Code that sets either state must therefore leave a view in
// m_returnState.
void OrvixStateMessage::Paint()
{
    m_handler->ClearScreen();
    switch (m_subState) {
    case Busy:
        PaintView(m_returnState);
        PaintLoading();
        break;
    case MessageBox:
        PaintView(m_returnState);
        m_messageBox->Repaint(m_handler);
        if (m_confirmShown)
            m_confirmMenu->Repaint(m_handler);
        break;
    default:
        PaintView(m_subState);
        break;
    }
}

void OrvixStateMessage::PaintView(int view)
{
    // The two lists differ only in their look; the sent box sits 8 pixels lower.
    static constexpr ListLook kInbox{ true, 50, 74, 47 };
    static constexpr ListLook kSentBox{ false, 58, 82, 55 };
    switch (view) {
    case Inbox:
        PaintList(kInbox);
        m_inboxMenu->Repaint(m_handler);
        break;
    case SentBox:
        PaintList(kSentBox);
        m_sentMenu->Repaint(m_handler);
        break;
    case Reading:
        PaintReading();
        m_readMenu->Repaint(m_handler);
        break;
    case Writing:
        PaintWriting();
        m_writeMenu->Repaint(m_handler);
        break;
    // Busy and MessageBox as a view end here, before the base class paints.
    default:
        return;
    }
    OrvixState::Paint();
}

void OrvixStateMessage::PaintHeading(int title, int lineY)
{
    PaintFrame(kBackgroundFrame, 0, 0);
    PaintFrame(kPanelFrame, 0, 0);
    PaintText(kHeadingFont, GetString(title, -1), 65, 28, kAnchorTopLeft);
    // A negative lineY leaves the line out; PaintList passes -1 because it draws a line under each
    // row.
    if (lineY >= 0)
        PaintFrame(kRowLineFrame, 0, lineY);
}

// Only the rows that meet the list area are laid out.
void OrvixStateMessage::PaintList(const ListLook& look)
{
    PaintHeading(kListHeading, -1);
    COrvixGraphics* g = m_handler->GetGraphics();
    g->SetClip(0, kListTop, 480, kListHeight);
    const int count = m_gl_message->getMsgListCount();
    int y = -m_scroll.Offset();
    // With offset 60, row 0 starts at -60 and ends at -14, so it is skipped; rows 1 to 5 start at
    // -14, 32, 78, 124 and 170 and are drawn; row 6 would start at 216, past the height of 184,
    // and ends the loop.
    for (int i = 0; i < count && y < kListHeight; ++i) {
        if (y + kRowHeight >= 0)
            PaintRow(look, i, y);
        y += kRowHeight;
        // y already points at the next row here, so the line under an unscrolled first inbox row
        // falls at 46 + 47 = 93.
        PaintFrame(kRowLineFrame, 0, y + look.lineY);
    }
    g->ResetClip();
    if (m_scroll.Offset() > 0)
        PaintFrame(kMoreAboveFrame, 0, -3);
    // The right side is the largest useful offset: 6 messages give 46 * 2 = 92, and the mark goes
    // once the list stands there. With 4 messages or fewer it is 0 or less, so the mark stays
    // away.
    if (m_scroll.Offset() < kRowHeight * (count - kVisibleRows))
        PaintFrame(kMoreBelowFrame, 0, 0);
}

void OrvixStateMessage::PaintRow(const ListLook& look, int i, int y)
{
    if (i == m_selected)
        PaintFrame(kSelectionFrame, 0, y + look.selectionY);
    // A sent message has no read state to show and counts as unread, which gives it the unread
    // fonts.
    const bool unread = !look.readStates || m_gl_message->getMsgReadState(i) == 0;
    const int senderFont = unread ? 4 : 7, titleFont = unread ? 6 : 8, dateFont = unread ? 3 : 9;
    if (look.readStates) {
        if (unread) {
            PaintFrame(kUnreadFrame, 20, y + 62);
        } else {
            // The colour must be set before the date is drawn in this font further down.
            if (COrvixFont* font = m_handler->GetFont(dateFont))
                font->SetFontColor(kReadDateColour);
            PaintFrame(kReadFrame, 20, y + 57);
        }
    }
    const int textY = y + look.textY;
    PaintText(senderFont, m_gl_message->getMsgSender(i), 65, textY, kAnchorLeftMiddle, 90);
    const char* title = m_gl_message->getMsgTitle(i);
    WrapPage(titleFont, title, 200);
    // At most two lines of the title are drawn, so a long one does not run into the next rows.
    DrawPage(titleFont, title, 165, textY, kAnchorLeftMiddle, 2);
    char date[kDateSize] = {};
    GetDateTimeStrByLang(m_gl_message->getMsgCreatedTime(i), date, kDateSize, -1);
    WrapPage(dateFont, date, 90);
    DrawPage(dateFont, date, 420, textY, kAnchorCentre, 0);
}

void OrvixStateMessage::PaintReading()
{
    // The count is worked out anew on each paint, and ChangeOffset uses it between paints to bound
    // the scrolling.
    m_lineCount = 0;
    PaintHeading(kReadHeading, 90);
    PaintText(kTextFont, GetString(m_readingSent ? kToLabel : kFromLabel, -1), 98, 70, kAnchorRightMiddle);
    PaintText(kTextFont, ReadSender(), 105, 70, kAnchorLeftMiddle);
    PaintFrame(kTextPanelFrame, 0, 0);

    const char* body = m_gl_message->getMsgBody();
    const int bodyLines = WrapPage(kTextFont, body, MessageLink::kWidth);
    m_lineCount = bodyLines;
    const char* attention = ReadType() == TYPE_PLAYER ? m_gl_user->getAttention() : nullptr;
    // An empty attention text is treated like none, so it adds neither lines nor the gap.
    if (attention && !*attention)
        attention = nullptr;
    // Both texts are wrapped before either is drawn, since the total decides whether the view
    // scrolls. A body of 5 lines with 2 lines of attention makes 5 + 3 + 2 = 10, more than the 7
    // visible.
    if (attention)
        m_lineCount += kAttentionGap + WrapPage(kAttentionFont, attention, MessageLink::kWidth);

    COrvixGraphics* g = m_handler->GetGraphics();
    g->SetClip(MessageLink::kLeft, kTextTop, kTextClipWidth, kTextClipHeight);
    if (m_link.Exists()) {
        // The underline is drawn inside the clip at the place ChangeMsgBoxOffset last gave the
        // link, so it scrolls with the body.
        g->m_color = kUnderlineColour;
        m_link.PaintUnderline(*g, TextLineHeight(), TextLineSpacing());
    }
    const bool scrolls = m_lineCount > kVisibleLines;
    const int top = kTextTop - (scrolls ? m_scroll.Offset() : 0);
    DrawPage(kTextFont, body, MessageLink::kLeft, top, kAnchorTopLeft, 0);
    // Starts below the body and the gap, counted in line heights of the body's font: after 5 lines
    // of body it is 8 line heights under the top.
    if (attention)
        DrawPage(kAttentionFont, attention, MessageLink::kLeft, top + (bodyLines + kAttentionGap) * TextLineHeight(),
                 kAnchorTopLeft, 0);
    // Comes after the texts because PaintHScoreBar resets the clip they need.
    if (scrolls)
        PaintHScoreBar();
    g->ResetClip();
}

void OrvixStateMessage::PaintWriting()
{
    m_lineCount = 0;
    PaintHeading(kWriteHeading, 100);
    PaintText(kTextFont, GetString(kToLabel, -1), 98, 80, kAnchorRightMiddle);
    PaintFrame(kReceiverFieldFrame, 0, 0);
    PaintText(kTextFont, m_receiver, 105, 80, kAnchorLeftMiddle, 205);
    PaintFrame(kTextPanelFrame, 0, 0);

    // Frames 0 to 14 divide to 0 and show the caret, 15 to 29 divide to 1 and hide it, and frame
    // 30 shows it again.
    const bool caret = m_frameCount / kCaretHalfPeriod % 2 == 0;
    // The caret goes into a copy, so m_body never holds it. The copy is one byte larger than
    // m_body: 179 characters, the caret and the terminator just fit.
    std::snprintf(m_bodyWithCaret, sizeof m_bodyWithCaret, "%s%s", m_body, caret ? "|" : "");
    m_lineCount = WrapPage(kTextFont, m_bodyWithCaret, MessageLink::kWidth);
    COrvixGraphics* g = m_handler->GetGraphics();
    g->SetClip(MessageLink::kLeft, kTextTop, kTextClipWidth, kTextClipHeight);
    const bool scrolls = m_lineCount > kVisibleLines;
    DrawPage(kTextFont, m_bodyWithCaret, MessageLink::kLeft, kTextTop - (scrolls ? m_scroll.Offset() : 0),
             kAnchorTopLeft, 0);
    if (scrolls)
        PaintHScoreBar();
    g->ResetClip();
}

// The track is cut to y 120 to 274. The thumb is drawn after the clip is reset and moves from 110
// to 264 as m_barPos goes from 0 to kBarRange. The clip is left reset for the caller.
void OrvixStateMessage::PaintHScoreBar()
{
    COrvixGraphics* g = m_handler->GetGraphics();
    g->SetClip(MessageLink::kLeft, 120, kTextClipWidth, kBarRange);
    PaintFrame(kBarTrackFrame, 376, 110);
    g->ResetClip();
    PaintFrame(kThumbFrame, 370, 110 + m_barPos);
}

// Must come before DrawPage for the same font and text: DrawPage takes no width, so the line
// breaks come from here. A null text counts 0 lines.
int OrvixStateMessage::WrapPage(int font, const char* text, int width)
{
    COrvixFont* f = m_handler->GetFont(font);
    return f && text ? f->InitPage(text, width) : 0;
}

void OrvixStateMessage::DrawPage(int font, const char* text, int x, int y, int anchor, int maxLines)
{
    if (COrvixFont* f = m_handler->GetFont(font))
        f->DrawPage(m_handler->GetGraphics(), text, x, y, anchor, maxLines);
}

// 0 without the font, as for the spacing below.
int OrvixStateMessage::TextLineHeight() const
{
    const COrvixFont* font = m_handler->GetFont(kTextFont);
    return font ? font->GetLineHeight() : 0;
}

int OrvixStateMessage::TextLineSpacing() const
{
    const COrvixFont* font = m_handler->GetFont(kTextFont);
    return font ? font->GetLineSpacing() : 0;
}

// Offsets.

void OrvixStateMessage::ChangeOffset(int offset)
{
    // The bounds follow m_subState, so callers set the state first. Any state other than Reading
    // and Writing, Busy included, is bounded as a list.
    if (m_subState == Reading || m_subState == Writing)
        ChangeMsgBoxOffset(offset, m_lineCount, kVisibleLines, m_handler->GetFont(kTextFont), kBarRange);
    else
        m_scroll.Set(MessageScroll::ListOffset(offset, m_gl_message->getMsgListCount(), kRowHeight, kVisibleRows));
}

// A text that fits keeps offset 0, so its link's place matches the text
// drawn unscrolled.
void OrvixStateMessage::ChangeMsgBoxOffset(int offset, int lines, int visible, COrvixFont* font, int barRange)
{
    const int lineHeight = font ? font->GetLineHeight() : 0;
    const int lineSpacing = font ? font->GetLineSpacing() : 0;
    m_scroll.Set(MessageScroll::TextOffset(offset, lines, visible, lineHeight, lineSpacing));
    // The link's place depends on the offset, so it is worked out again on each change: at offset
    // 0 the text starts at y 115, at offset 30 at 85. Writing is left out because its text is
    // m_body, not the message in the component.
    if (m_subState == Reading && font)
        m_link.Place(*font, m_gl_message->getMsgBody(), kTextTop - m_scroll.Offset());
    const int max = MessageScroll::TextMax(lines, visible, lineHeight, lineSpacing);
    // Scales the offset to the thumb's way: offset 50 of at most 200 with a range of 154 gives
    // 7700 / 200 = 38. A text that fits has max 0, which keeps the thumb at the top and avoids
    // dividing by zero.
    m_barPos = max > 0 ? m_scroll.Offset() * barRange / max : 0;
}

// Tests against the place set by the last ChangeMsgBoxOffset, so it is right for the text as
// currently scrolled.
bool OrvixStateMessage::IsTouchInLinkArea(int x, int y) const
{
    return m_link.Contains(x, y, TextLineHeight());
}

void OrvixStateMessage::UpdateAnimation()
{
    // While the finger drags, the glide stands still; it moves the view only after the release.
    if (m_scroll.Dragging()) {
        m_scroll.Track();
    } else if (m_scroll.Velocity() != 0) {
        // ChangeOffset clamps, so at an end the view can move less than the velocity asks. Glided
        // therefore gets the offset from before the step.
        const int before = m_scroll.Offset();
        ChangeOffset(before + m_scroll.Velocity());
        m_scroll.Glided(before);
    }
    // All five menus are updated on every frame, whichever view is shown.
    m_inboxMenu->Update();
    m_readMenu->Update();
    m_writeMenu->Update();
    m_confirmMenu->Update();
    m_sentMenu->Update();
    OrvixState::UpdateAnimation();
}

} // namespace orvix
