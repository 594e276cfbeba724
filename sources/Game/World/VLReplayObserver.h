#pragma once
// Sends the recorded replay to the player service, which makes a video of
// it on the player's video-site account. Set up by the server-configuration
// observer once the service is known; stepped every frame by the
// application; driven by the in-game menu: Login with the account typed
// into the login fields, then Send of the whole replay file, polling the
// done flag, the progress and the error.
//
// Errors: 0 none, 1 time-out, 2 the service refused (or its answer lacked
// the user id), 3 network error, 4 not possible (no service yet, no replay
// file or one that cannot be read whole).

#include "Core/IUpdatable.h"
#include "online/TavrixObserver.h"

#include <ctime>
#include <memory>

class ReplayManager;
class TavrixYoutube;

class VLReplayObserver : public TavrixObserver, public IUpdatable
{
public:
    enum Error
    {
        ERROR_NONE = 0,
        ERROR_TIMEOUT = 1,
        ERROR_FAILURE = 2,
        ERROR_NETWORK = 3,
        ERROR_NOT_POSSIBLE = 4,
    };
    static constexpr int TITLE_SIZE = 50;
    static constexpr int ACCOUNT_SIZE = 256;
    // Answer tokens are cut to these buffers (with their terminators).
    static constexpr int KEY_SIZE = 16;
    static constexpr int VALUE_SIZE = 128;

    // Sends the replay file of `replays` (none: every send is error 4).
    explicit VLReplayObserver(ReplayManager* replays);
    ~VLReplayObserver() override;

    // Once: makes the video component.
    void Init();
    bool IsInitialised() const { return m_initialised; }
    // Runs the component; the first time, asks whether uploads are available.
    void update(double dt) override;

    // Sends the video information: the account of the login fields and a
    // title of the local date and time.
    void Login();
    // Sends the whole replay file; error 4 when a write of it failed.
    void Send();
    // Abandons the request in progress.
    void Cancel();
    int GetError() const { return m_error; }
    bool IsDone() const { return m_done; }
    int GetProgress() const { return m_progress; }

    void OnNetworkError() override;
    void OnRequestTimeout(int functionId) override;
    void OnRequestSuccess(int functionId, const char* payload, int length) override;
    void OnRequestFailure(int functionId, int code) override;

    // "Grindova YYYY-MM-DD hh:mm:ss" of `when` in local time.
    static void FormatTitle(std::time_t when, char (&title)[TITLE_SIZE]);

private:
    // Takes the user id from a video-information answer; false without one.
    bool TakeUserId(const char* payload, int length);

    std::unique_ptr<TavrixYoutube> m_youtube;
    ReplayManager* m_replays;
    bool m_done = true;
    bool m_availabilityAsked = false;
    bool m_initialised = false;
    int m_progress = 0;
    int m_error = ERROR_NONE;
};
