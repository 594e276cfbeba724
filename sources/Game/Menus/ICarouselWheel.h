#pragma once
// What a carousel's turns ask of its wheel model: play a named clip once
// from its start, change the playback speed (negative plays backwards), and
// tell whether a one-shot clip is still playing and where it stands.
// AnimatedWheel puts a loaded model behind it.

class ICarouselWheel
{
public:
    virtual ~ICarouselWheel() = default;

    virtual void SetAnim(const char* name, bool loop, float speed) = 0;
    virtual void PlayCurAnimFromStart() = 0;
    virtual void SetScale(float speed) = 0;
    // Cleared when a one-shot clip reaches its end.
    virtual bool IsPlaying() const = 0;
    // Milliseconds into the current clip.
    virtual float GetAnimCurrentTime() = 0;
};
