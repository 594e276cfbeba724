#pragma once
// The overlay's chat screen (state 6): up to eight multi-user rooms, one
// shown at a time behind a strip of tabs, each with its own history for as
// long as the screen lives. The player types coloured messages (sent as
// "\<colour>\<text>"; the own message comes back from the room like any
// other), opens rooms "<n>-<user>" with the lowest free n, leaves rooms,
// leaves the chat, invites friends (a room invitation when online, an
// offline message 77 otherwise, picked through the friends screen) and
// offers friendship (59) to strangers by tapping their names.
//
// The main menu, the friends screen and the invitation pop-up each hand it
// one room the chat has already made or joined; the screen base forwards
// room traffic here wherever the screen lies in the stack. A join that
// hears neither the player's own presence nor a configuration result
// within 30 s is taken as done, with a notice.
//
// Every message keeps its layout at the list's width, so the list and its
// height cost a walk over cached heights, not a layout of the history.
//
// OrvixStateChat.cpp holds the rooms, actions and the frame;
// OrvixStateChat_Answers.cpp the service and chat callbacks;
// OrvixStateChat_View.cpp the drawing, touches and scrolling.

#include "NEW_STYLE_Game/OrvixState.h"

#include <list>
#include <map>
#include <memory>
#include <string>

namespace orvix {

class CGLImage;
class COrvixFont;
class TavrixChatRoom;
class TavrixChatRoomList;

class OrvixStateChat : public OrvixState
{
public:
    enum ChatSubState
    {
        ChatView = 1,
        Busy = 2,
        ColorPalette = 3,
        ConfirmExit = 4,
        ConfirmLeaveRoom = 5,
        ConfirmAddFriend = 6,
        NoticeBox = 7,
    };
    enum
    {
        ITEM_SEND = 0x0C00,
        ITEM_EXIT = 0x0C01,
        ITEM_COLOR = 0x0C02,
        ITEM_INVITE = 0x0C03,
        ITEM_LEAVE_ROOM = 0x0C04,
        ITEM_NEW_ROOM = 0x0C05,
        ITEM_TEXT = 0x0C06,
        ITEM_YES = 0x0700,
        ITEM_NO = 0x0701,
    };
    static constexpr int kMaxRooms = 8;
    static constexpr int kMaxParticipantsToInvite = 20;
    static constexpr int kJoinTimeoutMs = 30000;
    static constexpr int kColors = 8;
    // Nicks and friend names are kept in fields of this size.
    static constexpr int kNameSize = 16;
    static constexpr int kInputSize = 256;
    // The sender of the screen's own notices.
    static constexpr const char* kSystemSender = "Velmora";

    // One line of a room's history, its colour prefix removed.
    struct MsgRecord
    {
        MsgRecord(std::string sender, std::string text, int color, bool senderIsFriend);

        std::string sender;
        std::string text;
        int color;
        bool senderIsFriend;
        // Lines of the text at the list's width; 0 until laid out.
        int lines = 0;
    };

    // One room's history and view; move-only (it owns the peer's photo).
    struct ChatRoomInfo
    {
        ChatRoomInfo();
        ~ChatRoomInfo();
        ChatRoomInfo(ChatRoomInfo&&) noexcept;
        ChatRoomInfo& operator=(ChatRoomInfo&&) noexcept;

        std::list<MsgRecord> messages;
        // Joined (1) or joining (2): the sub-state the screen takes when it
        // turns to this room after leaving another.
        int state = ChatView;
        // When the join began; -1 while no join is timed.
        int joinStart = -1;
        // A two-person room: the peer's photo and name instead of senders.
        bool privateView = true;
        bool peerIsFriend = true;
        // Null until fetched; an empty image when there is none.
        std::unique_ptr<CGLImage> peerPhoto;
        // The list's height: the messages' line heights + 10 each.
        int contentHeight = 0;
    };

    // Takes the room, which the chat has made or joined.
    OrvixStateChat(OrvixStateHandler* handler, TavrixChatRoom* room);
    ~OrvixStateChat() override;

    // Takes a further room and shows it, joining.
    void AddChatRoom(TavrixChatRoom* room);
    bool IsInRoom(const char* room) const;
    // Whether a room's address begins with the name and '@', in any case.
    bool IsExist(const char* name) const;
    // Recomputes the room's private view from its participants and senders.
    void CheckShowAvatar(const char* room, const char* nick);

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, const char* data, int length) override;
    void OnRequestFailure(int id, int code) override;
    void OnChatDisconnect(int code) override;
    void OnChatRoomMessage(const char* room, const char* sender, const char* body) override;
    void OnChatRoomPresence(const char* room, const char* nick, int kind) override;
    void OnChatRoomInvitationDecline(const char* room, const char* invitee, const char* reason) override;
    void OnChatRoomConfigResult(const char* room, bool success) override;
    bool HandleEvent(const _event& event) override;
    const OrvixMenu* GetShownPageMenu() const override;
    // In the chat view its exit (the frame's back button is not used here).
    int BackItem() const override;
    // Sends what the text entry left, invites the friend the picker chose.
    void SwitchState() override;
    void Paint() override;
    void UpdateAnimation() override;
    int State() const override { return STATE_CHAT; }
    bool IsProcess() const override { return false; }

