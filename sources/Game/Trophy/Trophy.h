#pragma once
// The player's trophy progress: the trackers that the skater's movement and
// tricks feed. Every counter starts clear; the counters and the unlocking
// rules come with the game's menus, so for now each hook does nothing and
// the questions answer that there is nothing to reset.

class Trophy
{
public:
    virtual ~Trophy() = default;

    // Grinds in a row.
    virtual void StartGrinding() { }
    virtual void StopGrinding() { }
    // Distinct waterslide grinds.
    virtual void WaterslidesGrindDone(int) { }
    virtual void ResetWaterslides() { }
    // A grind on the rainbow, then its end.
    virtual void GrindedOnRainbow() { }
    virtual void OverTheRainbowGrindDone() { }
    // The melon-squasher trick.
    virtual void MelonSquasherTrickDone(int) { }
    virtual bool IsMelonSquasherReset() const { return true; }
    virtual void ResetMelonSquasher() { }
    // A dive from the sky into the pool.
    virtual void DoveFromSky() { }
    virtual void ResetSkydiving() { }
    virtual void LandedInPool() { }
    // A jump onto a car.
    virtual void Jumped() { }
    virtual void IsOnCar(bool) { }
    virtual void ResetRailRider() { }
    // Challenges done in a row without a bail.
    virtual void ChallengeDone() { }
    virtual void ResetBringItOn() { }
    virtual void BailedDuringChallenge() { }
};
