#pragma once
// The progress of the trophies that take more than one action. The skater
// reports what happens in play (grinds, jumps, landings, tricks, challenge
// ends) and a chain that completes unlocks its trophy through
// Application::UnlockTrophy. The application makes one at start-up and keeps
// it for the run; nothing is saved, so progress starts again every run.
//
// The operations are virtual so that tests can record what the skater
// reports.

class Trophy
{
public:
    static constexpr int kRainbowTrophy = 0;
    static constexpr int kSkydiveTrophy = 2;
    static constexpr int kRailRiderTrophy = 3;
    static constexpr int kWaterslidesTrophy = 4;
    static constexpr int kCarJumpTrophy = 7;
    static constexpr int kBringItOnTrophy = 14;
    // The melon squasher's trick: table 5, entry 9.
    static constexpr int kMelonSquasherTrick = 5 * 65536 + 9;
    // Grinds in a row, distinct waterslide grinds, and won challenges in a
    // row that win their trophies.
    static constexpr int kGrindsInARow = 3;
    static constexpr int kWaterslideGrinds = 3;
    static constexpr int kChallengesInARow = 3;

    virtual ~Trophy() = default;

    // A grind on the rainbow, then its end.
    virtual void GrindedOnRainbow();
    virtual void OverTheRainbowGrindDone();
    // The melon squasher: the trick flag and the state the skater clears.
    virtual void MelonSquasherTrickDone(int trick);
    virtual void ResetMelonSquasher();
    virtual bool IsMelonSquasherReset() const { return m_melonSquasherState == 0; }
    bool IsMelonSquasherTrickDone() const { return m_melonSquasherTrickDone; }
    // On a car, a jump, then on a car again; leaving the cars starts over.
    virtual void Jumped();
    virtual void IsOnCar(bool on);
    // A dive from high in the air into the pool.
    virtual void DoveFromSky() { m_skydiveArmed = true; }
    virtual void ResetSkydiving() { m_skydiveArmed = false; }
    virtual void LandedInPool();
    // Grinds in a row.
    virtual void StartGrinding() { m_grinding = true; }
    virtual void StopGrinding();
    virtual void ResetRailRider() { m_grindsInARow = 0; }
    // Distinct grind tricks on the waterslides.
    virtual void WaterslidesGrindDone(int grind);
    virtual void ResetWaterslides() { m_waterslideCount = 0; }
    // Won challenges in a row without a bail.
    virtual void BailedDuringChallenge() { m_bailedInChallenge = true; }
    virtual void ChallengeDone();
    virtual void ResetBringItOn();

protected:
    // Reports a won trophy to the application.
    virtual void Unlock(int trophy);

private:
    void ClearChallengeRow();
    // A one-step chain: unlocks `trophy` and disarms, when armed.
    void UnlockWhenArmed(bool& armed, int trophy);

    bool m_rainbowArmed = false;
    int m_melonSquasherState = 0;
    bool m_melonSquasherTrickDone = false;
    bool m_onCar = false;
    bool m_jumpedFromCar = false;
    bool m_skydiveArmed = false;
    bool m_grinding = false;
    int m_grindsInARow = 0;
    int m_challengesInARow = 0;
    bool m_bailedInChallenge = false;
    int m_waterslideCount = 0;
    int m_waterslideGrinds[kWaterslideGrinds] = {};
};
