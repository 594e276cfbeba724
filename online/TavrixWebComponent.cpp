#include "online/TavrixWebComponent.h"

#include "online/PN_API.h"
#include "online/SSEncDec.h"
#include "online/TavrixClock.h"
#include "online/TavrixHttp.h"
#include "online/TavrixObserver.h"
#include "online/TavrixProtocol.h"
#include "online/TavrixRequestText.h"
#include "online/TavrixSereverConfig.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

TavrixWebComponent::TavrixWebComponent(const TavrixFlavour& flavour) : m_flavour(flavour) {}

TavrixWebComponent::~TavrixWebComponent() = default;

int TavrixWebComponent::LoadConfig()
{
    m_url = TavrixSereverConfig::GetPEntaroURL();
    if (!TavrixHttp::SplitUrl(m_url.c_str(), &m_hostName, &m_path)) {
        m_hostName.clear();
        m_path.clear();
    }
    m_version = TavrixSereverConfig::GetPhpVer();
    m_ggi = TavrixSereverConfig::GetGgi();
    return 1;
}

void TavrixWebComponent::CreateRequestObject()
{
    m_http = std::make_unique<TavrixHttp>(m_hostName.c_str(), m_version.c_str(), m_path.c_str(),
                                          m_flavour.requireContentLength);
}

TavrixRequestText TavrixWebComponent::NewRequest(int functionId) const
{
    TavrixRequestText request(m_flavour.requestBufferSize);
    request.Field("f").Field(functionId).Field("i").Field(m_ggi).Field("u").Field(GetUID());
    return request;
}

int TavrixWebComponent::SendRequest(const TavrixRequestText& request, int functionId)
{
    if (!request.IsValid()) {
        PN_DEBUG_OUT("TavrixWebComponent: request %d refused: a value is missing, holds '|' or is too long\n",
                     functionId);
        ReportFailure(functionId, TAVRIX_ERR_BAD_ARGUMENT);
        return 0;
    }
    return SendByGet(request.Text());
}

bool TavrixWebComponent::EncodeQuery(const char* request, std::string* query, int* functionId)
{
    *functionId = -1;
    if (!request) {
        ReportFailure(-1, TAVRIX_ERR_BAD_ARGUMENT);
        return false;
    }
    std::string text = request;
    if (m_flavour.appendFinalSeparator && !text.empty() && text.back() != tavrix::kFieldSeparator)
        text.push_back(tavrix::kFieldSeparator);
    char idText[8];
    getValue(text.c_str(), idText, sizeof idText, 1, tavrix::kFieldSeparator);
    *functionId = std::atoi(idText);
    if (text.size() >= static_cast<size_t>(m_flavour.requestBufferSize)) {
        PN_DEBUG_OUT("TavrixWebComponent: request %d of %d bytes is too long\n", *functionId,
                     static_cast<int>(text.size()));
        ReportFailure(*functionId, TAVRIX_ERR_BAD_ARGUMENT);
        return false;
    }
    char* encoded = SSEncDec_Encode(reinterpret_cast<const unsigned char*>(text.data()),
                                    static_cast<int>(text.size()), m_flavour.trailingZeroGroup);
    *query = std::string("b=") + encoded;
    PN_API_FREE(encoded);
    if (query->size() >= static_cast<size_t>(m_flavour.queryBufferSize)) {
        PN_DEBUG_OUT("TavrixWebComponent: query of request %d is too long\n", *functionId);
        ReportFailure(*functionId, TAVRIX_ERR_BAD_ARGUMENT);
        return false;
    }
    return true;
}

void TavrixWebComponent::BeginRequest(int functionId)
{
    m_enable = true;
    m_functionId = functionId;
    m_sendTimeMs = TavrixClock::NowMs();
}

int TavrixWebComponent::RefuseUnsent(int functionId)
{
    Cancel();
    ReportFailure(functionId, TAVRIX_ERR_BAD_ARGUMENT);
    return 0;
}

