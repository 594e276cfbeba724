#pragma once
// A component that talks to the service over HTTP, shared by both copies of
// the client: it encodes a request text, sends it as "b=<encoded>" through
// its own request object, is polled once per frame by its owner, parses the
// answer
//     f|<function>|r|s|<payload>   or   f|<function>|r|e|<code>
// ("g" in place of "f" raises the function number by 500) and reports to
// its observer. A GET with no answer 18000 ms after it was sent times out;
// a POST does so only in the copy whose flavour says so (the overlay's), in
// the game's only its owner's Cancel ends one that hangs. The poll that
// finds the exchange over makes the component idle before any callback, so
// an observer may send again from inside one. Each copy fills the host,
// path, version, URL and game identifier its own way before making the
// request object.

#include "online/PN_API.h"
#include "online/SSEncDec.h"
#include "online/TavrixComponentOf.h"
#include "online/TavrixFields.h"
#include "online/TavrixFlavour.h"
#include "online/TavrixHttp.h"
#include "online/TavrixProtocol.h"
#include "online/TavrixRequestText.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

template <class Observer>
class TavrixWebComponentOf : public TavrixComponentOf<Observer>
{
public:
    static constexpr int64_t kRequestTimeoutMs = 18000;
    // Tokens read as numbers or compared.
    static constexpr int kShortTokenSize = 256;

    explicit TavrixWebComponentOf(const TavrixFlavour& flavour) : m_flavour(flavour) { }
    ~TavrixWebComponentOf() override = default;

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
    // The request object for the host, version and path the copy loaded.
    void CreateRequestObject();
    // A request beginning "f|<function>|i|<game>|u|<user>|" with the
    // component's user id, or with the given user text (account requests),
    // built within size bytes (0: the flavour's request buffer).
    TavrixRequestText NewRequest(int functionId) const { return NewRequest(functionId, this->GetUID()); }
    TavrixRequestText NewRequest(int functionId, const char* user, int size = 0) const;
    // Sends a built request by GET (or form POST), or refuses it with -100.
    int SendRequest(const TavrixRequestText& request, int functionId, bool byPost = false);
    // Encodes a request text into its "b=" query; false, after reporting
    // -100, when a bounded one (every request but a form POST, whose body
    // has no fixed buffer) does not fit. Notes the request's function number.
    bool EncodeQuery(const char* request, std::string* query, int* functionId, bool bounded = true);
    // Marks a request as sent now; a POST times out as the flavour says.
    void BeginRequest(int functionId, bool byPost = false);
    // A request the request object refused: -100 at once and idle, or, as
    // the flavour says, a network error at the next poll.
    int RefuseUnsent(int functionId);
    int RemainingAnswerLength() const { return static_cast<int>(m_answerEnd - m_cursor); }
    // Whether the request in progress has run past its time-out.
    bool TimedOut() const;

    void ReportNetworkError();
    void ReportTimeout(int functionId);
    void ReportSuccess(int functionId, const char* payload, int length);
    void ReportFailure(int functionId, int code);
    // A call refused for its arguments: (function, -100) at once; 0.
    int Refuse(int functionId)
    {
        ReportFailure(functionId, TAVRIX_ERR_BAD_ARGUMENT);
        return 0;
    }

    const TavrixFlavour& m_flavour;
    std::string m_hostName;
    std::string m_path;
    std::string m_version;
    std::string m_url;
    std::unique_ptr<TavrixHttp> m_http;
    const char* m_cursor = nullptr;
    const char* m_answerEnd = nullptr;
    bool m_enable = false;
    bool m_refused = false;
    int64_t m_sendTimeMs = 0;
    bool m_timed = true;
    int m_functionId = -1;
};

template <class Observer>
void TavrixWebComponentOf<Observer>::CreateRequestObject()
{
    m_http = std::make_unique<TavrixHttp>(m_hostName.c_str(), m_version.c_str(), m_path.c_str(), m_flavour);
}

template <class Observer>
TavrixRequestText TavrixWebComponentOf<Observer>::NewRequest(int functionId, const char* user, int size) const
{
    TavrixRequestText request(size > 0 ? size : m_flavour.requestBufferSize);
    request.Field("f").Field(functionId).Field("i").Field(this->m_ggi).Field("u").Field(user);
    return request;
}

template <class Observer>
int TavrixWebComponentOf<Observer>::SendRequest(const TavrixRequestText& request, int functionId, bool byPost)
{
    if (!request.IsValid()) {
        m_flavour.trace("TavrixWebComponent: request %d refused: a value is missing, holds '|' or is too long\n",
                        functionId);
        ReportFailure(functionId, TAVRIX_ERR_BAD_ARGUMENT);
        return 0;
    }
    return byPost ? SendByPost(request.Text()) : SendByGet(request.Text());
}

