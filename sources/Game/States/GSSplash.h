#pragma once
// The first game state, entered when the application has started. Its one
// update settles the language of the texts (the saved one, else the
// device's, which is saved at once) and switches to the main menu. A device
// language the game lacks gives English and opens the menu on its language
// choice.

#include "StateMachine/StateBase.h"

class GSSplash : public StateBase
{
public:
    // Device language codes, compared whole and with case, by language index.
    static const char* const kDeviceLanguages[];

    void update(StateMachine* sm) override;
    static constexpr const char* kName = "GSSplash";
    const char* GetName() const override { return kName; }
    // Frees the touch slots, so no touch of the splash reaches the menu.
    void dtor(const StateMachine* sm) override;

    // The language index of a device code, or -1 for one the game lacks.
    static int DeviceLanguageIndex(const char* code);
};
