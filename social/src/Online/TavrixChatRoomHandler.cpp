/*
 * Receives the room events and invitations of one client and translates them into chat callbacks
 * with plain strings and the overlay's own presence kinds. Invitations, occupant presences, room
 * messages and configuration results go on to the chat; the other events end in the trace. The
 * chat is looked up through the client at each event, since it may be gone while the library is
 * still delivering. Rooms are identified to the chat by their JID without a nick.
 */
#include "Online/TavrixChatRoomHandler.h"

#include "Online/PN_API.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"
#include "Online/TavrixChatCodes.h"

#include <gloox/dataform.h>
#include <gloox/delayeddelivery.h>
#include <gloox/message.h>
#include <gloox/mucroom.h>

#include <memory>
#include <string>

namespace orvix {

namespace {

// The room's JID without the nick, as the room was made: name "@" service.
std::string RoomJid(const gloox::MUCRoom& room)
{
    return room.name() + "@" + room.service();
}

const char* YesNo(bool value)
{
    return value ? "yes" : "no";
}

} // namespace

// The invitation base class is given the client as well, since invitations arrive on the client
// and not on a room already joined.
TavrixChatRoomHandler::TavrixChatRoomHandler(TavrixChatClient& client)
    : gloox::MUCInvitationHandler(&client), m_client(client)
{
}

void TavrixChatRoomHandler::handleMUCInvitation(const gloox::JID& room, const gloox::JID& from,
                                                const std::string& reason, const std::string& body,
                                                const std::string& password, bool, const std::string&)
{
    // The inviter as the overlay names players: the text before the "@".
    const std::string sender = from.full();
    // "ann@host/phone" gives "ann". Without an "@", find returns npos and substr keeps the whole
    // text. TavrixChatRoom::Decline accepts this short form and completes it with the chat's
    // domain.
    const std::string inviter = sender.substr(0, sender.find('@'));
    PN_DEBUG_OUT("[TavrixChatMUCHandler] handleMUCInvitation\n");
    PN_DEBUG_OUT("[TavrixChat] invitation room=%s invitee=%s reason=%s body=%s password=%s\n", room.full().c_str(),
                 inviter.c_str(), reason.c_str(), body.c_str(), password.c_str());
    if (TavrixChat* chat = m_client.Owner())
        chat->OnChatMUCInvitation(room.full().c_str(), inviter.c_str(), reason.c_str(), password.c_str());
}

void TavrixChatRoomHandler::handleMUCParticipantPresence(gloox::MUCRoom* room,
                                                         const gloox::MUCRoomParticipant participant,
                                                         const gloox::Presence& presence)
{
    // The library passes the nick as a pointer to a JID whose resource is the nick; a null pointer
    // becomes an empty nick.
    const std::string nick = participant.nick ? participant.nick->resource() : std::string();
    const int number = ChatPresenceNumber(presence.presence());
    // The trace goes by the presence number, in which leaving is 6, while the chat gets the room
    // kind computed below, in which leaving is 5.
    if (number == 1)
        PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCParticipantPresence ! %s is in the room, too\n", nick.c_str());
    else if (number == 6)
        PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCParticipantPresence ! %s left the room\n", nick.c_str());
    else
        PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCParticipantPresence Presence is %d of %s\n", number,
                     nick.c_str());
    const int kind = ChatRoomPresenceKind(presence.presence());
    TavrixChat* chat = m_client.Owner();
    // Kind 0 (probe, error or invalid) stops here, so the chat is not told of a presence that says
    // nothing about the occupant.
    if (kind != 0 && chat)
        chat->OnChatMUCParticipantPresence(RoomJid(*room).c_str(), nick.c_str(), kind);
}