int TavrixWebComponent::SendByGet(const char* request)
{
    std::string query;
    int functionId;
    if (!EncodeQuery(request, &query, &functionId))
        return 0;
    BeginRequest(functionId);
    // The query is not traced: it may carry a password.
    PN_DEBUG_OUT("SendByGet function %d, %d bytes\n", functionId, static_cast<int>(query.size()));
    if (!m_http || !m_http->sendByGet(m_url.c_str(), query.c_str()))
        return RefuseUnsent(functionId);
    return 1;
}

int TavrixWebComponent::SendByPost(const char* request)
{
    std::string query;
    int functionId;
    if (!EncodeQuery(request, &query, &functionId))
        return 0;
    BeginRequest(functionId);
    PN_DEBUG_OUT("SendByPost buffer length %d\n", static_cast<int>(query.size()));
    if (!m_http || !m_http->sendByPost(m_url.c_str(), query.c_str()))
        return RefuseUnsent(functionId);
    return 1;
}

void TavrixWebComponent::Update()
{
    if (!m_enable)
        return;
    m_http->UpdateRequest();
    if (m_http->IsInProgress()) {
        if (TavrixClock::NowMs() - m_sendTimeMs <= kRequestTimeoutMs)
            return;
        const int functionId = m_functionId;
        Cancel();
        ReportTimeout(functionId);
        return;
    }
    m_enable = false;
    PN_DEBUG_OUT("TavrixWebComponent::Update(): m_enable is changed to false!!\n");
    if (m_http->IsErrorOccurred()) {
        Cancel();
        ReportNetworkError();
        return;
    }
    OnUpdateParse();
}

void TavrixWebComponent::Cancel()
{
    m_enable = false;
    PN_DEBUG_OUT("TavrixWebComponent::Cancel(): m_enable is changed to false!!\n");
    m_cursor = nullptr;
    m_answerEnd = nullptr;
    if (m_http)
        m_http->Cancel();
    m_sendTimeMs = 0;
    m_functionId = -1;
}

int TavrixWebComponent::OnUpdateParse()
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

int TavrixWebComponent::OnUpdateSuccess(int functionId)
{
    ReportSuccess(functionId, m_cursor, RemainingAnswerLength());
    return 1;
}

int TavrixWebComponent::OnUpdateFailure(int functionId)
{
    ReportFailure(functionId, GetNextResponseIntToken());
    return 1;
}

int TavrixWebComponent::GetFunctionID(char kind, int number)
{
    if (kind == 'f')
        return number;
    if (kind == 'g')
        return number > INT_MAX - 500 ? INT_MAX : number + 500;
    return -1;
}

void TavrixWebComponent::StartResponseParser(const char* text, int length)
{
    m_cursor = text;
    m_answerEnd = text && length > 0 ? text + length : text;
}

void TavrixWebComponent::GetNextResponseToken(char* out, int outSize)
{
    size_t length = 0;
    const char* end = m_cursor;
    if (m_cursor) {
        const void* separator = std::memchr(m_cursor, tavrix::kFieldSeparator, static_cast<size_t>(m_answerEnd - m_cursor));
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

int TavrixWebComponent::GetNextResponseIntToken()
{
    char token[kShortTokenSize];
    GetNextResponseToken(token, sizeof token);
    const long value = std::strtol(token, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool TavrixWebComponent::IsNextResponseStringToken(const char* text)
{
    char token[kShortTokenSize];
    GetNextResponseToken(token, sizeof token);
    return std::strcmp(token, text) == 0;
}

void TavrixWebComponent::ReportNetworkError()
{
    if (m_observer)
        m_observer->OnNetworkError();
}

void TavrixWebComponent::ReportTimeout(int functionId)
{
    if (m_observer)
        m_observer->OnRequestTimeout(functionId);
}

void TavrixWebComponent::ReportSuccess(int functionId, const char* payload, int length)
{
    if (m_observer)
        m_observer->OnRequestSuccess(functionId, payload, length);
}

void TavrixWebComponent::ReportFailure(int functionId, int code)
{
    if (m_observer)
        m_observer->OnRequestFailure(functionId, code);
}
