// The chat screen's drawing, touches and scrolling: the buttons, the room
// tabs, the message list with its bubbles, names and scrollbar, the private
// view with the peer's photo, and the colour palette.
#include "NEW_STYLE_Game/OrvixState/OrvixStateChat.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/FormatPackString.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/PN_API.h"
#include "Online/TavrixChatRoom.h"
#include "Online/TavrixChatRoomList.h"
#include "Online/TavrixUser.h"
#include "System/CGLImage.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphics.h"
#include "System/OrvixEvent.h"
#include "System/StringManager.h"

#include <algorithm>
#include <cstdio>

namespace orvix {

namespace {

// The text colours a message's colour index picks.
constexpr uint32_t g_chatColor[OrvixStateChat::kColors] = {
    0xFF692500, 0xFF00167E, 0xFF005483, 0xFF006A0E, 0xFF928000, 0xFF810259, 0xFF000000, 0xFFA30001,
};

// Sprite 0's frames.
constexpr int kBackgroundFrames[] = { 0, 2, 181 };
constexpr int kStrangerMarkFrame = 241;
constexpr int kTrackFrame = 182;
constexpr int kThumbFrame = 98;
constexpr int kTabSeparatorFrame = 168;
constexpr int kCaretFrame = 177;
constexpr int kPaletteFrame = 284;
constexpr int kSwatchSelectionFrame = 259;
constexpr int kFirstSwatchFrame = 260;
// Bubbles: own messages, then others'.
constexpr int kBubbleTopFrame[2] = { 285, 286 };
constexpr int kBubbleBottomFrame[2] = { 287, 288 };
constexpr int kBubbleMiddleFrame[2] = { 289, 290 };

constexpr int kNameFont = 11;
constexpr int kTextFont = 9;
constexpr int kShownTabFont = 1;
constexpr int kTabFont = 10;
constexpr int kPaletteTitleFont = 2;
constexpr int kPaletteTitle = 239;
constexpr int kQuestionTitle = 38;
constexpr int kAddFriendText = 202;
constexpr int kQuestionSize = 256;

constexpr int kAnchorCentre = 3;
constexpr int kAnchorLeftMiddle = 6;
constexpr int kAnchorTopCentre = 17;
constexpr int kAnchorTopLeft = 20;

// The message list.
constexpr int kTextWidth = 283;
constexpr int kListTop = 77;
constexpr int kListBottom = 271;
constexpr int kListVisibleTop = 65;
constexpr int kListHeight = 191;
constexpr int kMessageGap = 5;
// The talker column and its name bands.
constexpr int kTalkerLeft = 396;
constexpr int kTalkerTop = 64;
constexpr int kTalkerBottom = 241;
// Matches the drawn names: the first message starts at kListTop, 77, and its name is painted 7
// above that, at 70.
constexpr int kFirstNameLine = 70;
constexpr int kNameBand = 10;
constexpr int kPeerNameBottom = 120;
// The tab strip.
constexpr int kTabsLeft = 136;
constexpr int kTabsWidth = 344;
constexpr int kTabsTop = 19;
constexpr int kTabsBottom = 51;
constexpr float kShownTabShare = 1.75f;
// The scrollbar.
constexpr int kThumbTravel = 181;
constexpr int kThumbBoxX = 377;
constexpr int kThumbBoxSize = 30;
// Inertia: the speed falls by this every frame; at or below it, it stops.
constexpr int kFriction = 5;
constexpr int kCaretBlinkFrames = 15;
// The palette.
constexpr _TouchRect kPaletteBox{ 100, 59, 283, 199 };
constexpr int kSwatchX = 135;
constexpr int kSwatchY = 132;
constexpr int kSwatchCell = 56;
constexpr int kSwatchSize = 35;
constexpr int kSwatchColumns = 4;

bool InTabStrip(int x, int y)
{
    return y >= kTabsTop && y <= kTabsBottom && x >= kTabsLeft;
}

// The swatch under the point of the palette box, or -1 between swatches.
int SwatchAt(int x, int y)
{
    // The remainder tells a swatch from the gap after it, the quotient gives column and row. The
    // point (195, 140) has dx 60 and dy 8: the remainders 4 and 8 lie within the 35 of a swatch,
    // column 1 and row 0 give index 1. At dx 40 the remainder 40 falls in the gap.
    const int dx = x - kSwatchX;
    const int dy = y - kSwatchY;
    if (dx % kSwatchCell >= kSwatchSize || dy % kSwatchCell >= kSwatchSize)
        return -1;
    const int index = dx / kSwatchCell + kSwatchColumns * (dy / kSwatchCell);
    return index >= 0 && index < OrvixStateChat::kColors ? index : -1;
}

} // namespace

COrvixFont* OrvixStateChat::MessageFont() const
{
    return m_handler->GetFont(kTextFont);
}

// PaintMessages lays the text out at the same kTextWidth; with another width there, the stored
// line count would no longer fit what is drawn. Without a font a text counts as one line.
int OrvixStateChat::LineCount(const std::string& text) const
{
    COrvixFont* font = MessageFont();
    return font ? font->InitPage(text.c_str(), kTextWidth) : 1;
}

int OrvixStateChat::TextHeight(const MsgRecord& message) const
{
    const COrvixFont* font = MessageFont();
    return font ? message.lines * font->GetLineHeight() : 0;
}

// Only the height beyond the 191 visible pixels can be scrolled: a content of 250 gives a range of
// 59, one of 150 gives 0, as does having no shown room. The scroll position itself is not clamped
// here.
void OrvixStateChat::UpdateMobileHeight()
{
    const int height = m_curRoomInfo ? m_curRoomInfo->contentHeight : 0;
    m_scrollMax = std::max(0, height - kListHeight);
}

void OrvixStateChat::Paint()
{
    m_handler->ClearScreen();
    switch (m_subState) {
    case Busy:
        PaintChat();
        PaintLoading();
        break;
    case ColorPalette:
        PaintSetColor();
        break;
    case ConfirmExit:
    case ConfirmLeaveRoom:
    case ConfirmAddFriend:
        PaintChat();
        m_messageBox->Repaint(m_handler);
        m_confirmMenu->Repaint(m_handler);
        break;
    case NoticeBox:
        PaintChat();
        m_messageBox->Repaint(m_handler);
        break;
    default:
        PaintChat();
        break;
    }
}

void OrvixStateChat::PaintChat()
{
    for (int frame : kBackgroundFrames)
        PaintFrame(frame, 0, 0);
    PaintAvatar(g_pAvatarImage, 5, 15, 50, 50);
    PaintText(kNameFont, m_gl_user->getUserName(), 60, 36, kAnchorTopLeft, 80);
    m_buttons->Repaint(m_handler);
    if (m_curRoomInfo && m_curRoomInfo->privateView)
        PaintPrivateView();
    PaintMessages();
    PaintScrollbar();
    PaintTabs();
    // The caret is drawn in the even blocks of 15 frames: shown for frames 0 to 14, hidden for 15
    // to 29.
    if (m_frameCount / kCaretBlinkFrames % 2 == 0)
        PaintFrame(kCaretFrame, 77, 281);
}

void OrvixStateChat::PaintPrivateView()
{
    // Peer is null unless exactly two are in the room, and then photo and name are left out; the
    // stranger mark below depends on peerIsFriend alone.
    if (const char* peer = Peer(m_curRoom)) {
        PaintAvatar(m_curRoomInfo->peerPhoto.get(), 413, 70, 52, 52);
        PaintText(kNameFont, peer, 438, 127, kAnchorTopCentre, 70);
    }
    if (!m_curRoomInfo->peerIsFriend)
        PaintFrame(kStrangerMarkFrame, 395, 68);
}

void OrvixStateChat::PaintMessages()
{
    COrvixFont* font = MessageFont();
    if (!m_curRoomInfo || !font)
        return;
    COrvixGraphics* g = m_handler->GetGraphics();
    g->SetClip(0, 72, 480, 196);
    int y = kListTop - m_scroll;
    for (const MsgRecord& message : m_curRoomInfo->messages) {
        // y only grows from here, so the first message below the list ends the walk. One above the
        // list is not drawn but must still advance y.
        if (y >= kListBottom)
            break;
        // The gap counts once in the bubble's height and once more after it. With two lines of 14
        // the bubble is 33 high and the next message starts 38 lower, the same step that
        // AddMessage adds to contentHeight and GetPosTalker walks by.
        const int height = TextHeight(message) + kMessageGap;
        if (y + height >= kListVisibleTop) {
            if (message.sender != kSystemSender) {
                const bool own = IsPlayer(message.sender.c_str());
                if (!own && !m_curRoomInfo->privateView) {
                    PaintText(kNameFont, message.sender.c_str(), 411, y - 7, kAnchorTopLeft, 70);
                    if (!message.senderIsFriend)
                        PaintFrame(kStrangerMarkFrame, 395, y - 8);
                }
                PaintMessageRect(y, height, own);
            }
            font->SetFontColor(g_chatColor[message.color]);
            // The font object holds the layout of one text at a time, so each message is laid out
            // again just before it is drawn.
            font->InitPage(message.text.c_str(), kTextWidth);
            font->DrawPage(g, message.text.c_str(), 85, y + height / 2, kAnchorLeftMiddle, COrvixFont::kMaxLines);
            // The font is shared through the handler, so the colour is put back to white;
            // otherwise the last message's colour would carry over to whatever is drawn with it
            // next.
            font->SetFontColor(0xFFFFFFFF);
        }
        y += height + kMessageGap;
    }
    g->ResetClip();
}

// Builds the bubble from a top, middle pieces 9 apart and a bottom painted last over their end. A
// height of 33 takes pieces at 0 and 9 and the bottom at 10. Under 24 there is no room for a
// middle, and top and bottom are painted at the same place.
void OrvixStateChat::PaintMessageRect(int y, int height, bool own)
{
    const int look = own ? 0 : 1;
    const int top = y - 2;
    PaintFrame(kBubbleTopFrame[look], 0, top);
    if (height < 24) {
        PaintFrame(kBubbleBottomFrame[look], 0, top);
        return;
    }
    for (int k = 0; 9 * k < height - 23; ++k)
        PaintFrame(kBubbleMiddleFrame[look], 0, top + 9 * k);
    PaintFrame(kBubbleBottomFrame[look], 0, top + height - 23);
}

// Divides by m_scrollMax, so a caller must first see that it is above zero. With a range of 400
// and a scroll of 200 the thumb stands at 200 * 181 / 400 = 90.
int OrvixStateChat::ThumbY() const
{
    return m_scroll * kThumbTravel / m_scrollMax;
}

void OrvixStateChat::PaintScrollbar()
{
    if (m_scrollMax <= 0)
        return;
    PaintFrame(kTrackFrame, 388, 75);
    PaintFrame(kThumbFrame, 382, 70 + ThumbY());
}

void OrvixStateChat::PaintTabs()
{
    const int count = m_roomList->Count();
    // The shown tab counts as 1.75 tabs and the others as one, so that together they fill the
    // strip. With two rooms a unit is 344 / 2.75, about 125; the shown tab takes about 219.
    const float width = kTabsWidth / (count + (kShownTabShare - 1));
    float x = kTabsLeft;
    for (int i = 0; i < count; ++i) {
        TavrixChatRoom* room = m_roomList->Get(i);
        const bool shown = room == m_curRoom;
        const float tab = shown ? kShownTabShare * width : width;
        PaintText(shown ? kShownTabFont : kTabFont, room->GetName(), int(x + 16 + (tab - 16) / 2), 35, kAnchorCentre,
                  std::max(1, int(tab) - 32));
        x += tab;
        if (i < count - 1)
            PaintFrame(kTabSeparatorFrame, int(x), kTabsTop);
    }
}

// Walks the same widths as PaintTabs, so the two must change together or a touch would pick a
// neighbour. An edge shared by two tabs goes to the left one; a point past the last tab gives
// null.
TavrixChatRoom* OrvixStateChat::TabAt(int x) const
{
    const int count = m_roomList->Count();
    const float width = kTabsWidth / (count + (kShownTabShare - 1));
    float left = kTabsLeft;
    for (int i = 0; i < count; ++i) {
        TavrixChatRoom* room = m_roomList->Get(i);
        const float tab = room == m_curRoom ? kShownTabShare * width : width;
        if (left <= x && x <= left + tab)
            return room;
        left += tab;
    }
    return nullptr;
}

void OrvixStateChat::PaintSetColor()
{
    PaintChat();
    PaintVeil();
    PaintFrame(kPaletteFrame, 0, 0);
    PaintText(kPaletteTitleFont, GetString(kPaletteTitle, -1), 190, 83, kAnchorCentre);
    for (int i = 0; i < kColors; ++i) {
        const int column = kSwatchCell * (i % kSwatchColumns);
        const int row = kSwatchCell * (i / kSwatchColumns);
        // The mark follows m_pendingColor, not the colour in use, so it moves with the finger
        // before the choice is made. It is painted first and so lies beneath the swatch.
        if (i == m_pendingColor)
            PaintFrame(kSwatchSelectionFrame, 129 + column, 127 + row);
        PaintFrame(kFirstSwatchFrame + i, kSwatchX + column, kSwatchY + row);
    }
}

int OrvixStateChat::BackItem() const
{
    return m_subState == ChatView ? ITEM_EXIT : OrvixState::BackItem();
}

bool OrvixStateChat::HandleEvent(const _event& event)
{
    switch (m_subState) {
    case ChatView:
        return HandleEventChat(event);
    case ColorPalette:
        return HandleEventSetColor(event);
    case ConfirmExit:
    case ConfirmLeaveRoom:
    case ConfirmAddFriend:
        return m_confirmMenu->HandleEvent(event);
    case NoticeBox:
        if (event.type == _event::TOUCH_BEGAN) {
            SpendTouch();
            m_subState = ChatView;
        }
        return false;
    // While Busy, touches are dropped here, so nothing can be pressed until an answer changes the
    // sub-state.
    default:
        return false;
    }
}

const OrvixMenu* OrvixStateChat::GetShownPageMenu() const
{
    switch (m_subState) {
    case ChatView:
        return m_buttons.get();
    case ConfirmExit:
    case ConfirmLeaveRoom:
    case ConfirmAddFriend:
        return m_confirmMenu.get();
    default:
        return nullptr;
    }
}

bool OrvixStateChat::HandleEventChat(const _event& event)
{
    if (m_buttons->HandleEvent(event))
        return true;
    switch (event.type) {
    case _event::TOUCH_BEGAN:
        return PressChat(event.x, event.y);
    case _event::TOUCH_HELD:
        HoldChat(event.x, event.y);
        return false;
    case _event::TOUCH_ENDED:
        ReleaseChat(event.x, event.y);
        return false;
    default:
        return false;
    }
}

bool OrvixStateChat::PressChat(int x, int y)
{
    // The thumb is tested before the talker column because the two overlap: the box begins at x
    // 377 and is 30 wide, the column begins at 396. Without a scroll range ThumbY is not called,
    // as it would divide by zero.
    const _TouchRect thumb{ kThumbBoxX, int16_t(kTalkerTop + (m_scrollMax > 0 ? ThumbY() : 0)), kThumbBoxSize,
                            kThumbBoxSize };
    if (m_scrollMax > 0 && thumb.Contain(x, y)) {
        m_thumbDragging = true;
    } else if (InTabStrip(x, y)) {
        m_tabPressed = true;
    } else if (x < kTalkerLeft || y < kTalkerTop || y > kTalkerBottom) {
        if (m_scrollMax > 0) {
            m_touchY = y;
            m_dragging = true;
        }
    } else if (const char* name = GetPosTalker(y); name && !IsFriend(name)) {
        AskAddFriend(name);
        return true;
    }
    return false;
}

void OrvixStateChat::HoldChat(int x, int y)
{
    if (m_thumbDragging) {
        // The reverse of ThumbY, with 80 close to the middle of the thumb's box at the top (64 +
        // 15), so the thumb stays centred under the finger. With a range of 362, y = 170 gives 362
        // * 90 / 181 = 180, and ThumbY turns that back into 90.
        SetScroll(m_scrollMax * (y - 80) / kThumbTravel);
    } else if (m_dragging) {
        m_scrollPrev = m_scroll;
        // The text moves with the finger: from 200 up to 190 the scroll grows by 10.
        SetScroll(m_touchY + m_scroll - y);
        m_touchY = y;
    } else if (m_tabPressed && !InTabStrip(x, y)) {
        // Leaving the strip gives the tab up for the rest of this touch, even if the finger comes
        // back.
        m_tabPressed = false;
    }
}

void OrvixStateChat::ReleaseChat(int x, int y)
{
    m_thumbDragging = false;
    // The speed is left as it stands, and UpdateAnimationChat lets the list glide on from it.
    if (m_dragging) {
        m_dragging = false;
    } else if (m_tabPressed && InTabStrip(x, y)) {
        if (TavrixChatRoom* room = TabAt(x))
            ShowRoom(room, true);
    }
    m_tabPressed = false;
}

void OrvixStateChat::SetScroll(int scroll)
{
    // Running past either end also stops the glide, which would otherwise go on pushing against
    // the limit.
    if (scroll < 0 || scroll > m_scrollMax)
        m_velocity = 0;
    m_scroll = std::clamp(scroll, 0, m_scrollMax);
}

void OrvixStateChat::AskAddFriend(const char* name)
{
    // The name is copied because the pointer leads into a stored message or a participant, while
    // the question stays open for as long as the player likes. A name longer than the buffer is
    // cut.
    std::snprintf(m_addFriendName, sizeof m_addFriendName, "%s", name);
    char question[kQuestionSize];
    FormatPackString(question, sizeof question, GetString(kAddFriendText, -1), m_addFriendName);
    Confirm(kQuestionTitle, question, ConfirmAddFriend);
}

// In a private view of two, the photo and name area stands for the peer. Otherwise the touch is
// turned into a place in the whole content and compared with a band around each name, 10 above to
// 10 below. With single lines of 14, names lie at 70 and 94: places 61 to 80 give the first
// sender, 85 to 104 the second, and 82 nobody. Notices and the player's own messages give null.
const char* OrvixStateChat::GetPosTalker(int y) const
{
    if (!m_curRoomInfo)
        return nullptr;
    if (m_curRoomInfo->privateView && m_curRoom && m_curRoom->GetParticipantCount() == 2)
        return y >= kTalkerTop && y <= kPeerNameBottom ? Peer(m_curRoom) : nullptr;
    const int at = y + m_scroll;
    int top = kFirstNameLine;
    for (const MsgRecord& message : m_curRoomInfo->messages) {
        // The bands run downwards, so a place above this one has already missed the earlier ones
        // and lies between two names.
        if (at <= top - kNameBand)
            return nullptr;
        if (at <= top + kNameBand) {
            const char* sender = message.sender.c_str();
            return message.sender == kSystemSender || IsPlayer(sender) ? nullptr : sender;
        }
        top += TextHeight(message) + 2 * kMessageGap;
    }
    return nullptr;
}

// A touch begins either on a swatch or outside the box, and its release picks the colour or closes
// the palette. Crossing the edge of the box in between cancels either, and the palette stays open.
// Sliding over a gap keeps the last swatch, and m_colorIndex changes only on release.
bool OrvixStateChat::HandleEventSetColor(const _event& event)
{
    const bool inside = kPaletteBox.Contain(event.x, event.y);
    const int swatch = inside ? SwatchAt(event.x, event.y) : -1;
    switch (event.type) {
    case _event::TOUCH_BEGAN:
        if (!inside) {
            m_pressedOutsidePalette = true;
        } else if (swatch >= 0) {
            m_pendingColor = swatch;
            m_swatchPressed = true;
            return true;
        }
        return false;
    case _event::TOUCH_HELD:
        if (m_swatchPressed && !inside)
            m_swatchPressed = false;
        else if (m_swatchPressed && swatch >= 0)
            m_pendingColor = swatch;
        else if (m_pressedOutsidePalette && inside)
            m_pressedOutsidePalette = false;
        return false;
    case _event::TOUCH_ENDED:
        if (m_swatchPressed) {
            m_colorIndex = m_pendingColor;
            m_swatchPressed = false;
            m_subState = ChatView;
        } else if (m_pressedOutsidePalette) {
            m_pressedOutsidePalette = false;
            m_subState = ChatView;
        }
        return false;
    default:
        return false;
    }
}

void OrvixStateChat::UpdateAnimationChat()
{
    if (m_dragging) {
        // While dragging, the speed is what the list has moved since m_scrollPrev was last taken;
        // it is what remains for the glide after release.
        m_velocity = m_scroll - m_scrollPrev;
        m_scrollPrev = m_scroll;
    } else if (m_velocity != 0) {
        // Taking 5 from a speed of 3 would turn the list round, so small speeds go straight to
        // zero. A speed of 12 falls to 7, 2 and 0, moving the list 9 more pixels.
        if (m_velocity >= -kFriction && m_velocity <= kFriction)
            m_velocity = 0;
        else
            m_velocity += m_velocity > 0 ? -kFriction : kFriction;
        SetScroll(m_scroll + m_velocity);
    }
    m_buttons->Update();
    AskPeerPhoto();
}

// Asks for one photo at a time, because the answer does not name its room: m_photoRoomInfo
// remembers where it belongs. It points into m_roomInfos, so the record must not go while the
// request is pending. A room without a single peer is passed over until it has one.
void OrvixStateChat::AskPeerPhoto()
{
    if (m_photoPending)
        return;
    for (auto& [address, info] : m_roomInfos) {
        if (!info.privateView || info.peerPhoto)
            continue;
        if (const char* peer = Peer(m_roomList->Find(address.c_str()))) {
            m_gl_user->sendGetUserPhoto(peer);
            m_photoPending = true;
            m_photoRoomInfo = &info;
            return;
        }
    }
}

} // namespace orvix
