// The HUD's commands of the challenge screens and the tutorial: leaving
// the list or a challenge's page, picking and starting a challenge, a
// tutorial row's controls, and starting, skipping and leaving the tutorial.

#include "Core/Logs.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/IWorldManager.h"

namespace {

constexpr const char* kPlayAutomat = "Player.graphml";
constexpr const char* kChallengeListAutomat = "PlayerStartChallenge.graphml";
// The NPC comes back once the player leaves its screens.
constexpr const char* kNpcReappears = "npc_fx_reapare";
constexpr int kNpcBlendMs = 200;

} // namespace

// A challenge button holds the reward screen open: the command only closes
// it, and play stays frozen until the next touch.
bool HudMenu::CloseRewardScreen()
{
    if (!m_challengeButtonTouched || !SkaterFlag(ISkater::HUD_REWARD_SCREEN))
        return false;
    SetSkaterFlag(ISkater::HUD_REWARD_SCREEN, false);
    SetSkaterFlag(ISkater::HUD_GAMEPLAY_FROZEN, true);
    m_challengeButtonTouched = false;
    return true;
}

// From the list (no challenge selected) back to play; from a challenge's
// page back to the list.
void HudMenu::ExitChallengeScreen(const char* args)
{
    if (CloseRewardScreen())
        return;
    ISkater* skater = Skater();
    if (skater && skater->GetSelectedChallenge() != -1) {
        BackToChallengeList(args);
        return;
    }
    CallFlashFunction("hide_chal_scr1");
    if (skater) {
        skater->ResetChallenge();
        skater->ResetCameraPos();
    }
    ShowControls(true);
    if (IWorldManager* world = World())
        world->SetCameraAnim("");
    if (skater)
        skater->LoadNamedAutomat(kPlayAutomat);
    NpcReappears();
    Raise(EvShowScore());
    CloseChallengeScreen();
    CallFlashFunction("exit_challenge_screen");
}

void HudMenu::BackToChallengeList(const char*)
{
    if (ISkater* skater = Skater()) {
        skater->SelectChallenge(-1);
        skater->ResetChallenge();
        skater->LoadNamedAutomat(kChallengeListAutomat);
    }
    Raise(EvHideScore());
}

// A number the skater does not offer is refused (logged) and the list stays.
void HudMenu::ChallengeSelected(const char* args)
{
    if (CloseRewardScreen())
        return;
    ISkater* skater = Skater();
    if (skater && skater->SelectChallenge(ArgInt(args)))
        CallFlashFunction("hide_chal_scr1");
}

void HudMenu::StartSelectedChallenge(const char*)
{
    ISkater* skater = Skater();
    if (skater)
        skater->StartChallenge();
    ShowControls(true);
    NpcReappears();
    if (skater)
        skater->ChallengeRespawn(false);
    CloseChallengeScreen();
}

void HudMenu::NpcReappears()
{
    if (IWorldManager* world = World())
        world->SetNpcEffectAnim(kNpcReappears, false, kNpcBlendMs, 1.0f);
}

void HudMenu::CloseChallengeScreen()
{
    if (m_menu)
        m_menu->m_movie->SetTextBufferingEnabled(true);
    SetSkaterFlag(ISkater::HUD_CHALLENGE_SCREEN, false);
}

// Rows outside 1 to 5 are logged and ignored; a done row keeps its name.
void HudMenu::SwitchMoveList(const char* args)
{
    const int row = ArgInt(args);
    if (!IsTrickRow(row))
        return;
    const TutorialChallenge* tutorial = CurrentTutorial();
    if (tutorial && !tutorial->GetTrickCompleted(row))
        Skater()->SetChallengeTrickDesc(row);
}

TutorialChallenge* HudMenu::CurrentTutorial()
{
    ISkater* skater = Skater();
    Challenge* challenge = skater ? skater->GetCurrentChallenge() : nullptr;
    return challenge && challenge->GetKind() == Challenge::KIND_TUTORIAL ? static_cast<TutorialChallenge*>(challenge)
                                                                         : nullptr;
}

void HudMenu::SkipTutorial(const char*)
{
    if (ISkater* skater = Skater())
        skater->SkipTutorial();
}

// The tutorial opens on its current box and waits for a tap; nothing more
// while the screen fades.
void HudMenu::FreezeTutorial(const char* args)
{
    const bool frozen = SameWord(args, "true");
    HoldSkaterNode(frozen);
    const IWorldManager* world = World();
    if (!frozen || (world && world->IsFading()))
        return;
    SetSkaterFlag(ISkater::HUD_TAP_WAIT, true);
    SetSkaterFlag(ISkater::HUD_BUY_PROMPT, false);
    ShowTutorialHud();
    if (ISkater* skater = Skater()) {
        skater->goToFirstTutorialBox();
        skater->resetForTutorial();
    }
    SetSkaterFlag(ISkater::HUD_GAME_PAUSED, true);
    m_gamePaused = true;
    CallFlashFunction("exit_chal_tricklist");
    m_trickListShown = false;
}

void HudMenu::RequestExitChallenge(const char* args)
{
    m_exitChallengeRequested = SameWord(args, "true");
}

// A score challenge whose result waits keeps the scoreboard for it.
void HudMenu::ExitTutorial(const char* args)
{
    if (ISkater* skater = Skater())
        skater->LeaveTutorial(SameWord(args, "true"));
    if (SkaterFlag(ISkater::HUD_CHALLENGE_RESULT))
        return;
    CallFlashFunction("show_scoreboard");
    CallFlashFunction("push_score");
}
