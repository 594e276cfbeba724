#pragma once
// A component that talks to the service over HTTP: it encodes a request text,
// sends it as "b=<encoded>" through its own request object, is polled once
// per frame by its owner, parses the answer
//     f|<function>|r|s|<payload>   or   f|<function>|r|e|<code>
// ("g" in place of "f" raises the function number by 500) and reports to
// its observer. A request with no answer after 18000 ms times out; the poll
// that finds the exchange over makes the component idle before any callback,
// so an observer may send again from inside one.

#include "online/TavrixComponent.h"
#include "online/TavrixFlavour.h"

#include <cstdint>
#include <memory>
#include <string>

class TavrixHttp;
class TavrixRequestText;

class TavrixWebComponent : public TavrixComponent
{
public:
    static constexpr int64_t kRequestTimeoutMs = 18000;
    // Tokens read as numbers or compared.
    static constexpr int kShortTokenSize = 256;

    explicit TavrixWebComponent(const TavrixFlavour& flavour = kGameTavrixFlavour);
    ~TavrixWebComponent() override;

    void Update() override;
    // Sends a request text by GET or form POST. A request that cannot be
    // sent whole is refused with OnRequestFailure(function, -100); 0 then.
    virtual int SendByGet(const char* request);
    virtual int SendByPost(const char* request);
    // Abandons the request in progress; no callback follows.
    virtual void Cancel();
    virtual int OnUpdateParse();
    virtual int OnUpdateSuccess(int functionId);
    virtual int OnUpdateFailure(int functionId);
    // Takes the service URL, version and game identifier from the server
    // configuration, which must be loaded first.
    virtual int LoadConfig();

    bool IsEnabled() const { return m_enable; }
    const TavrixHttp* GetRequestObject() const { return m_http.get(); }

    // 'f' gives the number, 'g' the number plus 500, anything else -1.
    static int GetFunctionID(char kind, int number);
    void StartResponseParser(const char* text, int length);
    // Copies the next token (cut to outSize) and moves past its '|'; at the
    // end of the answer the token is empty.
    void GetNextResponseToken(char* out, int outSize);
    // The next token as a decimal number (0 when empty or not a number).
    int GetNextResponseIntToken();
    // Whether the next token equals text; it is consumed either way.
    bool IsNextResponseStringToken(const char* text);

protected:
    // The request object for the host, version and path taken by LoadConfig.
    void CreateRequestObject();
    // A request beginning "f|<function>|i|<game>|u|<user>|".
    TavrixRequestText NewRequest(int functionId) const;
    // Sends a built request by GET, or refuses it with -100.
    int SendRequest(const TavrixRequestText& request, int functionId);
    // Encodes a request text into its "b=" query; false, after reporting
    // -100, when it does not fit. Notes the request's function number.
    bool EncodeQuery(const char* request, std::string* query, int* functionId);
    // Marks a request as sent now.
    void BeginRequest(int functionId);
    // Reports -100 for a request the request object refused, and goes idle.
    int RefuseUnsent(int functionId);
    int RemainingAnswerLength() const { return static_cast<int>(m_answerEnd - m_cursor); }

    void ReportNetworkError();
    void ReportTimeout(int functionId);
    void ReportSuccess(int functionId, const char* payload, int length);
    void ReportFailure(int functionId, int code);

    const TavrixFlavour& m_flavour;
    std::string m_hostName;
    std::string m_path;
    std::string m_version;
    std::string m_url;
    std::unique_ptr<TavrixHttp> m_http;
    const char* m_cursor = nullptr;
    const char* m_answerEnd = nullptr;
    bool m_enable = false;
    int64_t m_sendTimeMs = 0;
    int m_functionId = -1;
};
