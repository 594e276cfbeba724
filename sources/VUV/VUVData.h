#pragma once
// The catalogue's data: the codes of "vuvdata", the 100 game entries filled
// from the configuration, the news bookkeeping, the first-run unpacking of
// the bundle's demo files, and the five page lists built from the entries'
// priorities. The catalogue object holds one; while it lives, entries and
// covers reach it through s_instance.

#include "VUV/VUVConfigFile.h"
#include "VUV/VUVGame.h"
#include "VUV/VUVHooks.h"
#include "VUV/VUVScratchBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vuv {

class VUVData
{
public:
    static constexpr int kMaxGames = 100;
    static constexpr int kCoverPages = 3;
    using GameList = std::array<VUVGame*, kMaxGames>;

    // From "vuvdata": this game's code, the data version, the chosen
    // language's code and the number of languages; the locale's country
    // ("XX" when it has none).
    static char s_vuvDataGame[5];
    static char s_vuvDataVersion[6];
    static char s_vuvDataLang[3];
    static char s_vuvDataLocale[3];
    static int8_t s_vuvDataLangs;
    static std::string s_mainGameShortTitle;
    // "http://host[:port]" of the link redirector.
    static std::string s_linkHost;
    // "http://host[:port]" of the catalogue service: configuration, packs,
    // demo files and the connectivity poke. Its host name is also the one
    // whose reachability is asked before downloads.
    static std::string s_catalogueHost;

    // host, then the catalogue's link template with its placeholders filled:
    // GAME (gameCode), VERSION, FROM, LANG, COUNTRY, DEVICE, FIRMWARE and
    // UDIDPHONE, each value percent-encoded.
    static std::string fillLink(const std::string& host, const char* linkTemplate, const char* gameCode);

    static VUVData* s_instance;
    // The live catalogue's hooks, or the defaults when there is none.
    static VUVHooks& hooks();
    static bool isClosing() { return hooks().isClosing(); }

    // language: the catalogue language index 0 to 5. Hooks outlive the data.
    VUVData(int language, VUVHooks& hooks);
    ~VUVData();
    VUVData(const VUVData&) = delete;
    VUVData& operator=(const VUVData&) = delete;

    // Reads "vuvdata" and the country; false, traced, when it is missing or
    // damaged, or names no usable code for the language.
    bool InitVUVData();
    // Fills the entries from the configuration of the language and country,
    // else from the bundle's "VUVConfig" (ratings then hidden).
    void ReadConfig();
    // Flags the entries whose price differs from the previous configuration's.
    void setPriceUpdatedValues();
    // Counts the news, writes "priceUpdate_<lang>_<country>", sets the badge.
    void savePricesStates();
    // Copies the demo files of "demodata" into Documents once; "first_run"
    // marks a complete copy. False when the copy stopped.
    bool UnpackDemoFiles();

    // The first m_gameCount entries sorted by name.
    void SortGamesByName();
    // The five lists, in their order, and the cover pages' selections.
    void MakeLists();
    void MakeListOfGamesAccordingToPrio(VUVGame* const* games, int count, VUVGame** list, int& listCount,
                                        int priorityIndex, bool centred, int slot);
    // Ascending by the plain comparison of the names.
    static void sortByName(VUVGame** list, int count);

    VUVScratchBuffer& dataBuffer() { return m_dataBuffer; }
    // A downloaded pack replaced an entry's: one more since the last rebuild.
    void Reinit() { ++m_reinitCount; }

    // The entries, all 100 made at construction; the first m_gameCount come
    // from the configuration. Sorting reorders the pointers.
    GameList m_games{};
    int m_language;
    int32_t m_gameCount = 0;
    int32_t m_newsCount = 0;
    GameList m_coverList0{}, m_coverList1{}, m_coverList2{}, m_catalogList{}, m_sortedList{};
    int m_coverCount0 = 0, m_coverCount1 = 0, m_coverCount2 = 0, m_catalogCount = 0, m_sortedCount = 0;
    int32_t m_selected[kCoverPages] = {};

    // The background downloads' bookkeeping, written on the main thread from
    // the updater's results: a new configuration was saved; packs replaced
    // since the last rebuild; the progress of the pack updates (0 running,
    // 1 finished with replaced packs, 3 passing to 4, 4 finished without,
    // -1 settled); a demo download runs.
    bool m_configDownloaded = false;
    int32_t m_reinitCount = 0;
    int32_t m_updatePhase = 0;
    bool m_demoDownloading = false;

private:
    static void fillEntry(VUVGame& game, const VUVConfigFile::Record& record, bool fallback);
    // The last of the first m_gameCount entries with that code, or null.
    VUVGame* findByCode(const char* code) const;
    bool unpackRecord(std::FILE* demodata, uint8_t* buffer, int capacity);
    // pattern with the language and country codes ("VUVCFG_%s_%s").
    static std::string codesName(const char* pattern);

    VUVHooks& m_hooks;
    std::array<std::unique_ptr<VUVGame>, kMaxGames> m_storage;
    VUVScratchBuffer m_dataBuffer;
};

} // namespace vuv
