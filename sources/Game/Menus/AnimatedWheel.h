/*
 * Lets code that holds an ICarouselWheel drive a world object's animation.
 */
#pragma once
// A carousel wheel that is a loaded animated model.

#include "Game/Menus/ICarouselWheel.h"

class SimpleAnimatedWorldObject;

class AnimatedWheel : public ICarouselWheel
{
public:
    explicit AnimatedWheel(SimpleAnimatedWorldObject& model) : m_model(model) { }

    void SetAnim(const char* name, bool loop, float speed) override;
    void PlayCurAnimFromStart() override;
    void SetScale(float speed) override;
    bool IsPlaying() const override;
    float GetAnimCurrentTime() override;

private:
    // Held by reference and not owned: the model has to outlive the wheel.
    SimpleAnimatedWorldObject& m_model;
};
