/*
 * Builds a redirect link, fetches it over HTTP and opens the answer as a URL. request() locks the
 * view, shows the spinner and starts the connection; the connection's callbacks then gather the
 * answer, and both endings release the connection and unlock the view. m_connection doubles as the
 * running flag, so a new request can start only after release().
 */
#include "LinkRequests.h"

#include "Core/Application.h"
#include "platform/log/Log.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/AlertView.h"
#include "platform/window/DeviceInfo.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/UrlOpener.h"

LinkRequests::LinkRequests(View& view, platform::RunLoop& loop, Settings settings)
    : m_view(view), m_loop(loop), m_settings(std::move(settings))
{
}

LinkRequests::~LinkRequests() = default;

RedirectLink::Values LinkRequests::values(const std::string& version) const
{
    RedirectLink::Values v;
    v.version = version;
    v.language = Application::GetInstance().m_language;
    v.country = platform::DeviceInfo::countryCode();
    v.device = platform::DeviceInfo::model();
    v.firmware = platform::DeviceInfo::systemVersion();
    v.udid = platform::DeviceInfo::uniqueIdentifier();
    return v;
}

bool LinkRequests::startBuyFull()
{
    if (!m_view.isUserInteractionEnabled() || m_connection)
        return false;
    platform::Log::system("Button Pressed!");
    return request(RedirectLink::BUY_FULL, RedirectLink::BUY_VERSION, false);
}

void LinkRequests::buttonEventGet(int kind)
{
    if (m_connection)
        return;
    request(kind == 1 ? RedirectLink::CURRENT_GAME : RedirectLink::SHARE, m_settings.bundleVersion, true);
}

bool LinkRequests::request(const char* linkTemplate, const std::string& version, bool removeSpinner)
{
    m_lastLink = RedirectLink::build(m_settings.host, linkTemplate, values(version));
    m_view.setUserInteractionEnabled(false);
    platform::ActivityIndicator& spinner = m_view.activity();
    spinner.startAnimating();
    spinner.setAlpha(1.0f);
    spinner.addToView();
    platform::Log::system("request link: %s", m_lastLink.c_str());

    m_connection = platform::HttpConnection::start(m_loop, m_lastLink.c_str(), TIMEOUT_SECONDS, *this);
    // The view is already locked at this point, so a start that yields no connection has to unlock
    // it here instead of in the ending callbacks.
    if (!m_connection) {
        unlock(removeSpinner);
        showNetworkAlert();
        return false;
    }
    m_receivedData.clear();
    m_answerTooLong = false;
    return true;
}

void LinkRequests::unlock(bool removeSpinner)
{
    m_view.setUserInteractionEnabled(true);
    platform::ActivityIndicator& spinner = m_view.activity();
    spinner.stopAnimating();
    // With false the stopped spinner stays in the view, as after a buy request that could not
    // start.
    if (removeSpinner)
        spinner.removeFromView();
}

void LinkRequests::release()
{
    m_connection.reset();
    m_receivedData.clear();
    // clear() alone may keep the buffer's memory; this asks for it back.
    m_receivedData.shrink_to_fit();
}

void LinkRequests::showNetworkAlert()
{
    const int language = Application::GetInstance().m_language;
    platform::AlertView::show("", RedirectLink::alertMessage(language), RedirectLink::alertButton(language));
}

void LinkRequests::connectionDidReceiveResponse(platform::HttpConnection&, int)
{
    // A response begins the answer anew, so data gathered before it does not end up in the URL.
    m_receivedData.clear();
    m_answerTooLong = false;
}

void LinkRequests::connectionDidReceiveData(platform::HttpConnection&, const char* data, size_t size)
{
    // A piece that would pass the limit is dropped whole: with 8000 bytes held, 192 more fit and
    // 193 do not. A later, shorter piece may still be added, so the flag, not the length, marks
    // the answer as unusable.
    if (m_receivedData.size() + size > MAX_ANSWER) {
        m_answerTooLong = true;
        return;
    }
    m_receivedData.append(data, size);
}

void LinkRequests::connectionDidFailWithError(platform::HttpConnection& connection, const std::string& description)
{
    // Logged before release(), which destroys the connection this reference names.
    platform::Log::system("Connection failed! Error - %s %s", description.c_str(), connection.url().c_str());
    release();
    unlock(true);
    showNetworkAlert();
}

void LinkRequests::connectionDidFinishLoading(platform::HttpConnection&)
{
    // Copied before release() empties the buffer; an answer that was too long becomes an empty
    // string, not a cut-off URL.
    const std::string answer = m_answerTooLong ? std::string() : m_receivedData;
    const bool paused = Application::GetInstance().m_paused;
    release();
    // Interaction and the spinner come back in every case, or every later
    // request would be refused.
    unlock(true);
    if (paused)
        return;
    platform::Log::system("Succeeded! Received %zu bytes of data", answer.size());
    platform::UrlOpener::open(answer);
}
