#pragma once
// The links of the advertising redirect service, and the network alert in
// the player's six languages. Placeholder values are percent-encoded and
// inserted in one pass, so a value never turns into another placeholder.

#include <string>

class RedirectLink
{
public:
    // The store page of the full edition.
    static const char* const BUY_FULL;
    // The store page of this game, and the share page.
    static const char* const CURRENT_GAME;
    static const char* const SHARE;

    // The four-character codes of this product and of the one it refers to.
    static const char* const PRODUCT_CODE;
    static const char* const REFERRER_CODE;
    // What the buy link names as the version.
    static const char* const BUY_VERSION;

    struct Values
    {
        std::string version;
        int language = 0;
        std::string country;
        std::string device;
        std::string firmware;
        std::string udid;
    };

    // host ("http://name[:port]") followed by the template with its values.
    static std::string build(const std::string& host, const char* linkTemplate, const Values& values);

    static constexpr int LANGUAGE_COUNT = 6;
    // "EN", "FR", "DE", "SP", "IT", "JP"; "EN" for any other index.
    static const char* languageCode(int language);
    // The network alert's button and message; other indices give English.
    static const char* alertButton(int language);
    static const char* alertMessage(int language);
};
