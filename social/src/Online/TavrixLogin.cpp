/*
 * Builds the login, keep-alive and logout requests and reads their answers token by token. A
 * complete login answer stores the user id and the stamp and sets m_loggedIn, which lets Update
 * send keep-alives before it polls. Each keep-alive answer brings the stamp that the next
 * keep-alive or the logout sends back.
 */
#include "Online/TavrixLogin.h"

#include <vector>

namespace orvix {

int TavrixLogin::SendLogin(const char* user, const char* password, int t, int o, bool n, const char* d, const char* l)
{
    if (!user || !password) {
        ReportFailure(TAVRIX_FN_LOGIN, TAVRIX_ERR_BAD_ARGUMENT);
        return 0;
    }
    // Stored before anything is sent, so GetUserName gives this name even if the login then fails.
    m_userName = user;
    m_hasUserName = true;
    TavrixRequestText request = NewRequest(TAVRIX_FN_LOGIN, user);
    request.Field("p").Field(password);
    if (o > 0)
        request.Field("o").Field(o);
    if (d)
        request.Field("d").Field(d);
    request.Field("un").Field(1).Field("n").Field(n ? 1 : 0).Field("l").Field(l).Field("t").Field(t);
    return SendRequest(request, TAVRIX_FN_LOGIN);
}

int TavrixLogin::SendLogout()
{
    m_loggedIn = false;
    TavrixRequestText request = NewRequest(TAVRIX_FN_LOGOUT);
    request.Field("t").Field(m_timeStamp);
    return SendRequest(request, TAVRIX_FN_LOGOUT);
}

bool TavrixLogin::ShouldSendKeepAlive() const
{
    // The interval must be exceeded: after a keep-alive at 1000, the next is not due at 51000 but
    // is at 51001.
    return m_loggedIn && (!m_lastKeepAliveMs || m_flavour.nowMs() - *m_lastKeepAliveMs > kKeepAliveIntervalMs);
}

void TavrixLogin::KeepAlive()
{
    if (ShouldSendKeepAlive())
        SendKeepAlive();
}

int TavrixLogin::SendKeepAlive()
{
    // Set before sending and whatever the result, so a failed send also waits out the interval
    // instead of being repeated at each poll.
    m_lastKeepAliveMs = m_flavour.nowMs();
    TavrixRequestText request = NewRequest(TAVRIX_FN_KEEP_ALIVE);
    request.Field("t").Field(m_timeStamp);
    return SendRequest(request, TAVRIX_FN_KEEP_ALIVE);
}

void TavrixLogin::Update()
{
    KeepAlive();
    TavrixWebComponent::Update();
}

int TavrixLogin::OnUpdateSuccess(int functionId)
{
    switch (functionId) {
    case TAVRIX_FN_LOGIN:
        return OnLoginAnswer();
    case TAVRIX_FN_KEEP_ALIVE: {
        char key[kShortTokenSize];
        // The key is read only to move on to the stamp behind it.
        GetNextResponseToken(key, sizeof key);
        m_timeStamp = GetNextResponseIntToken();
        break;
    }
    case TAVRIX_FN_LOGOUT:
        m_loggedIn = false;
        break;
    default:
        break;
    }
    return TavrixWebComponent::OnUpdateSuccess(functionId);
}

// "u", the user id, "t", the stamp: anything short of that is a success
// without the data the login needs. A user id without a stamp is kept.
int TavrixLogin::OnLoginAnswer()
{
    const bool hasUser = IsNextResponseStringToken("u");
    if (hasUser) {
        std::vector<char> uid(static_cast<size_t>(m_flavour.tokenBufferSize));
        GetNextResponseToken(uid.data(), static_cast<int>(uid.size()));
        SetUID(uid.data());
    }
    if (!hasUser || !IsNextResponseStringToken("t")) {
        ReportFailure(TAVRIX_FN_LOGIN, TAVRIX_ERR_MISSING_DATA);
        // Leaves without the base class's success handling, since the login has just been reported
        // as failed.
        return 1;
    }
    m_timeStamp = GetNextResponseIntToken();
    m_loggedIn = true;
    // A time left from an earlier login could hold back the first keep-alive of this one.
    m_lastKeepAliveMs.reset();
    return TavrixWebComponent::OnUpdateSuccess(TAVRIX_FN_LOGIN);
}

} // namespace orvix
