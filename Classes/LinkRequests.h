#pragma once
// The store and share links: a request to the advertising redirect service,
// whose answer is the URL to open. While a request runs the view takes no
// input and the spinner turns; a request that cannot start or fails shows the
// network alert in the player's language. The answer is opened only when the
// request succeeds while the application is not paused.

#include "RedirectLink.h"
#include "platform/net/HttpConnectionDelegate.h"

#include <memory>
#include <string>

namespace platform {
class ActivityIndicator;
class HttpConnection;
class RunLoop;
} // namespace platform

class LinkRequests : public platform::HttpConnectionDelegate
{
public:
    // How the requests reach the view they run over.
    class View
    {
    public:
        virtual ~View() = default;
        virtual bool isUserInteractionEnabled() const = 0;
        virtual void setUserInteractionEnabled(bool enabled) = 0;
        virtual platform::ActivityIndicator& activity() = 0;
    };

    struct Settings
    {
        // "http://name[:port]" of the redirect service.
        std::string host = "http://redirect.invalid";
        // The version the store and share links give.
        std::string bundleVersion = "1.0";
    };

    static constexpr double TIMEOUT_SECONDS = 13.0;
    // The longest answer taken as a URL.
    static constexpr size_t MAX_ANSWER = 8 * 1024;

    LinkRequests(View& view, platform::RunLoop& loop, Settings settings);
    ~LinkRequests() override;

    // The buy link. False when a request is running or none could start.
    bool startBuyFull();
    // kind 1: this game's store page; any other: the share page.
    void buttonEventGet(int kind);

    bool isRunning() const { return m_connection != nullptr; }
    const std::string& lastLink() const { return m_lastLink; }

    void connectionDidReceiveResponse(platform::HttpConnection& connection, int status) override;
    void connectionDidReceiveData(platform::HttpConnection& connection, const char* data, size_t size) override;
    void connectionDidFailWithError(platform::HttpConnection& connection, const std::string& description) override;
    void connectionDidFinishLoading(platform::HttpConnection& connection) override;

private:
    RedirectLink::Values values(const std::string& version) const;
    // Starts the request with the view locked; on failure unlocks it, hides
    // the spinner (removing it when removeSpinner) and shows the alert.
    bool request(const char* linkTemplate, const std::string& version, bool removeSpinner);
    void unlock(bool removeSpinner);
    void release();
    static void showNetworkAlert();

    View& m_view;
    platform::RunLoop& m_loop;
    Settings m_settings;
    std::unique_ptr<platform::HttpConnection> m_connection;
    std::string m_receivedData;
    bool m_answerTooLong = false;
    std::string m_lastLink;
};
