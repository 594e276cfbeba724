// The automats. "Player.graphml" is the skater's base automat, which turns
// the pad into rides, pushes and jumps; every script object falls back to it
// when its own automat runs away. "PlayerSpeed01.graphml" and
// "PlayerSpeed02.graphml" are the riding automats of the faster levels (the
// skater starts the second itself when a downhill run reaches level 3).
// "OnAGrind.graphml" and "LipTricks.graphml" score a grind or a lip when the
// skater locks on to a rail or a coping. "InTheAir.graphml" lands a jump
// off a wall ride and hands back to the base automat. The career's automats
// (the challenge start, results and slow-down, intro, outro and
// unlocked-item banner) each hold one idle state, so that the career's flow
// can be followed in a run.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/AutomatAssembler.h"
#include "packkit/SkaterFilesWriter.h"

namespace {

constexpr const char* kCareerAutomats[] = {
    "PlayerStartChallenge", "PlayerChallengeResult", "PlayerChallengeSlowDown", "Intro", "Outro", "UnlockedItem",
};

std::vector<uint8_t> IdleAutomat(const char* name)
{
    packkit::AutomatAssembler automat(name);
    automat.State("entry");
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
    for (const char* name : kCareerAutomats)
        pack.add(std::string(name) + ".graphml", IdleAutomat(name));
}
