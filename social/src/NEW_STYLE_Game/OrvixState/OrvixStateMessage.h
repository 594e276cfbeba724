#pragma once
// The overlay's mailbox (state 8): the received messages (the inbox) and
// the sent ones (the sent box), a message opened to read (with its first
// web link underlined and opened by a tap), the writing view for a new
// message or a reply, deleting, adding a message's sender as a friend, and
// friend requests and notices, which arrive as messages and are answered
// in a yes/no box. Every action is one request; the screen waits under the
// loading animation until its answer shows the next view.
//
// Opened by the home screen it starts on the inbox; opened by the friends
// screen with a receiver it starts on the writing view addressed to them
// and leaves the stack on back and once the notice of a sent message is
// dismissed.
//
// The message list lives in the shared message component, read by index,
// never copied. Titles and bodies players write travel in Base64 and are
// decoded in the component's own buffers when they arrive.
//
// OrvixStateMessage.cpp holds construction, actions and touches;
// OrvixStateMessage_Answers.cpp the service's answers and failures;
// OrvixStateMessage_Views.cpp the drawing, scrolling and the glide.

#include "NEW_STYLE_Game/OrvixState.h"
#include "NEW_STYLE_Game/OrvixState/MessageLink.h"
#include "NEW_STYLE_Game/OrvixState/MessageScroll.h"

#include <memory>

namespace orvix {

class COrvixFont;

class OrvixStateMessage : public OrvixState
{
public:
    enum MessageSubState
    {
        Inbox = 0,
        Reading = 1,
        Writing = 2,
        SentBox = 3,
        Busy = 4,
        MessageBox = 5,
    };
    enum
    {
        ITEM_WRITE = 0x800,
        ITEM_DELETE = 0x801,
        ITEM_REFRESH = 0x804,
        ITEM_SENT_BOX = 0x805,
        ITEM_REPLY = 0x900,
        ITEM_READ_DELETE = 0x901,
        ITEM_ADD_FRIEND = 0x902,
        ITEM_PICK_FRIEND = 0xB01,
        ITEM_YES = 0x700,
        ITEM_NO = 0x701,
    };
    // Message types: one bit each; the requests take a mask of them.
    enum
    {
        TYPE_SERVICE = 1,
        TYPE_PLAYER = 2,
        TYPE_FRIEND_REQUEST = 4,
        TYPE_NOTICE = 8,
        TYPE_NOTICE_2 = 16,
        TYPE_SERVICE_2 = 32,
        TYPES_ALL = 63,
    };
    static constexpr int kReceiverSize = 16;
    static constexpr int kTitleSize = 32;
    static constexpr int kBodySize = 180;
    static constexpr int kRowHeight = 46;
    static constexpr int kListTop = 50;
    static constexpr int kListHeight = 184;
    static constexpr int kVisibleRows = 4;
    static constexpr int kVisibleLines = 7;
    static constexpr int kTextTop = 115;
    static constexpr int kBarRange = 154;
    static constexpr int kTextFont = 6;

    // receiver: the writing view addressed to that name (copied); null: the inbox.
    OrvixStateMessage(OrvixStateHandler* handler, const char* receiver);
    ~OrvixStateMessage() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, const char* data, int length) override;
    void OnRequestFailure(int id, int code) override;
    bool HandleEvent(const _event& event) override;
    const OrvixMenu* GetShownPageMenu() const override;
    // The view goes on as it was (a text entry or the picker filled its buffer).
    void SwitchState() override { }
    void Paint() override;
    // The glide, the menus, then the base.
    void UpdateAnimation() override;
    int State() const override { return STATE_MESSAGE; }
    bool IsProcess() const override { return m_subState == Busy; }

    // Unread headers of the list.
    static int GetNewMsgCount();

    // The offset of the list or text shown, clamped.
    void ChangeOffset(int offset);
    // The text views' offset for a text of lines under visible lines of the
    // font; the link and the thumb follow it.
    void ChangeMsgBoxOffset(int offset, int lines, int visible, COrvixFont* font, int barRange);
    bool IsTouchInLinkArea(int x, int y) const;
    // The reading and writing views' scroll-bar track and thumb.
    void PaintHScoreBar();