void TavrixChatRoomHandler::handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& message, bool isPrivate)
{
    // The library hands a decline on twice: as the decline and, for the
    // notice text the room adds, as a message from nobody.
    const auto* user = message.findExtension<gloox::MUCRoom::MUCUser>(gloox::ExtMUCUser);
    // Dropped here so that a decline does not show up as a chat line with an empty nick;
    // handleMUCInviteDecline traces the decline itself.
    if (user && user->operation() == gloox::MUCRoom::OpDeclineFrom)
        return;
    const std::string nick = message.from().resource();
    // A message with a delay stamp is one the room replays from its history. That and the private
    // flag appear in the trace alone: the chat gets replayed, live and private messages through
    // the same callback.
    PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCMessage %s said: '%s' (history: %s, private: %s)\n", nick.c_str(),
                 message.body().c_str(), YesNo(message.when() != nullptr), YesNo(isPrivate));
    if (TavrixChat* chat = m_client.Owner())
        chat->OnChatMUCMessage(RoomJid(*room).c_str(), nick.c_str(), message.body().c_str());
}

void TavrixChatRoomHandler::handleMUCSubject(gloox::MUCRoom*, const std::string& nick, const std::string& subject)
{
    // An empty nick means the subject came without the name of whoever set it, so the trace leaves
    // the name out.
    if (nick.empty())
        PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCSubject Subject: %s\n", subject.c_str());
    else
        PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCSubject %s has set the subject to: '%s'\n", nick.c_str(),
                     subject.c_str());
}

void TavrixChatRoomHandler::handleMUCError(gloox::MUCRoom*, gloox::StanzaError error)
{
    PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCError !!!!!!!!got an error: %d", static_cast<int>(error));
}

void TavrixChatRoomHandler::handleMUCInfo(gloox::MUCRoom*, int features, const std::string& name,
                                          const gloox::DataForm* infoForm)
{
    // tag() builds a new element that the caller owns, so the unique_ptr frees it after the trace.
    // Without a form the pointer stays null and the trace prints an empty text.
    const std::unique_ptr<gloox::Tag> form(infoForm ? infoForm->tag() : nullptr);
    PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCInfo features: %d, name: %s, form xml: %s\n", features, name.c_str(),
                 form ? form->xml().c_str() : "");
}

void TavrixChatRoomHandler::handleMUCItems(gloox::MUCRoom*, const gloox::Disco::ItemList& items)
{
    // The items are read for the trace and not kept; the list stays the library's.
    for (const gloox::Disco::Item* item : items)
        PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCItems %s -- %s is an item here\n", item->jid().full().c_str(),
                     item->name().c_str());
}

void TavrixChatRoomHandler::handleMUCInviteDecline(gloox::MUCRoom*, const gloox::JID& invitee,
                                                   const std::string& reason)
{
    PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCInviteDecline Invitee %s declined invitation. reason given: %s\n",
                 invitee.full().c_str(), reason.c_str());
}

bool TavrixChatRoomHandler::handleMUCRoomCreation(gloox::MUCRoom* room)
{
    PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCRoomCreation %s didn't exist, beeing created.\n",
                 room->name().c_str());
    // True accepts the service's default configuration, which opens the new room at once. With
    // false it would stay locked until its owner configured it.
    return true;
}

void TavrixChatRoomHandler::handleMUCConfigList(gloox::MUCRoom*, const gloox::MUCListItemList&, gloox::MUCOperation)
{
    PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCConfigList\n");
}

void TavrixChatRoomHandler::handleMUCConfigForm(gloox::MUCRoom*, const gloox::DataForm&)
{
    // The form is not answered, so the room's configuration stays as it is.
    PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCConfigForm\n");
}

void TavrixChatRoomHandler::handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation)
{
    PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCConfigResult\n");
    // Both outcomes are reported, so the chat has to check the flag before treating the room as
    // configured.
    if (TavrixChat* chat = m_client.Owner())
        chat->OnChatMUCConfigResult(RoomJid(*room).c_str(), success);
}

void TavrixChatRoomHandler::handleMUCRequest(gloox::MUCRoom*, const gloox::DataForm&)
{
    // The request gets no reply from here, and the chat is not told of it.
    PN_DEBUG_OUT("[TavrixChatRoomHandler] handleMUCRequest\n");
}

} // namespace orvix