    // The list's height of the shown room and the scroll range from it.
    void UpdateMobileHeight();
    // The sender whose name band lies at that height of the talker column
    // (a stranger or a friend, never the player or a notice); null.
    const char* GetPosTalker(int y) const;

    // Read by tests and the invitation pop-up.
    int GetSubState() const { return m_subState; }
    bool IsFriendListLoaded() const { return m_friendsLoaded; }
    int GetRoomCount() const;
    TavrixChatRoom* GetCurRoom() const { return m_curRoom; }
    const ChatRoomInfo* GetRoomInfo(const char* room) const;
    int GetColorIndex() const { return m_colorIndex; }
    int GetPendingColor() const { return m_pendingColor; }
    int GetScroll() const { return m_scroll; }
    int GetScrollMax() const { return m_scrollMax; }
    char* GetInputText() { return m_inputText; }

private:
    using RoomInfos = std::map<std::string, ChatRoomInfo>;

    // Rooms and actions.
    ChatRoomInfo& StartJoin(TavrixChatRoom* room);
    void SendInput();
    void OpenNewRoom();
    void LeaveCurrentRoom();
    void AskInvite();
    void InvitePicked();
    void Notice(int title, int text, int nextSubState);
    void Confirm(int title, const char* text, int nextSubState);
    void OnConfirmYes();
    void ShowRoom(TavrixChatRoom* room, bool newest);
    // Forgets a record's photo request before the record goes or is reset.
    void DropPhotoRequest(const ChatRoomInfo* info);
    void CheckJoinTimeouts();

    // Answers and callbacks.
    void OnFriendList();
    void OnPeerPhotoPath();
    void OnPeerPhoto(const char* data, int length);
    void EndPhotoRequest(std::unique_ptr<CGLImage> photo);
    ChatRoomInfo* Find(const char* room);
    void AddNotice(ChatRoomInfo& info, const char* text);
    void AddMessage(ChatRoomInfo& info, MsgRecord record);
    void ShowNewest();

    // Names.
    bool IsPlayer(const char* name) const;
    static bool IsFriend(const char* name);
    static bool IsParticipant(TavrixChatRoom* room, const char* name);
    // The participant of a two-person room who is not the player; null.
    const char* Peer(TavrixChatRoom* room) const;

    // View.
    COrvixFont* MessageFont() const;
    // Lines of a message's text at the list's width.
    int LineCount(const std::string& text) const;
    // The message's height in the list (lines x line height).
    int TextHeight(const MsgRecord& message) const;
    void PaintChat();
    void PaintPrivateView();
    void PaintMessages();
    void PaintScrollbar();
    void PaintTabs();
    void PaintSetColor();
    void PaintMessageRect(int y, int height, bool own);
    bool HandleEventChat(const _event& event);
    bool HandleEventSetColor(const _event& event);
    bool PressChat(int x, int y);
    void HoldChat(int x, int y);
    void ReleaseChat(int x, int y);
    void AskAddFriend(const char* name);
    void SetScroll(int scroll);
    int ThumbY() const;
    // The room whose tab holds x; null.
    TavrixChatRoom* TabAt(int x) const;
    void UpdateAnimationChat();
    void AskPeerPhoto();

    TavrixChatRoom* m_curRoom = nullptr;
    std::unique_ptr<TavrixChatRoomList> m_roomList;
    int m_subState = Busy;
    char m_inputText[kInputSize] = {};
    RoomInfos m_roomInfos;
    ChatRoomInfo* m_curRoomInfo = nullptr;
    int m_colorIndex = 0;
    int m_pendingColor = 0;
    std::unique_ptr<OrvixMenu> m_buttons;
    std::unique_ptr<OrvixMenu> m_confirmMenu;
    bool m_photoPending = false;
    ChatRoomInfo* m_photoRoomInfo = nullptr;
    int m_scroll = 0;
    int m_scrollPrev = 0;
    int m_touchY = 0;
    bool m_dragging = false;
    int m_velocity = 0;
    int m_scrollMax = 0;
    bool m_thumbDragging = false;
    bool m_tabPressed = false;
    bool m_swatchPressed = false;
    bool m_pressedOutsidePalette = false;
    std::unique_ptr<char[]> m_inviteeName;
    char m_addFriendName[kNameSize] = {};
    bool m_friendsLoaded = false;
    bool m_friendsRequested = false;
    bool m_invitePending = false;
};

} // namespace orvix
