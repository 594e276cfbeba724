#pragma once
// An overlay screen for tests that records what reaches it: each slot call
// as a line "<name> <slot> <arguments>" in a log the test shares between its
// spies (UpdateAnimation and Paint only counted), then the base behaviour.
// Its state id and whether it is busy are the test's.

#include "NEW_STYLE_Game/OrvixState.h"

#include <string>
#include <vector>

namespace testsupport {

using OverlayLog = std::vector<std::string>;

class OverlaySpyScreen : public orvix::OrvixState
{
public:
    OverlaySpyScreen(orvix::OrvixStateHandler* handler, std::string name, int state, OverlayLog& log,
                     bool cancelRequests = false);
    ~OverlaySpyScreen() override;

    // The spy's name, or "state <id>" for other screens; "null".
    static std::string Describe(const orvix::OrvixState* state);

    void OnMenuItemClicked(int id) override;
    void OnNetworkError() override;
    void OnRequestTimeout(int id) override;
    void OnRequestSuccess(int id, const char* data, int length) override;
    void OnRequestFailure(int id, int code) override;
    void OnChatConnected() override;
    void OnChatDisconnect(int reason) override;
    void OnChatRoomInvitation(const char* room, const char* invitor, const char* reason, const char* password) override;
    void OnChatRoomMessage(const char* room, const char* nick, const char* body) override;
    void OnChatRoomPresence(const char* room, const char* nick, int kind) override;
    // Events other than "none" are logged.
    bool HandleEvent(const orvix::_event& event) override;
    void SwitchState() override;
    void Paint() override;
    void UpdateAnimation() override;
    int State() const override { return m_state; }
    bool IsProcess() const override { return busy; }
    void CancelRequest() override;

    const std::string& name() const { return m_name; }

    bool busy = false;
    int frames = 0;
    int paints = 0;

private:
    void Record(const std::string& line);

    std::string m_name;
    int m_state;
    OverlayLog& m_log;
};

} // namespace testsupport
