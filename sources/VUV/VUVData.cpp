/*
 * Loads the catalogue's games, works out which are news, and orders them into the lists the pages
 * show. InitVUVData() comes first, because its language and country codes form the file names and
 * select the per-country values. ReadConfig() then fills the entries, setPriceUpdatedValues()
 * compares them with the older configuration, and savePricesStates() counts and stores the
 * outcome. MakeLists() works on the filled entries, and its lists point at the same objects.
 * UnpackDemoFiles() also depends on InitVUVData(), for the number of languages.
 */
#include "VUV/VUVData.h"

#include "Core/Logs.h"
#include "IO/FileSystem/PlatformFile.h"
#include "Utils/CopyBounded.h"
#include "Utils/LinkTemplate.h"
#include "VUV/VUVDataFile.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVRecords.h"
#include "VUV/VUVTrace.h"
#include "platform/window/DeviceInfo.h"

#include <cassert>
#include <cctype>
#include <algorithm>
#include <cstring>

namespace vuv {

char VUVData::s_vuvDataGame[5] = {};
char VUVData::s_vuvDataVersion[6] = {};
char VUVData::s_vuvDataLang[3] = {};
char VUVData::s_vuvDataLocale[3] = {};
int8_t VUVData::s_vuvDataLangs = 0;
std::string VUVData::s_mainGameShortTitle;
std::string VUVData::s_linkHost = "http://redirect.invalid";
std::string VUVData::s_catalogueHost = "http://catalogue.invalid";
// Set by the constructor and cleared by the destructor, so it is null whenever no catalogue lives.
VUVData* VUVData::s_instance = nullptr;

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

const char kFirstRun[] = "first_run";
const char kFirstRunText[] = "peace";
// A demo file's name and data as "demodata" may hold them.
constexpr int32_t kMaxDemoName = 48;
// Bounds "demodata" before any file is read: the catalogue holds 100 games.
constexpr int32_t kMaxDemoGames = VUVData::kMaxGames;
// Start of the "not listed" search in the priority order.
constexpr int kNoPriority = 1048575;

// Reads up to three characters, stopping at the first that fails, so an empty or one-letter code
// is refused without reading past its end.
bool isTwoLetters(const char* code)
{
    return std::isupper(static_cast<unsigned char>(code[0])) && std::isupper(static_cast<unsigned char>(code[1])) &&
        code[2] == 0;
}

bool readExactly(std::FILE* file, void* out, size_t size)
{
    return std::fread(out, 1, size, file) == size;
}

// Whether the new-entry marker is there. The updater writes its own name
// into it; one that holds anything else is named as damaged and still counts.
bool markerPresent(const std::string& marker)
{
    if (!fileExists(marker.c_str()))
        return false;
    char path[kPathSize];
    std::string content;
    if (GetFileName(marker.c_str(), true, path) && readWholeFile(path, content) && content != marker)
        Logs::errorf("\"%s\" is damaged: it does not hold its own name; the game is still shown as new",
                     marker.c_str());
    return true;
}

// Names a configuration read as damaged, with what follows from it.
void sayWhenDamaged(const VUVConfigFile& file, const char* consequence)
{
    // A missing or outdated file has no damage text and passes silently.
    if (!file.damage().empty())
        Logs::errorf("\"%s\" is damaged: %s; %s", file.name().c_str(), file.damage().c_str(), consequence);
}

} // namespace

// The version, game, language and country are taken from the static codes at the time of the call,
// so links built before InitVUVData() carry empty ones.
std::string VUVData::fillLink(const std::string& host, const char* linkTemplate, const char* gameCode)
{
    const LinkTemplate::Placeholder placeholders[] = {
        { "GAME", gameCode },
        { "VERSION", s_vuvDataVersion },
        { "FROM", s_vuvDataGame },
        { "LANG", s_vuvDataLang },
        { "COUNTRY", s_vuvDataLocale },
        { "DEVICE", platform::DeviceInfo::model() },
        { "FIRMWARE", platform::DeviceInfo::systemVersion() },
        { "UDIDPHONE", platform::DeviceInfo::uniqueIdentifier() },
    };
    return LinkTemplate::fill(host, linkTemplate, placeholders, sizeof placeholders / sizeof placeholders[0]);
}

