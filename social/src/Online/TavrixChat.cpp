/*
 * Holds one login at a time: Login builds a client and its three handlers, Update polls that
 * client, and Logout deletes all four. Calls into the library go through RunCallbacks, because a
 * callback may log out or destroy the chat while the library is still on the stack. The scope it
 * keeps there tells Logout to wait and gives the destructor a place to leave the objects until the
 * call returns.
 */
#include "Online/TavrixChat.h"

#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/OverlayConfigFile.h"
#include "Online/PN_API.h"
#include "Online/TavrixChatClient.h"
#include "Online/TavrixChatDiscoverHandler.h"
#include "Online/TavrixChatRoomHandler.h"
#include "Online/TavrixChatSessionHandler.h"

#include <gloox/disco.h>
#include <gloox/message.h>

#include <cstdio>
#include <cstring>

namespace orvix {

namespace {

// The poll's time-out in microseconds, the library's unit: the frame never waits.
constexpr int kPollMicroseconds = 10;
constexpr int kPresencePriority = 5;
// The login's buffers: the user name and the JID below these lengths.
constexpr int kUserSize = 64;
constexpr int kJidSize = 128;

// Keeps null apart from an empty text, so a getter can give null back for a value that was not
// set.
std::optional<std::string> CopyOf(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

const char* TextOf(const std::optional<std::string>& value)
{
    return value ? value->c_str() : nullptr;
}

} // namespace

TavrixChat::TavrixChat()
{
    LoadConfig();
}

TavrixChat::~TavrixChat()
{
    // The client is cut off from this chat before anything else, as it may still be inside a poll
    // and deliver more events. With a scope open, the objects move to it and outlive the chat
    // until the library returns; without one, they are deleted at the end of this destructor.
    LoginObjects leftovers = TakeLoginObjects();
    if (leftovers.client)
        leftovers.client->ForgetOwner();
    if (m_scope) {
        m_scope->chat = nullptr;
        m_scope->leftovers = std::move(leftovers);
    }
}

int TavrixChat::LoadConfig()
{
    return ReadOverlayConfigFile("TavrixChat", [this](const std::string& key, const std::string& value) {
        if (key == "ChatServer")
            SetServer(value.c_str());
        else if (key == "ChatDomian")
            SetDomain(value.c_str());
        else if (key == "ChatRoomDomian")
            SetConferenceDomain(value.c_str());
    });
}

int TavrixChat::SetServer(const char* host)
{
    // An empty host is stored as not set, so Login skips setServer and the library uses the JID's
    // domain.
    m_server = host && *host ? CopyOf(host) : std::nullopt;
    return 1;
}

int TavrixChat::SetDomain(const char* domain)
{
    m_domain = CopyOf(domain);
    return 1;
}

int TavrixChat::SetConferenceDomain(const char* domain)
{
    m_conferenceDomain = CopyOf(domain);
    return 1;
}

const char* TavrixChat::GetServer() const
{
    return TextOf(m_server);
}

const char* TavrixChat::GetDomain() const
{
    return TextOf(m_domain);
}

const char* TavrixChat::GetConferenceDomain() const
{
    return TextOf(m_conferenceDomain);
}

const char* TavrixChat::PrepareLogin(const char* user, const char* password, char* jid, int jidSize) const
{
    if (m_client)
        return "the last login is not logged out";
    if (!password)
        return "no password";
    if (!user || !*user)
        return "no user name";
    if (!m_domain || m_domain->empty())
        return "no chat domain";
    // Keeps the lowered name and its terminator inside the 64 bytes: 63 characters fit, 64 do not.
    // This must come before ToLower, which is given no size.
    if (std::strlen(user) >= kUserSize)
        return "a user name of 64 characters or more";
    char lowered[kUserSize];
    ToLower(user, lowered);
    const int length = std::snprintf(jid, static_cast<size_t>(jidSize), "%s@%s/TavrixChat", lowered, m_domain->c_str());
    // snprintf returns the length the whole JID needs, even when it was cut. With a 128-byte
    // buffer 127 passes and 128 is refused.
    return length > 0 && length < jidSize ? nullptr : "a login JID of 128 characters or more";
}

bool TavrixChat::Login(const char* user, const char* password)
{
    char jid[kJidSize];
    const char* refusal = PrepareLogin(user, password, jid, kJidSize);
    if (refusal) {
        PN_DEBUG_OUT("[TavrixChat] login refused: %s\n", refusal);
        return false;
    }
    // Set before connecting, since a callback inside connect may log out, and setting it
    // afterwards would undo that.
    m_loggedIn = true;
    m_lastKeepAlive = OVQGetMSCount();
    m_client = new TavrixChatClient(*this, gloox::JID(jid), password);
    m_sessionHandler = new TavrixChatSessionHandler(*m_client);
    m_roomHandler = new TavrixChatRoomHandler(*m_client);
    m_discoverHandler = new TavrixChatDiscoverHandler(*m_client);
    m_client->setPresence(gloox::Presence::Available, kPresencePriority);
    if (m_server)
        m_client->setServer(*m_server);
    m_client->registerMessageSessionHandler(m_sessionHandler, gloox::Message::Chat | gloox::Message::Groupchat);
    m_client->registerMUCInvitationHandler(m_roomHandler);
    m_client->disco()->setVersion("Chat", gloox::GLOOX_VERSION, "Win32");
    m_client->disco()->setIdentity("client", "pentaro");
    m_client->disco()->registerDiscoHandler(m_discoverHandler);
    // The list the chat has always named; without TLS it is never read.
    m_client->setCACerts({ "/path/to/cacert.crt" });

    bool started = false;
    // The lambda uses only locals, and nothing of the chat is touched after it, because a callback
    // may have destroyed the chat by then.
    TavrixChatClient* client = m_client;
    RunCallbacks([&started, client] { started = client->connect(false); });
    return started;
}

void TavrixChat::Update()
{
    // The scope check keeps an Update made from inside a callback from polling the library again.
    if (!m_loggedIn || m_scope)
        return;
    TavrixChatClient* client = m_client;
    // The order matters: m_client may be read only once RunCallbacks has said that the chat still
    // exists. It is null when a callback logged out during the poll.
    if (!RunCallbacks([client] { client->recv(kPollMicroseconds); }) || !m_client)
        return;
    // On the clock's 64-bit count, so no keep-alive is skipped when the
    // protocol's millisecond value wraps.
    if (OVQGetMSCount() - m_lastKeepAlive > kKeepAliveInterval)
        SendKeepAliveMessage();
}

void TavrixChat::SendKeepAliveMessage()
{
    if (!m_client)
        return;
    // The time is noted before sending, so the next interval counts from this attempt. At 180000
    // ms since then nothing is sent, at 180001 the next one goes out.
    m_lastKeepAlive = OVQGetMSCount();
    TavrixChatClient* client = m_client;
    RunCallbacks([client] { client->SendKeepAlive(); });
}

void TavrixChat::Logout()
{
    m_loggedIn = false;
    // The library is still running on the client, so deleting it now would pull it from under the
    // call. RunCallbacks logs out again once the outermost call has returned.
    if (m_scope) {
        m_logoutPending = true;
        return;
    }
    m_logoutPending = false;
    // The returned objects are dropped at once, in reverse order of their declaration: session
    // handler, client, discover handler, room handler.
    TakeLoginObjects();
}

TavrixChat::LoginObjects TavrixChat::TakeLoginObjects()
{
    LoginObjects objects;
    objects.client.reset(m_client);
    objects.sessionHandler.reset(m_sessionHandler);
    objects.roomHandler.reset(m_roomHandler);
    objects.discoverHandler.reset(m_discoverHandler);
    // The members are cleared before the caller deletes the objects, so code reached during the
    // teardown sees no client.
    m_client = nullptr;
    m_sessionHandler = nullptr;
    m_roomHandler = nullptr;
    m_discoverHandler = nullptr;
    return objects;
}

bool TavrixChat::RunCallbacks(const std::function<void()>& call)
{
    if (m_scope) {
        // Inside an outer call, which deals with what the callbacks asked for.
        CallbackScope* outer = m_scope;
        // This chat may be gone after the call, so the result is read from the outer scope, which
        // lives on the stack.
        call();
        return outer->chat != nullptr;
    }
    CallbackScope scope{ this, {} };
    m_scope = &scope;
    call();
    // The destructor cleared scope.chat, so not even m_scope may be written now. The leftovers are
    // deleted as the scope ends.
    if (!scope.chat)
        return false;
    // Cleared before Logout, which would otherwise see a scope and put itself off again.
    m_scope = nullptr;
    if (m_logoutPending)
        Logout();
    return true;
}

TavrixObserver* TavrixChat::ActiveObserver() const
{
    // From the moment a callback asks for the logout, events still coming from the same poll find
    // no observer.
    return m_logoutPending ? nullptr : m_observer;
}

TavrixObserver* TavrixChat::ActiveRoomObserver() const
{
    return m_logoutPending ? nullptr : m_roomObserver;
}

const char* TavrixChat::ToLower(const char* src, char* dst)
{
    PN_API_TOLOWER(src, dst);
    return src;
}

void TavrixChat::OnChatSessionCreated(const char* peer)
{
    if (TavrixObserver* observer = ActiveObserver())
        observer->OnChatSession(peer);
}

void TavrixChat::OnChatMessageArrived(const char* sender, const char* text)
{
    PN_DEBUG_OUT("[TavrixChat] received [%s] from [%s]\n", text, sender);
    if (TavrixObserver* observer = ActiveObserver())
        observer->OnChatMessage(sender, text);
}

} // namespace orvix