    // Read by tests.
    int GetSubState() const { return m_subState; }
    int GetReturnState() const { return m_returnState; }
    int GetSelected() const { return m_selected; }
    int GetScrollOffset() const { return m_scroll.Offset(); }
    int GetBarPos() const { return m_barPos; }
    int GetLineCount() const { return m_lineCount; }
    bool IsConfirmShown() const { return m_confirmShown; }
    const MessageLink& GetLink() const { return m_link; }
    const char* GetTitle() const { return m_title; }
    char* GetReceiver() { return m_receiver; }
    char* GetBody() { return m_body; }
    OrvixMenu* GetReadMenu() const { return m_readMenu.get(); }

private:
    // Construction.
    void BuildMenus();

    // Actions.
    void Back();
    void Send();
    // Returns to returnState after the answer: returnState = subState, Busy.
    void Wait();
    void StartWriting(const char* receiver);
    void AskDelete();
    void Confirm(bool yes);
    void DeleteSelected();
    void FetchInbox();
    void FetchSentBox();
    void ShowBox(int title, const char* text, int returnState);
    void OpenSelected();
    // The message read: its header's index, type and sender ("" for none).
    static int ReadPosition();
    static int ReadType();
    static const char* ReadSender();

    // Touches.
    enum DragTouch
    {
        NoDrag, // the event is not part of a drag
        DragStarted,
        DragHeld,
        DragEnded, // released after the finger moved
        Tapped, // released without moving
    };
    DragTouch HandleDrag(const _event& event, bool startsHere);
    bool HandleEventList(const _event& event);
    void ReleaseOnList(int x, int y);
    bool HandleEventReading(const _event& event);
    bool HandleEventWriting(const _event& event);
    bool HandleEventMessageBox(const _event& event);
    void PushEntry(int title, char* buffer, int maxLength, bool isView);

    // Answers.
    void OnHeaders();
    void OnRead();
    void OnFriendList();
    void OnSentHeaders();
    void OnReadSent();
    void ShowReadingView();
    static const char* SuccessLog(int id);
    static const char* FailureLog(int id);

    // Drawing.
    struct ListLook;
    void PaintView(int view);
    void PaintList(const ListLook& look);
    void PaintRow(const ListLook& look, int i, int y);
    void PaintReading();
    void PaintWriting();
    void PaintHeading(int title, int lineY);
    // Wraps the text in the font to the width; the line count (0 without the font).
    int WrapPage(int font, const char* text, int width);
    void DrawPage(int font, const char* text, int x, int y, int anchor, int maxLines);
    int TextLineHeight() const;
    int TextLineSpacing() const;

    int m_subState;
    int m_returnState;
    int m_selected;
    char m_receiver[kReceiverSize] = {};
    // Opened with a receiver (the name itself is copied at once: the
    // friends screen's list may change under it).
    bool m_presetReceiver;
    char m_title[kTitleSize] = {};
    char m_body[kBodySize] = {};
    char m_bodyWithCaret[kBodySize + 1] = {};
    int m_barPos = 0;
    MessageScroll m_scroll{ kRowHeight };
    bool m_thumbGrabbed = false;
    bool m_confirmShown = false;
    std::unique_ptr<OrvixMenu> m_inboxMenu;
    std::unique_ptr<OrvixMenu> m_readMenu;
    std::unique_ptr<OrvixMenu> m_writeMenu;
    std::unique_ptr<OrvixMenu> m_confirmMenu;
    std::unique_ptr<OrvixMenu> m_sentMenu;
    bool m_deletePending = false;
    bool m_sentNotice = false;
    bool m_readAfterRefresh = false;
    // The message to read then, by id: the refreshed list can put another
    // message in the selected row.
    int m_readAfterRefreshId = 0;
    bool m_readingSent = false;
    int m_lineCount = 0;
    MessageLink m_link;
    bool m_linkPressed = false;
};

} // namespace orvix