VUVHooks& VUVData::hooks()
{
    static VUVHooks defaults;
    return s_instance ? s_instance->m_hooks : defaults;
}

// m_storage owns the entries and m_games only points to them. Sorting can therefore swap pointers
// while every entry stays at its address.
VUVData::VUVData(int language, VUVHooks& hooks) : m_language(language), m_hooks(hooks)
{
    assert(!s_instance && "one catalogue at a time");
    s_instance = this;
    for (size_t i = 0; i < m_storage.size(); ++i) {
        m_storage[i] = std::make_unique<VUVGame>();
        m_games[i] = m_storage[i].get();
    }
}

VUVData::~VUVData()
{
    s_instance = nullptr;
}

// The pattern must take exactly two strings, language then country. A result longer than 63
// characters would be cut.
std::string VUVData::codesName(const char* pattern)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, s_vuvDataLang, s_vuvDataLocale);
    return name;
}

// "vuvdata" and the country --------------------------------------------------

bool VUVData::InitVUVData()
{
    // Set before anything can fail, so a valid country code stands even when "vuvdata" is missing.
    std::strcpy(s_vuvDataLocale, "XX");
    const std::string country = platform::DeviceInfo::countryCode();
    if (country.size() == 2) {
        // Three bytes take the string's terminator along with its two letters.
        std::memcpy(s_vuvDataLocale, country.c_str(), 3);
        if (!isTwoLetters(s_vuvDataLocale))
            std::strcpy(s_vuvDataLocale, "XX");
    }

    // Cleared first, so a failed read does not leave the language of an earlier catalogue behind.
    std::memset(s_vuvDataLang, 0, sizeof s_vuvDataLang);
    VUVDataFile file;
    if (!file.read())
        return false;
    CopyBounded(s_vuvDataGame, file.game());
    CopyBounded(s_vuvDataVersion, file.version());
    s_vuvDataLangs = static_cast<int8_t>(file.languageCount());
    CopyBounded(s_vuvDataLang, file.language(m_language));
    if (!isTwoLetters(s_vuvDataLang)) {
        trace(1, "vuvdata: no usable code for language %d\n", m_language);
        std::memset(s_vuvDataLang, 0, sizeof s_vuvDataLang);
        return false;
    }
    return true;
}

// The configuration ----------------------------------------------------------

void VUVData::ReadConfig()
{
    std::string name = codesName("VUVCFG_%s_%s");
    // True means the bundle's copy is in use, which also makes fillEntry() hide the ratings.
    bool fallback = !fileExists(name.c_str());
    if (fallback)
        name = "VUVConfig";
    trace(32, "Opened pack: %s\n", name.c_str());
    VUVConfigFile file;
    // Damage must be reported before the second open(), which clears it. If the bundle's copy
    // fails too, the record count is 0 and the loop below adds no games.
    if (!file.open(name.c_str()) && !fallback) {
        // A damaged or outdated download: the bundle's copy stands in.
        sayWhenDamaged(file, "the bundle's \"VUVConfig\" is read in its place");
        fallback = true;
        name = "VUVConfig";
        file.open(name.c_str());
    }
    trace(32, "Loading %d games from %s\n", file.recordCount(), name.c_str());
    m_gameCount = 0;
    VUVConfigFile::Record record;
    while (file.next(record)) {
        assert(m_gameCount < kMaxGames && "the reader stops at 100 records");
        // Entries are reused rather than created, so a second ReadConfig() overwrites them from
        // the front.
        fillEntry(*m_games[size_t(m_gameCount)], record, fallback);
        ++m_gameCount;
    }
    sayWhenDamaged(file, "only the games before the damage are listed");
}

