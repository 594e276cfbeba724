#pragma once
// The overlay's trophy screen (state 9): one card per game of the player's
// game list on a carousel drawn in perspective, each with the game's icon,
// name and trophy score and a grid of all its trophies, the won ones with
// their icons and the others locked; a tapped trophy shows its name, points
// and description on the card. The main menu pushes it once the game list
// (request 63) has arrived.
//
// Loading runs one request at a time while the player browses: every game
// icon not in the cache (90), the won trophies per game (87), every game's
// full list (86), then the icons of won trophies not in the cache (84).
// A failed 87 or 86 stops the chain; a failed icon is skipped (the card
// keeps its loading frames).
//
// The game count is read once, here; the per-game arrays are sized by it.
//
// OrvixStateTrophy.cpp holds construction and the loading chain;
// OrvixStateTrophy_Carousel.cpp the drawing and the touches.

#include "NEW_STYLE_Game/OrvixState.h"
#include "NEW_STYLE_Game/OrvixState/OrvixGameInfo.h"

#include <memory>

namespace orvix {

struct TrophyInfo;

class OrvixStateTrophy : public OrvixState
{
public:
    explicit OrvixStateTrophy(OrvixStateHandler* handler);
    ~OrvixStateTrophy() override;

    void OnRequestSuccess(int id, const char* data, int length) override;
    void OnRequestFailure(int id, int code) override;
    bool HandleEvent(const _event& event) override;
    void SwitchState() override { }
    void Paint() override;
    // Starts the loading chain on the first frame.
    void UpdateAnimation() override;
    int State() const override { return STATE_TROPHY; }
    bool IsProcess() const override { return false; }

    // Rows of the game's trophy grid.
    int GetPageLines(int game) const;

    // Read by tests.
    int GameCount() const { return m_gameCount; }
    const OrvixGameInfo& MyGame(int i) const { return m_myGames[size_t(i)]; }
    const OrvixGameInfo& AllGame(int i) const { return m_allGames[size_t(i)]; }
    int CarouselPos() const { return m_carouselPos; }
    int CurGame() const { return m_curGame; }
    int SelectedTrophy(int game) const { return m_selectedTrophy[size_t(game)]; }
    int PageScroll(int game) const { return m_pageScroll[size_t(game)]; }

private:
    // Where the chain is: an answer of another phase is dropped.
    enum Phase
    {
        NotStarted,
        GameIcons,
        UserLists,
        FullLists,
        TrophyIcons,
        Ended,
    };

    // The chain.
    void LoadGameIcon();
    // 87 (won trophies) or 86 (full list) for game listIndex, by phase.
    void AskTrophyList();
    void LoadCurTrophyIcon();
    void OnGameIcon(const char* data, int length);
    // Answers 87 and 86: the next game's list, or the next phase.
    void OnTrophyList(Phase phase, const char* data, int length);
    void OnTrophyIcon(const char* data, int length);
    // The won trophy whose icon is loading, or null.
    TrophyInfo* IconTrophy() const;

    // The carousel.
    void PaintCover(int k);
    void PaintCardHead(int game, float left);
    void PaintDetails(int game, float left, int scoreRight);
    void PaintGrid(int game, float left);
    void PaintLoadingIcon(int x, int y, float scale);
    bool HandleEventView(const _event& event);
    void Held(int x, int y);
    void Tap(int x, int y);
    // A press that moved decides what it drags.
    void StartGesture(int dx, int dy);
    // The end of a slide: the carousel snaps to a card.
    void Release(int x);

    int m_startX = 0;
    bool m_sliding = false;
    int m_slideOffset = 0;
    int m_carouselPos = 0;
    bool m_thumbDragging = false;
    int m_touchY = 0;
    bool m_listDragging = false;
    const int m_gameCount;
    std::unique_ptr<int[]> m_pageScroll;
    int m_curGame = 0;
    std::unique_ptr<int[]> m_selectedTrophy;
    bool m_pressed = false;
    // Per game: name, id, score, icon and the player's won trophies.
    std::unique_ptr<OrvixGameInfo[]> m_myGames;
    // Per game: the full trophy list.
    std::unique_ptr<OrvixGameInfo[]> m_allGames;
    int m_listIndex = 0;
    int m_iconGame = 0;
    int m_iconTrophy = 0;
    Phase m_phase = NotStarted;
};

} // namespace orvix
