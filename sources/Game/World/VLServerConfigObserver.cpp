/*
 * Steps through a small state machine that obtains the service configuration and then initialises
 * the replay observer once. The callbacks only record an outcome in m_state; update acts on it, so
 * the replay observer is never initialised from inside a callback.
 */
#include "Game/World/VLServerConfigObserver.h"

#include "Game/World/VLReplayObserver.h"
#include "online/PN_API.h"
#include "online/TavrixProtocol.h"
#include "online/TavrixSereverConfig.h"

VLServerConfigObserver::VLServerConfigObserver() = default;

VLServerConfigObserver::~VLServerConfigObserver() = default;

void VLServerConfigObserver::Init(VLReplayObserver* replayObserver)
{
    if (m_initialised)
        return;
    m_config = std::make_unique<TavrixSereverConfig>();
    m_config->RegisterObserver(this);
    // A plain pointer that is not owned and is used until the state is done, so the observer must
    // live that long. With null the configuration is still fetched.
    m_replayObserver = replayObserver;
    m_state = STATE_NOT_ASKED;
    m_initialised = true;
}

void VLServerConfigObserver::update(double)
{
    if (!m_initialised)
        return;
    // Runs before the state is looked at, so an answer delivered during this call takes effect in
    // the same frame.
    m_config->Update();
    if (m_state == STATE_NOT_ASKED)
        Ask();
    if (m_state == STATE_AVAILABLE) {
        if (m_replayObserver)
            m_replayObserver->Init();
        m_state = STATE_DONE;
    }
}

void VLServerConfigObserver::Ask()
{
    if (TavrixSereverConfig::IsConfigLoaded()) {
        m_state = STATE_AVAILABLE;
        return;
    }
    // Set before the send, so that a callback running inside it leaves a different state that the
    // check below can notice.
    m_state = STATE_SENT;
    // Starts as failure, so a send that leaves it untouched counts as failed. A 1 makes the
    // configuration available at once; other values keep the state at sent until a callback comes.
    int result = -1;
    m_config->SendGetSreverConfig(result);
    // A refused send may already have reported through a callback.
    if (m_state != STATE_SENT)
        return;
    if (result == -1)
        m_state = STATE_FAILED;
    else if (result == 1)
        m_state = STATE_AVAILABLE;
}

void VLServerConfigObserver::OnNetworkError()
{
    PN_DEBUG_OUT("==== VLServerConfigObserver::OnNetworkError ====\n");
    m_state = STATE_FAILED;
}

void VLServerConfigObserver::OnRequestTimeout(int functionId)
{
    PN_DEBUG_OUT("==== VLServerConfigObserver::OnRequestTimeout function id=%d ====\n", functionId);
    m_state = STATE_TIMED_OUT;
}

void VLServerConfigObserver::OnRequestSuccess(int functionId, const char*, int)
{
    PN_DEBUG_OUT("==== VLServerConfigObserver::OnRequestSuccess function id=%d ====\n", functionId);
    if (functionId == TAVRIX_FN_SERVER_CONFIG)
        m_state = STATE_AVAILABLE;
}

void VLServerConfigObserver::OnRequestFailure(int functionId, int code)
{
    PN_DEBUG_OUT("==== VLServerConfigObserver::OnRequestFailure function id=%d code=%d ====\n", functionId, code);
    m_state = STATE_FAILED;
}