// Copies one record into an entry that may still hold values from an earlier configuration, which
// is why flags, prices and fallback ratings are reset here.
void VUVData::fillEntry(VUVGame& game, const VUVConfigFile::Record& record, bool fallback)
{
    game.SetCode(record.code);
    trace(32, "GameCode:%s\n", game.GetCode());
    game.SetDemoCode(record.demoCode);
    for (int k = 0; k < VUVGame::kPriorityCount; ++k)
        game.SetPriority(record.priority[k], k);

    game.m_noRating = fallback;
    if (fallback)
        game.m_ratingCount = game.m_rating = 0;
    // Four empty rating texts hide the rating even in a downloaded configuration.
    if (record.text[0].empty() && record.text[1].empty() && record.text[2].empty() && record.text[3].empty())
        game.m_noRating = true;
    // The order must match the first four texts of the record: ratings count, rating, then the
    // same two for the demo.
    int32_t* const numbers[] = { &game.m_ratingCount, &game.m_rating, &game.m_demoRatingCount, &game.m_demoRating };
    std::string value;
    for (int k = 0; k < 4; ++k) {
        // An empty text sets the number to 0. A text that has no pair for this country leaves the
        // number as it was.
        if (record.text[k].empty())
            *numbers[k] = 0;
        else if (VUVConfigFile::lookUp(record.text[k], s_vuvDataLocale, value))
            *numbers[k] = VUVConfigFile::intValue(value);
    }
    // No pair for the country leaves the price unset, which differs from a price that is an empty
    // string. The demo price is text 4, the full price text 5.
    std::optional<std::string>* const prices[] = { &game.m_demoPrice, &game.m_price };
    for (int k = 0; k < 2; ++k) {
        prices[k]->reset();
        if (VUVConfigFile::lookUp(record.text[4 + k], s_vuvDataLocale, value))
            *prices[k] = value;
    }
    // Cleared on each fill, so setPriceUpdatedValues() has to run after ReadConfig() for its flags
    // to last.
    game.m_priceUpdated = false;

    game.SetMD5(record.md5);
    trace(32, "MD5:%s\n", game.GetMD5());
    game.SetURL(record.url);
    trace(32, "URL:%s\n", game.GetURL().c_str());
    game.SetFileName(record.fileName);
    trace(32, "fileName:%s\n", game.GetFileName());
}

// The search runs to the end instead of stopping at a match, so with duplicate codes the last
// entry is returned.
VUVGame* VUVData::findByCode(const char* code) const
{
    VUVGame* found = nullptr;
    for (int i = 0; i < m_gameCount; ++i) {
        if (std::strcmp(m_games[size_t(i)]->GetCode(), code) == 0)
            found = m_games[size_t(i)];
    }
    return found;
}

void VUVData::setPriceUpdatedValues()
{
    std::string name = codesName("VUVCFG_%s_%s_old");
    if (!fileExists(name.c_str()))
        name = "VUVConfig";
    VUVConfigFile file;
    // There is no second attempt with the bundle's copy here: a previous configuration that cannot
    // be opened leaves every flag as ReadConfig() set it.
    if (!file.open(name.c_str())) {
        sayWhenDamaged(file, "no price is compared with it");
        return;
    }
    VUVConfigFile::Record record;
    std::string oldPrice;
    while (file.next(record)) {
        // Text 5 is the full price; demo prices are not compared. Without an old price for the
        // country the game is skipped. If the old price exists but the current one is unset, the
        // comparison below counts that as a change.
        if (!VUVConfigFile::lookUp(record.text[5], s_vuvDataLocale, oldPrice))
            continue;
        // A code absent from the current configuration belongs to no entry;
        // a code new to it has no old price and carries its new-entry marker.
        if (VUVGame* game = findByCode(record.code))
            game->m_priceUpdated = game->m_price != oldPrice;
    }
    sayWhenDamaged(file, "the prices after the damage are not compared with it");
}

