#pragma once
// An instance that plays the sound's single buffer, which holds the whole
// decoded sound.

#include "IO/Audio/CSound.h"

class StaticSound : public CSound
{
public:
    // Attaches the sound's buffer to the source.
    explicit StaticSound(CSoundData* data);

    // A completed stop detached the buffer, so every play that starts the
    // source attaches it again (a restart would otherwise play nothing).
    void Play(bool loop, float volume, int fadeInMs) override;

private:
    void AttachBuffer();
};
