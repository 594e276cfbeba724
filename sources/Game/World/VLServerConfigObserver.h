#pragma once
// Fetches the player service's configuration once at start-up and, when it
// is available, sets up the replay-upload observer. Stepped every frame by
// the application.
//
// States: 0 not asked, 1 request sent, 2 configuration available, 3 failed,
// 4 timed out, 5 done (the replay observer set up). 0 -> 1 -> 2 -> 5 when
// the service answers, 0 -> 2 -> 5 when the configuration is in memory or
// in its cache file; 3 and 4 end the sequence without a retry.

#include "Core/IUpdatable.h"
#include "online/TavrixObserver.h"

#include <memory>

class TavrixSereverConfig;
class VLReplayObserver;

class VLServerConfigObserver : public TavrixObserver, public IUpdatable
{
public:
    enum State
    {
        STATE_NOT_ASKED = 0,
        STATE_SENT = 1,
        STATE_AVAILABLE = 2,
        STATE_FAILED = 3,
        STATE_TIMED_OUT = 4,
        STATE_DONE = 5,
    };

    VLServerConfigObserver();
    ~VLServerConfigObserver() override;

    // Once: makes the configuration component; `replayObserver` is set up
    // when the configuration is available. Later calls change nothing.
    void Init(VLReplayObserver* replayObserver);
    bool IsInitialised() const { return m_initialised; }
    int GetState() const { return m_state; }

    void update(double dt) override;

    void OnNetworkError() override;
    void OnRequestTimeout(int functionId) override;
    void OnRequestSuccess(int functionId, const char* payload, int length) override;
    void OnRequestFailure(int functionId, int code) override;

private:
    void Ask();

    std::unique_ptr<TavrixSereverConfig> m_config;
    VLReplayObserver* m_replayObserver = nullptr;
    int m_state = STATE_NOT_ASKED;
    bool m_initialised = false;
};
