/*
 * Holds the redirect link templates and the texts for six languages, and builds a link from them.
 * build() pairs each placeholder word with its value, taking the product codes from the constants
 * here and the rest from the caller, and leaves the insertion to LinkTemplate::fill().
 */
#include "RedirectLink.h"

#include "Utils/LinkTemplate.h"

const char* const RedirectLink::BUY_FULL =
    "/redir/?from=FROMGAME&op=IPHO&pp=1&game=TOGAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE&f=FIRMWARE&"
    "udid=UDIDPHONE";
const char* const RedirectLink::CURRENT_GAME =
    "/redir/?from=GAMELITE&op=IPHO&pp=1&game=CURRENTGAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE&"
    "f=FIRMWARE&udid=UDIDPHONE";
const char* const RedirectLink::SHARE =
    "/redir/?from=CURRENTGAME&op=IPHO&pp=1&t=twitter&game=CURRENTGAME&ver=VERSION&lg=LANG&country=COUNTRY&"
    "d=DEVICE&f=FIRMWARE&udid=UDIDPHONE";
const char* const RedirectLink::PRODUCT_CODE = "TRKQ";
const char* const RedirectLink::REFERRER_CODE = "TRKL";
// build() does not insert this itself; it reaches a link only as the caller's values.version.
const char* const RedirectLink::BUY_VERSION = "0.0.1";

namespace {

// The three tables share one index order, so a language added means an entry in each and a larger
// LANGUAGE_COUNT.
const char* const LANGUAGE_CODES[RedirectLink::LANGUAGE_COUNT] = { "EN", "FR", "DE", "SP", "IT", "JP" };

const char* const ALERT_BUTTONS[RedirectLink::LANGUAGE_COUNT] = { "OK", "OK", "OK", "Acep.", "OK", "Ok" };

const char* const ALERT_MESSAGES[RedirectLink::LANGUAGE_COUNT] = {
    "Cannot connect to server. No network found. Please try again later.",
    "Impossible de se connecter au serveur. Aucun réseau trouvé. Veuillez réessayer plus tard.",
    "Verbindung zum Server konnte nicht hergestellt werden. Kein Netzwerk gefunden. Versuche es bitte "
    "später noch einmal.",
    "No se puede conectar con el servidor. No se encuentra ninguna red de conexión. Por favor, inténtalo "
    "más tarde.",
    "Impossibile connettersi al server. Rete non trovata. Si prega di riprovare più tardi.",
    "サーバーに接続できません。ネットワークが見つかりません。のちほどもう一度お試しください。",
};

int clampLanguage(int language)
{
    // The range check keeps the table lookups inside their six entries: -1 and 6 both become 0,
    // English.
    return language >= 0 && language < RedirectLink::LANGUAGE_COUNT ? language : 0;
}

} // namespace

const char* RedirectLink::languageCode(int language)
{
    return LANGUAGE_CODES[clampLanguage(language)];
}

const char* RedirectLink::alertButton(int language)
{
    return ALERT_BUTTONS[clampLanguage(language)];
}

const char* RedirectLink::alertMessage(int language)
{
    return ALERT_MESSAGES[clampLanguage(language)];
}

std::string RedirectLink::build(const std::string& host, const char* linkTemplate, const Values& values)
{
    std::string device = values.device;
    // "My Phone" becomes "My_Phone" before the encoding, which would otherwise write the space as
    // an escape.
    for (char& c : device)
        if (c == ' ')
            c = '_';
    // BUY_FULL thus gets from=TRKL and game=TRKQ, and language 3 gives lg=SP.
    const LinkTemplate::Placeholder placeholders[] = {
        // Longer names first where one begins another's text.
        { "CURRENTGAME", PRODUCT_CODE }, { "FROMGAME", REFERRER_CODE }, { "GAMELITE", REFERRER_CODE },
        { "TOGAME", PRODUCT_CODE },      { "VERSION", values.version }, { "LANG", languageCode(values.language) },
        { "COUNTRY", values.country },   { "DEVICE", device },          { "FIRMWARE", values.firmware },
        { "UDIDPHONE", values.udid },
    };
    return LinkTemplate::fill(host, linkTemplate, placeholders, sizeof placeholders / sizeof placeholders[0]);
}
