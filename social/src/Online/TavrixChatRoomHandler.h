#pragma once
// Receives the library's room events, room invitations and configuration
// answers for every room of the chat, traces them and hands invitations,
// occupant presences, messages and configuration results to the chat, which
// forwards them to the room observer. Rooms that did not exist are accepted
// with the service's default configuration (instant rooms); declines,
// subjects, errors and room information are traced only.

#include <gloox/mucinvitationhandler.h>
#include <gloox/mucroomconfighandler.h>
#include <gloox/mucroomhandler.h>

namespace orvix {

class TavrixChatClient;

class TavrixChatRoomHandler : public gloox::MUCInvitationHandler,
                              public gloox::MUCRoomHandler,
                              public gloox::MUCRoomConfigHandler
{
public:
    explicit TavrixChatRoomHandler(TavrixChatClient& client);

    void handleMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
                             const std::string& body, const std::string& password, bool continuation,
                             const std::string& thread) override;
    void handleMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
                                      const gloox::Presence& presence) override;
    // History and private messages arrive like live room messages.
    void handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& message, bool isPrivate) override;
    void handleMUCSubject(gloox::MUCRoom* room, const std::string& nick, const std::string& subject) override;
    void handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error) override;
    void handleMUCInfo(gloox::MUCRoom* room, int features, const std::string& name,
                       const gloox::DataForm* infoForm) override;
    void handleMUCItems(gloox::MUCRoom* room, const gloox::Disco::ItemList& items) override;
    void handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string& reason) override;
    bool handleMUCRoomCreation(gloox::MUCRoom* room) override;
    void handleMUCConfigList(gloox::MUCRoom* room, const gloox::MUCListItemList& items,
                             gloox::MUCOperation operation) override;
    void handleMUCConfigForm(gloox::MUCRoom* room, const gloox::DataForm& form) override;
    void handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation operation) override;
    void handleMUCRequest(gloox::MUCRoom* room, const gloox::DataForm& form) override;

private:
    TavrixChatClient& m_client;
};

} // namespace orvix