// Writes each code followed by 1 or 0, without separators: two games give "ABCD1EFGH0". A game
// that is both new and changed in price adds two to the news count.
void VUVData::savePricesStates()
{
    std::string text;
    m_newsCount = 0;
    for (int i = 0; i < m_gameCount; ++i) {
        VUVGame& game = *m_games[size_t(i)];
        text += game.GetCode();
        text += game.m_priceUpdated ? "1" : "0";
        if (game.m_priceUpdated)
            ++m_newsCount;
        // For code ABCD and language EN the marker is "ABCD_EN_save".
        const std::string marker = std::string(game.GetCode()) + "_" + s_vuvDataLang + "_save";
        // The name check stands first, so a code that fails it never reaches the file lookup.
        game.m_isNew = isSafeDataName(game.GetCode(), 4) && markerPresent(marker);
        if (game.m_isNew)
            ++m_newsCount;
    }
    char path[kPathSize];
    if (!GetFileName(codesName("priceUpdate_%s_%s").c_str(), true, path) ||
        !PlatformFile::writeAtomically(path, text.data(), text.size()))
        trace(1, "cannot write %s\n", path);
    const std::string badge = std::to_string(m_newsCount);
    // No news passes null instead of "0". The text belongs to a local string and is valid only
    // during the call.
    m_hooks.setNewsBadge(m_newsCount < 1 ? nullptr : badge.c_str());
}

// The bundle's demo files ----------------------------------------------------

bool VUVData::UnpackDemoFiles()
{
    char path[kPathSize];
    if (!GetFileName(kFirstRun, true, path))
        return false;
    // The marker's presence alone decides; its content is not read.
    if (FilePtr done{ PlatformFile::openRegular(path, "rb"), std::fclose })
        return true;

    FilePtr demodata(openFile("demodata"), std::fclose);
    int32_t games = 0;
    if (!demodata || !readInt32(demodata.get(), games) || games < 0 || games > kMaxDemoGames) {
        trace(1, "demodata: missing or bad game count\n");
        return false;
    }
    // Each game has one record plus two per language: 2 games in 6 languages give 2 * (1 + 12) =
    // 26. A negative language count is treated as 0.
    const int32_t records = games * (1 + 2 * int32_t(s_vuvDataLangs < 0 ? 0 : s_vuvDataLangs));
    // One lease covers the whole loop, so all records pass through the same buffer and nobody else
    // can use it meanwhile.
    const VUVScratchBuffer::Lease lease = m_dataBuffer.lease();
    if (!lease.data()) {
        trace(1, "demodata: the data buffer is in use\n");
        return false;
    }
    for (int32_t i = 0; i < records; ++i) {
        // Stopping here leaves the marker unwritten, so the next call starts again from the first
        // record and rewrites the files already copied.
        if (!unpackRecord(demodata.get(), lease.data(), lease.size()))
            return false;
    }
    // Written last, after every record has been handled; earlier, it would pass off an interrupted
    // copy as complete.
    if (!PlatformFile::writeAtomically(path, kFirstRunText, std::strlen(kFirstRunText))) {
        trace(1, "cannot write %s\n", path);
        return false;
    }
    return true;
}

// A record is a name length, the name, then the data. False ends the unpacking; true means the
// stream stands at the next record, even if nothing was written.
bool VUVData::unpackRecord(std::FILE* demodata, uint8_t* buffer, int capacity)
{
    int32_t nameLength = 0;
    // The spare zero byte terminates a name of the full 48 characters.
    char name[kMaxDemoName + 1] = {};
    if (!readInt32(demodata, nameLength) || nameLength < 0 || nameLength > kMaxDemoName ||
        !readExactly(demodata, name, size_t(nameLength))) {
        trace(1, "demodata: bad file name, unpacking stops\n");
        return false;
    }
    int length = 0;
    if (!bufferFromFile(demodata, buffer, capacity, &length)) {
        trace(1, "demodata: bad data of %s, unpacking stops\n", name);
        return false;
    }
    char path[kPathSize];
    // Tested only after the data was read: skipping the data would make the next record start in
    // the wrong place. A refused name therefore costs just its own file.
    if (!isSafeDataName(name, kMaxDemoName) || !GetFileName(name, true, path)) {
        trace(1, "demodata: refused file name %s\n", name);
        return true;
    }
    if (!PlatformFile::writeAtomically(path, buffer, size_t(length))) {
        trace(1, "cannot write %s\n", path);
        return false;
    }
    return true;
}

