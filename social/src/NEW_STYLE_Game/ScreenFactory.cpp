/*
 * Makes the overlay's screens through a table with one creator for each ScreenKind. Create looks
 * up the kind and runs its creator; Set replaces an entry and Reset brings back the built-in ones,
 * which affects later calls to Create and no screen already made. The kind's number indexes the
 * table, the built-in list and the names, so all of them must keep ScreenKind's order.
 */
#include "NEW_STYLE_Game/ScreenFactory.h"

#include "Core/Logs.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateChat.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateChatInvitation.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateFriends.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateLogin.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateMenu.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateMessage.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateProfile.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateTrophy.h"

namespace orvix {

namespace {

// Sizes the arrays and bounds IsKind, so Count has to stay after the real kinds in the
// enumeration.
constexpr int kKinds = static_cast<int>(ScreenKind::Count);

const char* const kNames[kKinds] = { "login",    "menu", "profile",  "friends",
                                     "messages", "chat", "trophies", "chat invitation" };

// The creators share one signature so that they fit one table; those that leave the arguments
// unnamed ignore them.
OrvixState* MakeLogin(OrvixStateHandler* handler, const ScreenArgs&)
{
    return new OrvixStateLogin(handler);
}

OrvixState* MakeMenu(OrvixStateHandler* handler, const ScreenArgs&)
{
    return new OrvixStateMenu(handler);
}

OrvixState* MakeProfile(OrvixStateHandler* handler, const ScreenArgs&)
{
    return new OrvixStateProfile(handler);
}

OrvixState* MakeFriends(OrvixStateHandler* handler, const ScreenArgs& args)
{
    return new OrvixStateFriends(handler, args.pickBuffer);
}

OrvixState* MakeMessages(OrvixStateHandler* handler, const ScreenArgs& args)
{
    return new OrvixStateMessage(handler, args.receiver);
}

OrvixState* MakeChat(OrvixStateHandler* handler, const ScreenArgs& args)
{
    return new OrvixStateChat(handler, args.room);
}

OrvixState* MakeTrophies(OrvixStateHandler* handler, const ScreenArgs&)
{
    return new OrvixStateTrophy(handler);
}

OrvixState* MakeChatInvitation(OrvixStateHandler* handler, const ScreenArgs& args)
{
    // For an invitation from the chat service, below is the screen whose callback received it.
    return new OrvixStateChatInvitation(handler, args.below);
}

// The screens of this build, one line a kind, in ScreenKind order.
// clang-format off
const ScreenFactory::Creator kBuiltIn[kKinds] = {
    MakeLogin,          // login
    MakeMenu,           // menu
    MakeProfile,        // profile
    MakeFriends,        // friends
    MakeMessages,       // messages
    MakeChat,           // chat
    MakeTrophies,       // trophies
    MakeChatInvitation, // chat invitation
};
// clang-format on

struct Entry
{
    ScreenFactory::Creator creator;
    // Belongs to the entry, so Set and Reset clear it by writing a fresh one, and a kind emptied
    // again is logged again.
    bool emptyLogged = false;
};

void FillBuiltIn(Entry* table)
{
    for (int i = 0; i < kKinds; ++i)
        table[i] = Entry{ kBuiltIn[i] };
}

Entry* Table()
{
    // Filled once, on the first call, so Set and Create find the built-in creators in place
    // whichever of them runs first.
    static Entry* const s_table = [] {
        static Entry table[kKinds];
        FillBuiltIn(table);
        return table;
    }();
    return s_table;
}

bool IsKind(ScreenKind kind)
{
    // A cast can put any number in the enum, so both ends are tested; Count itself is refused.
    return static_cast<int>(kind) >= 0 && static_cast<int>(kind) < kKinds;
}

} // namespace

OrvixState* ScreenFactory::Create(ScreenKind kind, OrvixStateHandler* handler, const ScreenArgs& args)
{
    if (!IsKind(kind))
        return nullptr;
    Entry& entry = Table()[static_cast<int>(kind)];
    // Set may have stored an empty creator, which takes the kind out of the build. Create then
    // returns null and logs it the first time only, so callers must expect null.
    if (entry.creator)
        return entry.creator(handler, args);
    if (!entry.emptyLogged) {
        Logs::errorf("overlay: this build has no %s screen", Name(kind));
        entry.emptyLogged = true;
    }
    return nullptr;
}

void ScreenFactory::Set(ScreenKind kind, Creator creator)
{
    if (IsKind(kind))
        Table()[static_cast<int>(kind)] = Entry{ std::move(creator) };
}

void ScreenFactory::Reset()
{
    FillBuiltIn(Table());
}

const char* ScreenFactory::Name(ScreenKind kind)
{
    return IsKind(kind) ? kNames[static_cast<int>(kind)] : "unknown";
}

} // namespace orvix