template <class Observer>
bool TavrixWebComponentOf<Observer>::EncodeQuery(const char* request, std::string* query, int* functionId, bool bounded)
{
    *functionId = -1;
    if (!request) {
        ReportFailure(-1, TAVRIX_ERR_BAD_ARGUMENT);
        return false;
    }
    // Appended to a copy: the caller's buffer may have no room for it.
    std::string text = request;
    if (m_flavour.appendFinalSeparator && !text.empty() && text.back() != tavrix::kFieldSeparator)
        text.push_back(tavrix::kFieldSeparator);
    char idText[8];
    PN_API_PARSE_DATA(text.c_str(), idText, sizeof idText, 1, tavrix::kFieldSeparator);
    *functionId = std::atoi(idText);
    if (bounded && text.size() >= static_cast<size_t>(m_flavour.requestBufferSize)) {
        m_flavour.trace("TavrixWebComponent: request %d of %d bytes is too long\n", *functionId,
                        static_cast<int>(text.size()));
        ReportFailure(*functionId, TAVRIX_ERR_BAD_ARGUMENT);
        return false;
    }
    char* encoded = SSEncDec_Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()),
                                    m_flavour.trailingZeroGroup);
    *query = std::string("b=") + encoded;
    PN_API_FREE(encoded);
    if (bounded && query->size() >= static_cast<size_t>(m_flavour.queryBufferSize)) {
        m_flavour.trace("TavrixWebComponent: query of request %d is too long\n", *functionId);
        ReportFailure(*functionId, TAVRIX_ERR_BAD_ARGUMENT);
        return false;
    }
    return true;
}

template <class Observer>
void TavrixWebComponentOf<Observer>::BeginRequest(int functionId, bool byPost)
{
    m_enable = true;
    m_functionId = functionId;
    m_sendTimeMs = m_flavour.nowMs();
    m_timed = !byPost || m_flavour.postTimesOut;
}

template <class Observer>
bool TavrixWebComponentOf<Observer>::TimedOut() const
{
    return m_timed && m_flavour.nowMs() - m_sendTimeMs > kRequestTimeoutMs;
}

template <class Observer>
int TavrixWebComponentOf<Observer>::RefuseUnsent(int functionId)
{
    Cancel();
    if (m_flavour.refusalIsNetworkError) {
        m_enable = true;
        m_refused = true;
        return 0;
    }
    ReportFailure(functionId, TAVRIX_ERR_BAD_ARGUMENT);
    return 0;
}

template <class Observer>
int TavrixWebComponentOf<Observer>::SendByGet(const char* request)
{
    std::string query;
    int functionId;
    if (!EncodeQuery(request, &query, &functionId))
        return 0;
    BeginRequest(functionId);
    // The query is not traced: it may carry a password.
    m_flavour.trace("SendByGet function %d, %d bytes\n", functionId, static_cast<int>(query.size()));
    if (!m_http || !m_http->sendByGet(m_url.c_str(), query.c_str()))
        return RefuseUnsent(functionId);
    return 1;
}

template <class Observer>
int TavrixWebComponentOf<Observer>::SendByPost(const char* request)
{
    std::string query;
    int functionId;
    if (!EncodeQuery(request, &query, &functionId, false))
        return 0;
    BeginRequest(functionId, true);
    m_flavour.trace("SendByPost buffer length %d\n", static_cast<int>(query.size()));
    if (!m_http || !m_http->sendByPost(m_url.c_str(), query.c_str()))
        return RefuseUnsent(functionId);
    return 1;
}

template <class Observer>
void TavrixWebComponentOf<Observer>::Update()
{
    if (!m_enable)
        return;
    if (m_refused) {
        Cancel();
        ReportNetworkError();
        return;
    }
    m_http->UpdateRequest();
    if (m_http->IsInProgress()) {
        if (!TimedOut())
            return;
        const int functionId = m_functionId;
        Cancel();
        ReportTimeout(functionId);
        return;
    }
    m_enable = false;
    m_flavour.trace("TavrixWebComponent::Update(): m_enable is changed to false!!\n");
    if (m_http->IsErrorOccurred()) {
        Cancel();
        ReportNetworkError();
        return;
    }
    OnUpdateParse();
}

