/*
 * Turns single events from play into trophy progress, using flags for chains of steps and counters
 * for rows. Each event moves only its own chain; the step that completes one resets it before
 * calling Unlock, which passes the number to the application. A chain can therefore complete, and
 * report, more than once in a run.
 */
#include "Game/Trophy/Trophy.h"

#include "Core/Application.h"

#include <algorithm>

void Trophy::GrindedOnRainbow()
{
    m_rainbowArmed = true;
}

void Trophy::OverTheRainbowGrindDone()
{
    UnlockWhenArmed(m_rainbowArmed, kRainbowTrophy);
}

void Trophy::MelonSquasherTrickDone(int trick)
{
    if (trick == kMelonSquasherTrick)
        m_melonSquasherTrickDone = true;
}

void Trophy::ResetMelonSquasher()
{
    m_melonSquasherState = 0;
    m_melonSquasherTrickDone = false;
}

void Trophy::Jumped()
{
    if (m_onCar)
        m_jumpedFromCar = true;
}

void Trophy::IsOnCar(bool on)
{
    // On, jump, on again unlocks. m_onCar then stays set, so the next jump arms the chain again.
    if (!on)
        m_onCar = m_jumpedFromCar = false;
    else if (m_jumpedFromCar)
        UnlockWhenArmed(m_jumpedFromCar, kCarJumpTrophy);
    else
        m_onCar = true;
}

void Trophy::LandedInPool()
{
    UnlockWhenArmed(m_skydiveArmed, kSkydiveTrophy);
}

void Trophy::StopGrinding()
{
    // A stop without a start is ignored, so one grind cannot count twice.
    if (!m_grinding)
        return;
    m_grinding = false;
    if (++m_grindsInARow == kGrindsInARow) {
        m_grindsInARow = 0;
        Unlock(kRailRiderTrophy);
    }
}

void Trophy::WaterslidesGrindDone(int grind)
{
    const int* const first = m_waterslideGrinds;
    const int* const seen = first + m_waterslideCount;
    // Only the first m_waterslideCount entries are valid. Grinds 7, 7, 9 count as two.
    if (std::find(first, seen, grind) != seen)
        return;
    m_waterslideGrinds[m_waterslideCount++] = grind;
    if (m_waterslideCount == kWaterslideGrinds) {
        m_waterslideCount = 0;
        Unlock(kWaterslidesTrophy);
    }
}

void Trophy::ChallengeDone()
{
    // A bail also costs the wins before it.
    if (m_bailedInChallenge) {
        ClearChallengeRow();
        return;
    }
    if (++m_challengesInARow == kChallengesInARow) {
        ClearChallengeRow();
        Unlock(kBringItOnTrophy);
    }
}

void Trophy::ResetBringItOn()
{
    ClearChallengeRow();
}

void Trophy::ClearChallengeRow()
{
    m_challengesInARow = 0;
    m_bailedInChallenge = false;
}

void Trophy::UnlockWhenArmed(bool& armed, int trophy)
{
    if (!armed)
        return;
    armed = false;
    Unlock(trophy);
}

void Trophy::Unlock(int trophy)
{
    Application::GetInstance().UnlockTrophy(trophy);
}