// The page lists -------------------------------------------------------------

void VUVData::SortGamesByName()
{
    // This changes the entry order, which decides ties between equal priorities when MakeLists()
    // runs afterwards.
    sortByName(m_games.data(), m_gameCount);
}

// The cover pages use priorities 1 to 3, and both catalogue lists use priority 0. Slot -1 leaves
// the cover selections untouched.
void VUVData::MakeLists()
{
    VUVGame* const* games = m_games.data();
    MakeListOfGamesAccordingToPrio(games, m_gameCount, m_coverList0.data(), m_coverCount0, 1, true, 0);
    MakeListOfGamesAccordingToPrio(games, m_gameCount, m_coverList1.data(), m_coverCount1, 2, false, 1);
    MakeListOfGamesAccordingToPrio(games, m_gameCount, m_coverList2.data(), m_coverCount2, 3, true, 2);
    MakeListOfGamesAccordingToPrio(games, m_gameCount, m_catalogList.data(), m_catalogCount, 0, false, -1);
    MakeListOfGamesAccordingToPrio(games, m_gameCount, m_sortedList.data(), m_sortedCount, 0, false, -1);
    sortByName(m_sortedList.data(), m_sortedCount);
}

// Repeatedly takes the entry with the lowest priority number from a working copy, so 1 comes
// before 2. Centred lists put the first in the middle and the rest alternately left and right of
// it. The caller's list must have room for every game.
void VUVData::MakeListOfGamesAccordingToPrio(VUVGame* const* games, int count, VUVGame** list, int& listCount,
                                             int priorityIndex, bool centred, int slot)
{
    assert(count >= 0 && count <= kMaxGames);
    assert(slot >= -1 && slot < kCoverPages);
    // listCount still holds the previous length, so exactly the old pointers are cleared.
    std::fill(list, list + listCount, nullptr);
    listCount = 0;
    GameList working{};
    int n = 0;
    for (int i = 0; i < count; ++i) {
        // A priority of 0 or less keeps a game out of this list.
        if (games[i]->GetPriority(priorityIndex) > 0)
            working[size_t(n++)] = games[i];
    }
    for (int k = 0; k < n; ++k) {
        int best = -1;
        int bestPriority = kNoPriority;
        for (int i = 0; i < n - k; ++i) {
            // The strict comparison lets the earlier entry win a tie.
            if (working[size_t(i)]->GetPriority(priorityIndex) < bestPriority) {
                best = i;
                bestPriority = working[size_t(i)]->GetPriority(priorityIndex);
            }
        }
        // Priorities of a million or more sort after all others, in entry order.
        best = std::max(best, 0);
        const int side = k % 2 == 0 ? 1 : -1;
        // With 5 games the places are filled in the order 2, 1, 3, 0, 4; with 4 games 2, 1, 3, 0.
        // Division rounding toward zero is what keeps both sides within the list.
        list[centred ? n / 2 + ((k + 1) * side) / 2 : k] = working[size_t(best)];
        // Closes the gap by shifting the later entries forward; swapping in the last one would
        // break the order of ties.
        std::copy(working.begin() + best + 1, working.begin() + n - k, working.begin() + best);
    }
    listCount = n;
    // Index n / 2 is where a centred list has its first-ranked game. The middle page's list is not
    // centred, so it starts at 0.
    if (slot >= 0)
        m_selected[slot] = slot == 1 ? 0 : n / 2;
}

// Before each pass the entries below i are sorted, and the swaps work entry i into them. Equal
// names may trade places: in B, B, A the two Bs end up exchanged.
void VUVData::sortByName(VUVGame** list, int count)
{
    for (int i = 1; i < count; ++i) {
        for (int j = 0; j < i; ++j) {
            if (list[i]->GetName() < list[j]->GetName())
                std::swap(list[i], list[j]);
        }
    }
}

} // namespace vuv
