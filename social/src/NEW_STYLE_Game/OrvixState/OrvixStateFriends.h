#pragma once
// The overlay's friends screen (state 2): the friend list (avatar, flag,
// reputation stars, name, trophy score, online state) and a friend's
// detail page, from which the player deletes the friend, rates them, writes
// them a message, invites them to a chat (a room invitation when online,
// an offline message in their language otherwise) or to play (the overlay
// then ends and the host starts the game). It also adds friends by name.
// Avatars come from the picture cache or are downloaded one at a time.
// The comparison with a friend (FriendComparison) shows the games both
// have, then one game's trophies either has won.
//
// With a name buffer it is the friend picker of the chat and messages
// screens: a tap on a friend writes the name and pops back.
//
// The screen never copies the friend list: it reads the shared friend
// component by index, whose getters answer empty values outside the list.
// The avatar array follows each friend-list answer; an avatar answer for a
// list that changed under it is dropped.
//
// OrvixStateFriends.cpp holds construction, actions, touches and the frame;
// OrvixStateFriends_Answers.cpp the service's answers and failures;
// OrvixStateFriends_Pages.cpp the drawing; OrvixStateFriends_Compare.cpp the
// comparison's answers and pages.

#include "NEW_STYLE_Game/OrvixState.h"
#include "NEW_STYLE_Game/OrvixState/FriendComparison.h"
#include "NEW_STYLE_Game/OrvixState/FriendScrollList.h"
#include "NEW_STYLE_Game/OrvixTouchRect.h"

#include <memory>
#include <string>
#include <vector>

namespace orvix {

struct TrophyInfo;

class OrvixStateFriends : public OrvixState
{
public:
    enum FriendsSubState
    {
        List = 1,
        Detail = 2,
        Busy = 3,
        Delete = 4,
        Evaluate = 5,
        Compare = 6,
        CompareDetail = 7,
        GameSet = 8,
        MessageBox = 9,
    };
    enum FriendScroll
    {
        FriendList = 0,
        CommonGameList = 1,
        GameTrophyList = 2,
        ScrollCount = 3,
    };
    enum
    {
        ITEM_ADD = 0x500,
        ITEM_DELETE = 0x600,
        ITEM_INVITE_PLAY = 0x601,
        ITEM_CHAT = 0x602,
        ITEM_WRITE = 0x603,
        ITEM_COMPARE = 0x604,
        ITEM_MODE_1 = 0x605,
        ITEM_MODE_3 = 0x606,
        ITEM_YES = 0x700,
        ITEM_NO = 0x701,
    };
    // Names are kept in fields of this size (15 characters and a zero).
    static constexpr int kNameSize = 16;
    // Friend state: a friend in it cannot be opened or picked.
    static constexpr int kUnavailable = 4;

    // pickBuffer: picker mode, the caller's 16-byte buffer; null otherwise.
    // The caller has fetched the friend list.
    OrvixStateFriends(OrvixStateHandler* handler, char* pickBuffer);
    ~OrvixStateFriends() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, const char* data, int length) override;
    void OnRequestFailure(int id, int code) override;
    bool HandleEvent(const _event& event) override;
    const OrvixMenu* GetShownPageMenu() const override;
    // Resumes the avatars when the screen is on top again.
    void SwitchState() override;
    void Paint() override;
    void UpdateAnimation() override;
    int State() const override { return STATE_FRIENDS; }
    bool IsProcess() const override { return m_subState == Busy; }

    // The avatar array rebuilt for n friends (the index under download
    // forgotten), the cached pictures taken, the first missing one asked.
    void ChangeFriendCount(int n);
    void LoadAllFriendAvatar();
    void UpdateFriendAvatar();

    // The bar of a comparison list that scrolls: its track and thumb.
    void PaintScrollBar(FriendScroll s);

