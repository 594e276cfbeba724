#pragma once
// A catalogue's data over scratch folders: the codes of "vuvdata" set for
// English in the US, hooks that record what the data asks, and helpers that
// write packs and configurations with the format writers.

#include "VUV/VUVData.h"
#include "VUV/VUVPackIndex.h"
#include "packkit/PngImageFile.h"
#include "packkit/VuvConfigWriter.h"
#include "packkit/VuvPackWriter.h"
#include "support/CatalogueFolders.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

struct RecordingHooks : vuv::VUVHooks
{
    struct Opened
    {
        std::string url;
        bool showOnly;
        int failText;
    };

    void openUrl(const char* url, bool showOnly, int failText) override
    {
        opened.push_back({ url, showOnly, failText });
    }
    bool isClosing() const override { return closing; }
    bool debugMode() const override { return debug; }
    bool paidSideShown() const override { return paid; }
    void setNewsBadge(const char* text) override { badge = text ? text : "<none>"; }
    void requestRebuild() override { ++rebuilds; }

    std::vector<Opened> opened;
    bool closing = false;
    bool debug = false;
    bool paid = true;
    std::string badge = "<unset>";
    int rebuilds = 0;
};

// A picture of one colour; top half red and bottom half green when split.
inline std::vector<uint8_t> png(int width, int height, bool split = false)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool top = !split || y < height / 2;
            rgba.insert(rgba.end(), { uint8_t(top ? 200 : 0), uint8_t(top ? 0 : 200), 40, 255 });
        }
    }
    return packkit::PngImageFile::encode(width, height, rgba);
}

inline packkit::VuvPackWriter::Pack pack(const std::string& name, const std::string& title)
{
    packkit::VuvPackWriter::Pack p;
    p.name = name;
    p.cover = png(16, 24);
    p.icon = png(8, 8);
    p.shortTitle = title;
    p.secondTitle = title + " 2";
    p.description = "About " + title;
    p.screenshot = png(30, 20);
    return p;
}

struct CatalogueData
{
    CatalogueData() : data(0, hooks)
    {
        std::strcpy(vuv::VUVData::s_vuvDataGame, "SKTB");
        std::strcpy(vuv::VUVData::s_vuvDataVersion, "1.4.0");
        std::strcpy(vuv::VUVData::s_vuvDataLang, "EN");
        std::strcpy(vuv::VUVData::s_vuvDataLocale, "US");
        vuv::VUVData::s_vuvDataLangs = 6;
        vuv::VUVData::s_linkHost = "http://links.test";
    }
    ~CatalogueData() { vuv::VUVPackIndex::FreePackIndex(); }

    // "textures" holding these packs, and its index read.
    void textures(const std::vector<packkit::VuvPackWriter::Pack>& packs) const
    {
        folders.bundle("textures", packkit::VuvPackWriter::textures(packs).bytes());
        vuv::VUVPackIndex::ReadPackIndex();
    }

    // Entry i from a configuration record, its pack looked for.
    vuv::VUVGame& entry(int i, const char* code, std::vector<int> priorities = { 1, 0, 0, 0 })
    {
        vuv::VUVGame& game = *data.m_games[size_t(i)];
        game.SetCode(code);
        game.SetDemoCode("XXXX");
        for (int k = 0; k < 4; ++k)
            game.SetPriority(priorities[size_t(k)], k);
        game.CheckForStatus();
        data.m_gameCount = std::max(data.m_gameCount, i + 1);
        return game;
    }

    CatalogueFolders folders;
    RecordingHooks hooks;
    vuv::VUVData data;
};
