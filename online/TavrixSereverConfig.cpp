/*
 * Obtains the service's key and URL pairs, from a saved file while that still applies and from the
 * service otherwise. Construction takes today's date, reads the game identifier and version from
 * the bundle file, and then creates the request object. SendGetSreverConfig tries the pairs in
 * memory, then the saved file, then a request, whose answer OnUpdateSuccess stores and saves. The
 * pairs and the loaded flag are static and so shared by all instances, while the dates and version
 * belong to each one.
 */
#include "online/TavrixSereverConfig.h"

#include "Core/Logs.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/FileSystem/PlatformFile.h"
#include "online/KeyValueLines.h"
#include "online/PN_API.h"
#include "online/TavrixClock.h"
#include "online/TavrixHttp.h"
#include "online/TavrixProtocol.h"
#include "online/TavrixRequestText.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

constexpr char TavrixSereverConfig::kBundleFileName[];
constexpr char TavrixSereverConfig::kCacheFileName[];

std::map<std::string, std::string> TavrixSereverConfig::s_urlMap;
bool TavrixSereverConfig::s_isLoadConfig = false;
int TavrixSereverConfig::m_webConfig_ggi = 0;

namespace {

constexpr int kPathSize = 1024;
std::string s_configHost = tavrix::kConfigHost;

// A number of 1 to 7 decimal digits filling the text; false otherwise.
bool ParseDatePart(const std::string& text, int* value)
{
    // Seven digits at most keep atoi within an int, and a sign or space fails the digit test.
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::atoi(text.c_str());
    return true;
}

} // namespace

TavrixSereverConfig::TavrixSereverConfig()
{
    GetCurTimeDate(&m_today);
    LoadConfig();
    CreateRequestObject();
}

void TavrixSereverConfig::ForgetConfiguration()
{
    // The saved file stays, so the next SendGetSreverConfig may fill the map from it again without
    // a request.
    s_urlMap.clear();
    s_isLoadConfig = false;
}

void TavrixSereverConfig::SetConfigHost(const char* host)
{
    // LoadConfig builds the URL from this, so an instance keeps its old URL until LoadConfig runs
    // again.
    s_configHost = host ? host : tavrix::kConfigHost;
}

const char* TavrixSereverConfig::GetUrlValue(const char* key)
{
    static const char s_emptyUrl[] = "";
    const auto found = key ? s_urlMap.find(key) : s_urlMap.end();
    // The pointer belongs to the map entry and is valid only until the map is next cleared.
    return found == s_urlMap.end() ? s_emptyUrl : found->second.c_str();
}

void TavrixSereverConfig::GetCurTimeDate(GameDate* date)
{
    const std::time_t now = TavrixClock::WallNow();
    std::tm local{};
    localtime_r(&now, &local);
    // Both values are kept as the C library counts them: years since 1900 and days from 0. 5
    // January 2024 is stored as year 124, day 4.
    date->year = local.tm_year;
    date->day = local.tm_yday;
}

int TavrixSereverConfig::LoadConfig()
{
    char path[kPathSize];
    GetConfigFilePath(path, sizeof path, kBundleFileName);
    std::string contents;
    std::string damage;
    switch (KeyValueLines::ReadFile(path, &contents, PN_API_FILES(), &damage)) {
    case KeyValueLines::FileState::Missing:
        PN_DEBUG_OUT("[TavrixSereverConfig] load config - %s not found \n", path);
        return 0;
    case KeyValueLines::FileState::Damaged:
        Logs::errorf("\"%s\" is damaged: %s; the player service is not used", path, damage.c_str());
        return 0;
    case KeyValueLines::FileState::Read:
        break;
    }
    // The URL is built only after the bundle file has been read, so a missing or damaged file
    // leaves it unset.
    m_url = "http://" + s_configHost + tavrix::kConfigPath;
    TavrixHttp::SplitUrl(m_url.c_str(), &m_hostName, &m_path);
    ReadBundleConfig(contents.data(), contents.size());
    // A missing entry is logged, yet the result is still 1; SendGetSreverConfig makes the same
    // test and refuses to go on.
    if (m_ggi == 0 || !m_hasGameVersion)
        Logs::errorf("\"%s\" holds no %s; the player service is not used", path, m_ggi == 0 ? "GGI" : "GameVer");
    return 1;
}

