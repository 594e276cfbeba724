#pragma once
// The player service's configuration: above all the service URL
// ("PentaroURL") and the script version ("PNPHPVerNo") that every other
// component takes through TavrixWebComponent::LoadConfig.
//
// The game identifier ("GGI") and version ("GameVer") come from the bundle
// file "oconf.bar". The configuration is fetched from the fixed script
// "/ope/ServerConfig.php" (request 1, "f|1|i|<GGI>|v|<GameVer>|", sent
// without a script version) into the process-wide s_urlMap, and cached for
// 10 days in "serverConfig.sav" in Documents:
//     GameVer: <version>\r\n GGI: <id>\r\n Date: <years since 1900>-<day of year>\r\n
// then one "key: value\r\n" line per entry in descending key order. A cache
// is used only when it holds the three required keys ("PentaroURL", "type",
// "PNPHPVerNo"), matches the bundle's version and identifier, and is dated
// from today back to 10 days earlier in the same year.

#include "online/GameDate.h"
#include "online/TavrixWebComponent.h"

#include <cstddef>
#include <map>
#include <string>

class TavrixSereverConfig : public TavrixWebComponent
{
public:
    static constexpr int kCacheDays = 10;
    static constexpr char kBundleFileName[] = "oconf.bar";
    static constexpr char kCacheFileName[] = "serverConfig.sav";

    TavrixSereverConfig();

    // Reads "oconf.bar"; 0 when it cannot be read (then nothing is ever sent).
    int LoadConfig() override;
    // Gives the configuration from memory, from the cache or by request 1.
    // Returns 0 with result -1 when no request can be made (no GGI or
    // GameVer, or a request that cannot be sent); otherwise 1 with result 1
    // (available now) or 0 (sent; the answer comes through the observer).
    int SendGetSreverConfig(int& result);
    int OnUpdateSuccess(int functionId) override;

    // The value of the key, or the empty text.
    static const char* GetUrlValue(const char* key);
    static const char* GetPEntaroURL() { return GetUrlValue("PentaroURL"); }
    static const char* GetPhpVer() { return GetUrlValue("PNPHPVerNo"); }
    static int GetGgi() { return m_webConfig_ggi; }
    static bool IsConfigLoaded() { return s_isLoadConfig; }
    // Forgets the configuration in memory; the next SendGetSreverConfig
    // reads the cache or asks the service again.
    static void ForgetConfiguration();
    // The configuration script's host; null restores the default.
    static void SetConfigHost(const char* host);

    static void GetCurTimeDate(GameDate* date);
    // Whether the cache date is unusable: missing, in the future, from an
    // earlier year, or more than days before today.
    bool isOutOfDate(int days) const;
    // Reads and checks the cache; 1 when it is valid.
    int loadServerConfig();
    // Writes the cache whole, atomically; 1 when written.
    int SaveServerConfig();

    // The readers of the two files, apart from the file I/O.
    void ReadBundleConfig(const char* text, size_t length);
    bool ReadCache(const char* text, size_t length);

private:
    static bool HasRequiredKeys();
    static void Insert(const std::string& key, const std::string& value);

    GameDate m_cacheDate;
    bool m_hasCacheDate = false;
    GameDate m_today;
    std::string m_gameVersion;
    bool m_hasGameVersion = false;
    std::string m_cachedGameVersion;
    bool m_hasCachedGameVersion = false;
    int m_cachedGgi = 0;

    static std::map<std::string, std::string> s_urlMap;
    static bool s_isLoadConfig;
    static int m_webConfig_ggi;
};
