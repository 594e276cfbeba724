// The automats. "Player.graphml" is the skater's base automat, which turns
// the pad into rides, pushes, jumps and tricks; every script object falls
// back to it when its own automat runs away. "PlayerSpeed01.graphml" and
// "PlayerSpeed02.graphml" are the riding automats of the faster levels (the
// skater starts the second itself when a downhill run reaches level 3).
// "OnAGrind.graphml" and "LipTricks.graphml" score a grind or a lip when the
// skater locks on to a rail or a coping. "InTheAir.graphml" lands a jump
// off a wall ride and hands back to the base automat.
//
// The career's automats: the intro greets the player in a dialog whose
// closing hands over to the tutorial; at the tutorial's end, and whenever an
// NPC is met, "PlayerStartChallenge.graphml" offers the score challenge and
// starts it once the HUD's page starts it; the world runs
// "PlayerChallengeResult.graphml" when a challenge is over: a dialog with
// the result, then a won challenge ends with a deck unlocked, which
// "UnlockedItem.graphml" shows as the reward banner, to a fanfare, until a
// touch.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/AutomatAssembler.h"
#include "packkit/SkaterFilesWriter.h"

#include <initializer_list>

namespace {

using packkit::AutomatAssembler;
using packkit::Code;

// The career's texts (table 3) the automats show.
constexpr int CareerText(int entry)
{
    return (3 << 16) | entry;
}
constexpr int kIntroText = CareerText(320);
constexpr int kWonText = CareerText(321);
constexpr int kLostText = CareerText(322);
constexpr int kOutroText = CareerText(323);
constexpr int kOfferTitle = CareerText(324);
// The score challenge: its description (the first text of challenge 1),
// the points shown beside it, its id.
constexpr int kScoreChallengeText = CareerText(0);
constexpr float kScoreChallengePoints = 5000.0f;
constexpr float kScoreChallenge = 1.0f;
// The dialogs' portrait: the first NPC's.
constexpr float kPortrait = 0.0f;
// A won challenge unlocks the deck of this save tag: "Sunburst" for the
// first character, "Night Owl" for the second, neither owned at the start.
constexpr float kRewardDeckTag = 2.0f;

Code Skater(const char* name, std::initializer_list<Code> arguments = {})
{
    return Code::Method(Code::Fn("GetSkater"), name, arguments);
}

Code Touched()
{
    return Code::Pad("IsJustPressAnywhere");
}

Code Dialog(int text)
{
    return Code::Fn("ShowDialog", { Code::Number(float(text)), Code::Number(kPortrait) });
}

// A dialog closed by a touch, which hands the skater back to its base
// automat (and, after the intro, starts the tutorial).
std::vector<uint8_t> DialogAutomat(const char* name, int text)
{
    AutomatAssembler automat(name);
    const int entry = automat.State("entry");
    const int close = automat.State("close");
    automat.Action(entry, Dialog(text));
    automat.Transition(entry, close, Touched());
    automat.Action(close, Code::Fn("StopDialog"));
    return automat.Build();
}

std::vector<uint8_t> StartChallengeAutomat()
{
    AutomatAssembler automat("PlayerStartChallenge");
    const int entry = automat.State("entry");
    const int choose = automat.State("choose");
    const int describe = automat.State("describe");
    const int start = automat.State("start");
    const Code none = Code::Number(-1.0f);
    // The list starts empty: a challenge started before left its lines.
    automat.Action(entry, Code::Fn("ResetChallenge"));
    automat.Action(entry, Code::Fn("AddChallengeTitle", { Code::Number(float(kOfferTitle)) }));
    automat.Action(entry,
                   Code::Fn("AddChallengeField",
                            { Code::Number(float(kScoreChallengeText)), Code::Number(kScoreChallengePoints),
                              Code::Number(kScoreChallenge) }));
    automat.Action(entry, Code::Fn("ShowChallenge"));
    automat.Always(entry, choose);
    automat.Transition(choose, describe, Code::Not(Code::Equal(Code::Fn("GetSelectedChallengeId"), none)));
    automat.Action(describe, Code::Fn("ShowChallengeDescription", { Code::Number(float(kScoreChallengeText)) }));
    // The HUD's start button sets the challenge; the automat starts judging.
    automat.Transition(describe, start, Code::Not(Code::Equal(Code::Fn("GetChallengeId"), none)));
    automat.Action(start, Code::Fn("StartChallenge")).Action(start, Code::Fn("SetChallengeArea"));
    automat.Action(start, Code::Fn("RunAutomat", { Code::Text("Player.graphml"), Code::Number(1.0f) }));
    return automat.Build();
}

// The skater stops by the NPC, then the offer: the game zeroes its speed,
// and its speed level goes to 0 so that it does not roll on through the
// offer.
std::vector<uint8_t> SlowDownAutomat()
{
    AutomatAssembler automat("PlayerChallengeSlowDown");
    const int entry = automat.State("entry");
    automat.Action(entry, Code::Fn("SetMaxSpeed", { Code::Number(0.0f) }));
    automat.Action(entry,
                   Code::Fn("PlayAnim", { Code::Text("idle_ground__loop") }, { { "loop", Code::Number(1.0f) } }));
    automat.Action(entry, Code::Fn("RunAutomat", { Code::Text("PlayerStartChallenge.graphml"), Code::Number(1.0f) }));
    return automat.Build();
}

// Run by the world: the result's dialog; its touch ends the challenge and,
// for a win, unlocks the reward the skater then shows.
std::vector<uint8_t> ResultAutomat()
{
    AutomatAssembler automat("PlayerChallengeResult");
    const int entry = automat.State("entry");
    const int won = automat.State("won");
    const int lost = automat.State("lost");
    const int reward = automat.State("reward");
    const int exit = automat.State("exit");
    automat.Transition(entry, won, Skater("ChallengeSucceeded"));
    automat.Always(entry, lost);
    automat.Action(won, Skater("ShowDialog", { Code::Number(float(kWonText)), Code::Number(kPortrait) }));
    automat.Transition(won, reward, Touched());
    automat.Action(lost, Skater("ShowDialog", { Code::Number(float(kLostText)), Code::Number(kPortrait) }));
    automat.Transition(lost, exit, Touched());
    automat.Action(reward, Skater("SetUnlockable", { Code::Text("deck"), Code::Number(kRewardDeckTag) }));
    automat.Action(reward, Skater("UnlockItems"));
    automat.Always(reward, exit);
    automat.Action(exit, Skater("StopDialog")).Action(exit, Skater("StopChallenge"));
    return automat.Build();
}

// The banner stays at least this long: the touch that closed the result's
// dialog does not close it too.
constexpr float kBannerMs = 1000.0f;

// The reward's fanfare, by its resource name: the game pauses the
// soundtrack for it as for every jingle.
constexpr const char* kRewardJingle = "win1_wav";

std::vector<uint8_t> UnlockedItemAutomat()
{
    AutomatAssembler automat("UnlockedItem");
    const int entry = automat.State("entry");
    const int hide = automat.State("hide");
    automat.Action(entry, Code::Fn("ShowUnlockedItem"));
    automat.Action(entry, Code::Fn("PlaySound", { Code::Text(kRewardJingle) }));
    const Code shown = Code::Greater(Code::Fn("GetStateTime"), Code::Number(kBannerMs));
    automat.Transition(entry, hide, Code::And(shown, Touched()));
    automat.Action(hide, Code::Fn("HideUnlockedItem"));
    return automat.Build();
}

} // namespace

void WriteAutomatSamples(PackFolder& pack)
{
    pack.add("Player.graphml", packkit::SkaterFilesWriter::BaseAutomat());
    pack.add("PlayerSpeed01.graphml", packkit::SkaterFilesWriter::SpeedAutomat(1));
    pack.add("PlayerSpeed02.graphml", packkit::SkaterFilesWriter::SpeedAutomat(2));
    pack.add("OnAGrind.graphml", packkit::SkaterFilesWriter::GrindAutomat());
    pack.add("LipTricks.graphml", packkit::SkaterFilesWriter::LipAutomat());
    pack.add("InTheAir.graphml", packkit::SkaterFilesWriter::AirAutomat());
    pack.add("PlayerStartChallenge.graphml", StartChallengeAutomat());
    pack.add("PlayerChallengeResult.graphml", ResultAutomat());
    pack.add("PlayerChallengeSlowDown.graphml", SlowDownAutomat());
    pack.add("Intro.graphml", DialogAutomat("Intro", kIntroText));
    pack.add("Outro.graphml", DialogAutomat("Outro", kOutroText));
    pack.add("UnlockedItem.graphml", UnlockedItemAutomat());
}