void TavrixSereverConfig::ReadBundleConfig(const char* text, size_t length)
{
    KeyValueLines::Read(text, length, [this](const std::string& key, const std::string& value) {
        if (key == "GGI") {
            m_ggi = std::atoi(value.c_str());
            m_webConfig_ggi = m_ggi;
        } else if (key == "GameVer") {
            m_gameVersion = value;
            m_hasGameVersion = true;
        }
    });
}

int TavrixSereverConfig::SendGetSreverConfig(int& result)
{
    // The result is 1 when the pairs are ready, 0 when a request is under way and -1 when neither
    // is the case. The return value is 1 for the first two and 0 for the last.
    result = -1;
    if (m_ggi == 0 || !m_hasGameVersion)
        return 0;
    result = 1;
    if (s_isLoadConfig)
        return 1;
    // Insert never replaces an existing key, so stale pairs must go before new ones are read.
    s_urlMap.clear();
    if (loadServerConfig()) {
        s_isLoadConfig = true;
        return 1;
    }
    // A rejected saved file may already have put pairs into the map; left there, they would win
    // over those of the answer.
    s_urlMap.clear();

    TavrixRequestText request(m_flavour.requestBufferSize);
    request.Field("f").Field(TAVRIX_FN_SERVER_CONFIG).Field("i").Field(m_ggi).Field("v").Field(m_gameVersion.c_str());
    // Set back to -1 so that each failing exit below reports it; only a request that was sent
    // changes it to 0.
    result = -1;
    if (!request.IsValid()) {
        PN_DEBUG_OUT("[GetWebConfig] the game version cannot be sent\n");
        ReportFailure(TAVRIX_FN_SERVER_CONFIG, TAVRIX_ERR_BAD_ARGUMENT);
        return 0;
    }
    PN_DEBUG_OUT("[GetWebConfig] before String2Blob -> buffer = %s\n", request.Text());
    std::string query;
    int functionId;
    if (!EncodeQuery(request.Text(), &query, &functionId))
        return 0;
    BeginRequest(functionId);
    PN_DEBUG_OUT("SendByGet %s\n", query.c_str());
    if (!m_http->sendByGetWithNoVer(m_url.c_str(), query.c_str())) {
        RefuseUnsent(functionId);
        return 0;
    }
    result = 0;
    return 1;
}

void TavrixSereverConfig::Insert(const std::string& key, const std::string& value)
{
    // An empty key or value drops just this pair.
    if (key.empty() || value.empty())
        return;
    // Such a pair would not read back from the cache as it was written.
    if (key.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
        PN_DEBUG_OUT("[TavrixSereverConfig] pair %s dropped: a line break or a ':' in it\n", key.c_str());
        return;
    }
    // Both texts are cut to the limits of the line format before they are stored, so memory and
    // file hold the same pair. Of two equal keys, the first is kept, including keys that become
    // equal by the cut.
    s_urlMap.emplace(key.substr(0, KeyValueLines::kMaxKeyLength), value.substr(0, KeyValueLines::kMaxValueLength));
}

bool TavrixSereverConfig::HasRequiredKeys()
{
    return s_urlMap.count("PentaroURL") && s_urlMap.count("type") && s_urlMap.count("PNPHPVerNo");
}

int TavrixSereverConfig::OnUpdateSuccess(int functionId)
{
    if (functionId != TAVRIX_FN_SERVER_CONFIG)
        return TavrixWebComponent::OnUpdateSuccess(functionId);
    std::string key(static_cast<size_t>(m_flavour.tokenBufferSize), '\0');
    std::string value(key.size(), '\0');
    // The answer alternates keys and values, and an empty key ends the list. An empty value does
    // not: its pair is skipped and reading goes on.
    for (;;) {
        GetNextResponseToken(&key[0], static_cast<int>(key.size()));
        if (key[0] == '\0')
            break;
        GetNextResponseToken(&value[0], static_cast<int>(value.size()));
        // Passing c_str() ends each text at its first zero byte; the strings themselves are always
        // as long as the buffer.
        Insert(key.c_str(), value.c_str());
    }
    // The loaded flag stays false here and nothing is saved, so the next SendGetSreverConfig
    // starts over.
    if (!HasRequiredKeys()) {
        PN_DEBUG_OUT("[TavrixSereverConfig] the configuration lacks a required key\n");
        ReportFailure(TAVRIX_FN_SERVER_CONFIG, TAVRIX_ERR_MISSING_DATA);
        return 1;
    }
    s_isLoadConfig = true;
    // The outcome of saving is not examined: the pairs are already usable in memory, and success
    // is reported either way.
    SaveServerConfig();
    ReportSuccess(TAVRIX_FN_SERVER_CONFIG, m_cursor, RemainingAnswerLength());
    return 1;
}