    // Read by tests.
    int GetSubState() const { return m_subState; }
    int GetReturnState() const { return m_returnState; }
    int GetShownFriend() const { return m_shownFriend; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    int GetPlayMode() const { return m_playMode; }
    int GetRating() const { return m_rating; }
    const FriendScrollList& GetList(FriendScroll s) const { return m_lists[s]; }
    FriendScrollList& GetList(FriendScroll s) { return m_lists[s]; }
    // Null while not loaded; an empty image for the default picture.
    CGLImage* GetAvatar(int i) const;
    char* GetAddName() { return m_addName; }
    const FriendComparison& GetComparison() const { return m_comparison; }

    // The comparison's pages: the common games, and one game's trophies.
    void PaintCompare();
    void PaintCompareDetail();

private:
    // Construction.
    void BuildMenus();
    void BuildDetailMenu(bool inviteToPlay);

    // Touches by page.
    bool HandleEventList(const _event& event, FriendScroll s);
    void SelectRow(FriendScroll s, int row);
    bool HandleEventDetail(const _event& event);
    bool HandleEventEvaluate(const _event& event);
    bool HandleEventGameSet(const _event& event);
    void CloseMessageBox();
    void UpdateAnimationList(FriendScroll s);
    void CheckAddName();
    void Back();

    // Answers.
    void AskFriendList();
    void OnFriendList();
    void InviteToPlay();
    void InviteToChat(int index);
    // Whether the avatar answer is for the friend it was asked for.
    bool IsAvatarAnswerCurrent() const;
    void OnAvatar(const char* data, int length);
    void OnAvatarFailure(int code);
    void HandOverToHost();
    void ShowBox(const char* title, const char* text, int returnState);
    // The comparison's answers; whether the id was one of them.
    bool OnComparisonAnswer(int id, const char* data, int length);
    void ShowCompare();
    void OpenCompareDetail(int game);

    // Drawing.
    void PaintList();
    void PaintFriendRow(int i, int y);
    void PaintDetail();
    void PaintEvaluate();
    void PaintGameSet();
    void PaintFlag(int i, int x, int y);
    void PaintState(int i, int x, int y, int anchor, int pageWidth);
    void PaintCompareHead();
    void PaintCompareRow(int k, int y);
    void PaintCompareTrophy(const TrophyInfo& trophy, int row, int y);
    // A game or trophy icon's size x size pixels scaled at (x, y), or the
    // loading frames scaled by loadingScale.
    void PaintIcon(CGLImage* icon, int size, float scale, float loadingScale, int x, int y);
    // The state's text (string 30 filled with the current game) into out.
    static const char* StateText(int i, char* out, int outSize);

    // The friend's name, or "" outside the list.
    static const char* FriendName(int i);

    int m_avatarIndex = -1;
    // The avatar id asked for at m_avatarIndex, to know a stale answer.
    std::string m_avatarAsked;
    std::unique_ptr<OrvixMenu> m_addMenu;
    std::unique_ptr<OrvixMenu> m_detailMenu;
    std::unique_ptr<OrvixMenu> m_confirmMenu;
    std::unique_ptr<OrvixMenu> m_playModeMenu;
    _TouchRect m_reputationRect{ 145, 42, 138, 72 };
    int m_rating = 0;
    bool m_ratingPressed = false;
    char m_addName[kNameSize] = {};
    FriendScrollList m_lists[ScrollCount];
    int m_subState = List;
    int m_returnState = List;
    int m_selectedIndex = -1;
    int m_shownFriend = -1;
    char* m_pickBuffer;
    std::vector<std::unique_ptr<CGLImage>> m_avatars;
    bool m_inviteAfterReget = false;
    bool m_chatAfterReget = false;
    bool m_regetAfterBox = false;
    int m_playMode = 1;
    bool m_playLogoutPending = false;
    // The whole name, however long, to find the friend in the new list.
    std::string m_targetName;
    bool m_thumbGrabbed = false;
    FriendComparison m_comparison;
};

} // namespace orvix
