#pragma once
// Where the overlay's screens come from: one creation function per kind of
// screen, so that screens make one another without knowing each other's
// classes, and tests put spies in their place. A kind whose screen this
// build lacks has an empty entry: asking for it logs once and gives null,
// and the caller stays where it is.
//
// The built-in table holds every screen the overlay has.

#include <functional>

namespace orvix {

class OrvixState;
class OrvixStateHandler;
class TavrixChatRoom;

enum class ScreenKind
{
    Login,
    Menu,
    Profile,
    Friends,
    Messages,
    Chat,
    Trophies,
    ChatInvitation,
    Count
};

// What a screen is made with beside its handler; each kind reads its own.
struct ScreenArgs
{
    // Chat invitation: the screen drawn beneath it.
    OrvixState* below = nullptr;
    // Chat: the room to show (the screen takes it).
    TavrixChatRoom* room = nullptr;
    // Friends: picker mode, the caller's 16-byte buffer for the picked name.
    char* pickBuffer = nullptr;
    // Messages: the receiver of a new message.
    const char* receiver = nullptr;
};

class ScreenFactory
{
public:
    using Creator = std::function<OrvixState*(OrvixStateHandler* handler, const ScreenArgs& args)>;

    // A new screen of the kind (owned by the caller), or null.
    static OrvixState* Create(ScreenKind kind, OrvixStateHandler* handler, const ScreenArgs& args = {});
    // Replaces one entry; an empty creator empties it.
    static void Set(ScreenKind kind, Creator creator);
    // The built-in table again.
    static void Reset();
    static const char* Name(ScreenKind kind);
};

} // namespace orvix