template <class Observer>
void TavrixWebComponentOf<Observer>::Cancel()
{
    m_enable = false;
    m_refused = false;
    m_flavour.trace("TavrixWebComponent::Cancel(): m_enable is changed to false!!\n");
    if (!m_flavour.cancelKeepsAnswer) {
        m_cursor = nullptr;
        m_answerEnd = nullptr;
    }
    if (m_http)
        m_http->Cancel();
    m_sendTimeMs = 0;
    m_timed = true;
    m_functionId = -1;
}

template <class Observer>
int TavrixWebComponentOf<Observer>::OnUpdateParse()
{
    StartResponseParser(m_http->GetResponse(), m_http->GetResponseLen());
    if (!m_cursor || RemainingAnswerLength() == 0) {
        ReportNetworkError();
        return 0;
    }
    std::vector<char> token(static_cast<size_t>(m_flavour.tokenBufferSize));
    GetNextResponseToken(token.data(), static_cast<int>(token.size()));
    const char kind = token[0];
    if ((kind != 'f' && kind != 'g') || token[1] != '\0') {
        ReportNetworkError();
        return 1;
    }
    const int functionId = GetFunctionID(kind, GetNextResponseIntToken());
    if (!IsNextResponseStringToken("r")) {
        ReportNetworkError();
        return 1;
    }
    char outcome[kShortTokenSize];
    GetNextResponseToken(outcome, sizeof outcome);
    if (std::strcmp(outcome, "s") == 0)
        return OnUpdateSuccess(functionId);
    if (std::strcmp(outcome, "e") == 0)
        return OnUpdateFailure(functionId);
    return 1;
}

template <class Observer>
int TavrixWebComponentOf<Observer>::OnUpdateSuccess(int functionId)
{
    ReportSuccess(functionId, m_cursor, RemainingAnswerLength());
    return 1;
}

template <class Observer>
int TavrixWebComponentOf<Observer>::OnUpdateFailure(int functionId)
{
    ReportFailure(functionId, GetNextResponseIntToken());
    return 1;
}

template <class Observer>
int TavrixWebComponentOf<Observer>::GetFunctionID(char kind, int number)
{
    if (kind == 'f')
        return number;
    if (kind == 'g')
        return number > INT_MAX - 500 ? INT_MAX : number + 500;
    return -1;
}

template <class Observer>
void TavrixWebComponentOf<Observer>::StartResponseParser(const char* text, int length)
{
    m_cursor = text;
    m_answerEnd = text && length > 0 ? text + length : text;
}

template <class Observer>
void TavrixWebComponentOf<Observer>::GetNextResponseToken(char* out, int outSize)
{
    size_t length = 0;
    const char* end = m_cursor;
    if (m_cursor) {
        const void* separator =
            std::memchr(m_cursor, tavrix::kFieldSeparator, static_cast<size_t>(m_answerEnd - m_cursor));
        end = separator ? static_cast<const char*>(separator) : m_answerEnd;
        length = static_cast<size_t>(end - m_cursor);
        m_cursor = separator ? end + 1 : end;
    }
    if (outSize <= 0)
        return;
    const size_t kept = length < static_cast<size_t>(outSize - 1) ? length : static_cast<size_t>(outSize - 1);
    if (kept > 0)
        std::memcpy(out, end - length, kept);
    out[kept] = '\0';
}

template <class Observer>
int TavrixWebComponentOf<Observer>::GetNextResponseIntToken()
{
    char token[kShortTokenSize];
    GetNextResponseToken(token, sizeof token);
    return TavrixFields::ToInt(token);
}

template <class Observer>
bool TavrixWebComponentOf<Observer>::IsNextResponseStringToken(const char* text)
{
    char token[kShortTokenSize];
    GetNextResponseToken(token, sizeof token);
    return std::strcmp(token, text) == 0;
}

template <class Observer>
void TavrixWebComponentOf<Observer>::ReportNetworkError()
{
    if (this->m_observer)
        this->m_observer->OnNetworkError();
}

template <class Observer>
void TavrixWebComponentOf<Observer>::ReportTimeout(int functionId)
{
    if (this->m_observer)
        this->m_observer->OnRequestTimeout(functionId);
}

template <class Observer>
void TavrixWebComponentOf<Observer>::ReportSuccess(int functionId, const char* payload, int length)
{
    if (this->m_observer)
        this->m_observer->OnRequestSuccess(functionId, payload, length);
}

template <class Observer>
void TavrixWebComponentOf<Observer>::ReportFailure(int functionId, int code)
{
    if (this->m_observer)
        this->m_observer->OnRequestFailure(functionId, code);
}
