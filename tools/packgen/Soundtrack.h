#pragma once
// The game's soundtrack: tracks of a minute or more, composed here from a
// row of figures each (tempo, a four-chord progression, a melody) and played
// by packkit's synthesizer as a band of drums, bass, chords and a lead that
// enter one by one, eight bars apart. A track ends on a whole bar with every
// note let go, so that it loops without a seam, as the game plays it.

#include <cstdint>
#include <vector>

class Soundtrack
{
public:
    struct Chord
    {
        // The root's semitones from A4, and whether the chord is minor.
        int root;
        bool minor;
    };

    struct Track
    {
        const char* file;
        const char* title;
        double beatsPerMinute;
        int channels;
        Chord chords[4];
        // Eighth notes over the four chords, semitones from A4; kRest for
        // none (a note rings until the next one).
        int melody[32];
    };

    static constexpr int kRest = -99;
    static constexpr int kRate = 22050;
    static constexpr double kMinimumSeconds = 60.0;

    static const std::vector<Track>& Tracks();
    // The track's bars: whole rounds of its chords lasting at least a minute.
    static int Bars(const Track& track);
    // The track played, as IMA ADPCM (interleaved when stereo).
    static std::vector<uint8_t> Encode(const Track& track);
};