bool TavrixSereverConfig::isOutOfDate(int days) const
{
    if (!m_hasCacheDate)
        return true;
    // Day numbers restart each year, so a file saved on 31 December is out of date on 1 January
    // whatever the limit.
    if (m_cacheDate.year != m_today.year)
        return true;
    // With a limit of 3 and a file from day 10, days 10 to 13 are accepted. Day 14 is too late,
    // and day 9 means the clock was set back.
    return m_today.day < m_cacheDate.day || m_today.day > m_cacheDate.day + days;
}

int TavrixSereverConfig::loadServerConfig()
{
    char path[kPathSize];
    GetSaveFilePath(path, sizeof path, kCacheFileName);
    std::string contents;
    std::string damage;
    switch (KeyValueLines::ReadFile(path, &contents, PN_API_FILES(), &damage)) {
    case KeyValueLines::FileState::Missing:
        PN_DEBUG_OUT("[TavrixSereverConfig] loadServerConfig - %s not found \n", path);
        return 0;
    case KeyValueLines::FileState::Damaged:
        Logs::errorf("\"%s\" is damaged: %s; the configuration is asked for again", path, damage.c_str());
        return 0;
    case KeyValueLines::FileState::Read:
        break;
    }
    return ReadCache(contents.data(), contents.size()) ? 1 : 0;
}

bool TavrixSereverConfig::ReadCache(const char* text, size_t length)
{
    // Cleared first, so that a file lacking one of these lines is not judged by values from an
    // earlier read.
    m_hasCacheDate = false;
    m_hasCachedGameVersion = false;
    m_cachedGgi = 0;
    KeyValueLines::Read(text, length, [this](const std::string& key, const std::string& value) {
        if (key == "GameVer") {
            m_cachedGameVersion = value;
            m_hasCachedGameVersion = true;
        } else if (key == "GGI") {
            m_cachedGgi = std::atoi(value.c_str());
        } else if (key == "Date") {
            const size_t dash = value.find('-');
            // "124-4" gives year 124 and day 4. The year may be written even if the day then fails
            // to parse, so m_cacheDate counts only while the flag is true.
            m_hasCacheDate = dash != std::string::npos && ParseDatePart(value.substr(0, dash), &m_cacheDate.year) &&
                ParseDatePart(value.substr(dash + 1), &m_cacheDate.day);
        } else {
            Insert(key, value);
        }
    });
    // The tests run in order and only the first that fails is traced. On refusal the pairs read so
    // far remain in the map, and the caller has to clear them.
    if (!HasRequiredKeys())
        PN_DEBUG_OUT("[TavrixSereverConfig] the cache lacks a required key\n");
    else if (isOutOfDate(kCacheDays))
        PN_DEBUG_OUT("[TavrixSereverConfig] the cache is out of date\n");
    else if (!m_hasCachedGameVersion || !m_hasGameVersion || m_cachedGameVersion != m_gameVersion)
        PN_DEBUG_OUT("[TavrixSereverConfig] the cache is of another game version\n");
    else if (m_cachedGgi != m_ggi)
        PN_DEBUG_OUT("[TavrixSereverConfig] the cache is of another game\n");
    else
        return true;
    return false;
}

int TavrixSereverConfig::SaveServerConfig()
{
    // The date is the one taken at construction, not at the moment of saving. It is written in the
    // same raw form that ReadCache parses and isOutOfDate compares.
    std::string text = "GameVer: " + m_gameVersion + "\r\nGGI: " + std::to_string(m_ggi) +
        "\r\nDate: " + std::to_string(m_today.year) + "-" + std::to_string(m_today.day) + "\r\n";
    for (auto entry = s_urlMap.rbegin(); entry != s_urlMap.rend(); ++entry)
        text += entry->first + ": " + entry->second + "\r\n";
    char path[kPathSize];
    GetSaveFilePath(path, sizeof path, kCacheFileName);
    // The folder is made before the file that goes into it is saved.
    FileSystemIPhone::makeDocumentsFolder();
    if (!PlatformFile::save(path, kCacheFileName, text.data(), text.size())) {
        PN_DEBUG_OUT("SaveProfile(), Error creating file %s \n", path);
        return 0;
    }
    return 1;
}
