#pragma once
// An input or log event passed through the device to the user's receiver,
// the GUI environment and the scene manager.

#include "EngineTypes.h"
#include "ILogger.h"

namespace engine {

enum EEVENT_TYPE : s32
{
    EET_GUI_EVENT = 0,
    EET_MOUSE_INPUT_EVENT = 1,
    EET_KEY_INPUT_EVENT = 2,
    EET_LOG_TEXT_EVENT = 3,
    EET_USER_EVENT = 4
};

enum EMOUSE_INPUT_EVENT : s32
{
    EMIE_LMOUSE_PRESSED_DOWN = 0,
    EMIE_RMOUSE_PRESSED_DOWN,
    EMIE_MMOUSE_PRESSED_DOWN,
    EMIE_LMOUSE_LEFT_UP,
    EMIE_RMOUSE_LEFT_UP,
    EMIE_MMOUSE_LEFT_UP,
    EMIE_MOUSE_MOVED,
    EMIE_MOUSE_WHEEL
};

struct SEvent
{
    struct SMouseInput
    {
        s32 X;
        s32 Y;
        // Positive away from the user.
        f32 Wheel;
        EMOUSE_INPUT_EVENT Event;
    };

    struct SKeyInput
    {
        wchar_t Char;
        // The platform's key code.
        u32 Key;
        bool PressedDown;
        bool Shift;
        bool Control;
    };

    struct SLogEvent
    {
        const c8* Text;
        ELOG_LEVEL Level;
    };

    struct SUserEvent
    {
        s32 UserData1;
        s32 UserData2;
    };

    EEVENT_TYPE EventType;
    union
    {
        SMouseInput MouseInput;
        SKeyInput KeyInput;
        SLogEvent LogEvent;
        SUserEvent UserEvent;
    };
};

} // namespace engine
