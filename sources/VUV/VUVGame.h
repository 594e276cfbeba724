#pragma once
// One advertised game of the catalogue: its codes, priorities, ratings and
// prices from the configuration; its pack (its own file in Documents or an
// entry of the bundle's "textures") with cover, icon, texts and screenshot;
// its demo files; and its buy and video links. Entries belong to the
// catalogue's data (VUVData), whose live instance they reach for the shared
// buffer, the codes of "vuvdata" and the hooks.

#include "VUV/VUVImage.h"
#include "VUV/VUVPackIndex.h"
#include "VUV/VUVScratchBuffer.h"
#include "VUV/VUVTexture.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace vuv {

class VUVGame
{
public:
    static constexpr int kPriorityCount = 4;
    static constexpr int kShotSlots = 3;
    static constexpr size_t kUrlSize = 255;
    static constexpr size_t kMd5Size = 33;
    static constexpr size_t kFileNameSize = 16;
    static constexpr size_t kCodeSize = 5;

    enum DemoState
    {
        DEMO_UNCHECKED = 0,
        DEMO_PRESENT = 1,
        DEMO_MISSING = 2,
        DEMO_DOWNLOADING = 3
    };

    VUVGame();
    ~VUVGame();
    VUVGame(const VUVGame&) = delete;
    VUVGame& operator=(const VUVGame&) = delete;

    VUVTexture* GetSplash() const { return m_splash.get(); }
    const std::string& GetName() const { return m_name; }
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetDescription() const { return m_description; }
    const VUVImageRef& GetIcon() const { return m_icon; }
    const VUVImageRef& GetDemoIcon() const { return m_demoIcon; }
    const std::string& GetDemoTitle() const { return m_demoTitle; }
    const std::string& GetDemoDescription() const { return m_demoDescription; }
    const std::optional<std::string>& GetPrice() const { return m_price; }
    const char* GetFileName() const { return m_fileName; }
    std::string GetURL() const { return m_url; }
    const char* GetCode() const { return m_code; }
    const char* GetDemoCode() const { return m_demoCode; }
    const char* GetMD5() const { return m_md5; }
    // Every slot answers slot 0's picture: the three hold the same one.
    const VUVImageRef& GetScreenshot(int slot) const;

    // Copies of zero-terminated texts, cut to their member's size.
    void SetCode(const char* code);
    void SetDemoCode(const char* code);
    void SetMD5(const char* md5);
    void SetFileName(const char* name);
    void SetURL(const char* url);
    void SetPriority(int value, int index);

    // The priority for list index 0 (catalogue) to 3 (cover pages 0 to 2);
    // 0 (not listed) while no pack is available.
    int GetPriority(int index) const;
    bool hasDemo() const;
    bool hasDemoAndFiles() const { return hasDemo() && m_demoState == DEMO_PRESENT; }
    // Asks the disk for the three demo files.
    bool hasDemoAndFilesSlow() const;
    // The screenshot in that slot is wider than high.
    bool IsLandscape(int slot) const;

    // Finds the pack: the configured file, else the pack index.
    void CheckForStatus();
    // Cover (for a game on a cover page), icon and texts from the pack, then
    // the demo files. A pack that cannot be read leaves the entry without a
    // pack, off every list.
    void LoadRes();
    // No pack is available and a download may bring one. The current pack
    // (the one whose MD5 the configuration names) that could not be read is
    // not wanted again: the service would send the same bytes.
    bool wantsPack() const { return !m_packAvailable && !m_currentPackUnreadable; }
    // The screenshot from the pack, read through buffer.
    void LoadScreenshots(VUVScratchBuffer& buffer);
    void ReleaseScreenshots();

    // Where the pack lies, copied on the main thread for a reader on another.
    struct PackPlace
    {
        bool available = false;
        std::string fileName; // the own file, when offset is -1
        int32_t offset = -1; // the pack's offset in "textures"

        // The file the pack lies in, as logs name it.
        const char* file() const { return offset < 0 ? fileName.c_str() : "textures"; }
    };
    PackPlace packPlace() const;
    // The pack's screenshot, read through buffer; touches no entry, so any
    // thread may call it. Null when the pack has none.
    static VUVImageRef readScreenshot(const PackPlace& place, VUVScratchBuffer& buffer);
    // The screenshot in all three slots; null changes nothing.
    void SetScreenshots(VUVImageRef shot);

    // The links, as OpenBuyLink and OpenVideoLink open them. A category (the
    // pages' own origin code, such as "WN&ctg=INFO") ends the link as it stands.
    std::string buyLink(const char* category) const;
    std::string videoLink(const char* category) const;
    void OpenBuyLink(const char* category) const;
    void OpenVideoLink(const char* category) const;

    // This game's own short title from its pack in "textures"; empty when the
    // pack index holds no pack of this game.
    static std::string getMainShortTitle();
    // The bundle's pack index, shared by every entry.
    static bool ReadPackIndex() { return VUVPackIndex::ReadPackIndex(); }
    static void FreePackIndex() { VUVPackIndex::FreePackIndex(); }

    // A download replaced the pack: available, current, its resources to be
    // read again. True when no pack was available before.
    bool PackDownloaded();
    // The demo files a download brought.
    void SetDemoIcon(VUVImageRef icon) { m_demoIcon = std::move(icon); }
    void SetDemoTitle(std::string title) { m_demoTitle = std::move(title); }
    void SetDemoDescription(std::string text) { m_demoDescription = std::move(text); }

    bool packAvailable() const { return m_packAvailable; }
    bool packCurrent() const { return m_packCurrent; }
    bool resLoaded() const { return m_resLoaded; }
    bool shotsLoaded() const { return m_shotsLoaded; }
    int packIndex() const { return m_packIndex; }
    int priority(int index) const { return m_priority[index]; }

    // Written by the configuration reader and the news bookkeeping.
    std::optional<std::string> m_price;
    std::optional<std::string> m_demoPrice;
    bool m_isNew = false;
    bool m_noRating = false;
    int32_t m_rating = 0;
    int32_t m_demoRating = 0;
    int32_t m_ratingCount = 0;
    int32_t m_demoRatingCount = 0;
    bool m_priceUpdated = false;
    int32_t m_demoState = DEMO_UNCHECKED;

private:
    using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

    // The pack's file at the pack's first record; null when it cannot be.
    static FilePtr openPack(const PackPlace& place);
    void lookUpPackIndex(const char* name);
    // Reads the cover (for a cover page), icon and texts; the part that could
    // not be read ("its icon"), or null.
    const char* readResources(std::FILE* pack);
    void loadDemo();
    void unavailable(const char* why);
    bool onCoverPage() const;
    std::string advertisingLink(const char* linkTemplate, const char* category) const;
    void openLink(const std::string& link, int failText) const;

    std::unique_ptr<VUVTexture> m_splash;
    std::string m_name;
    std::string m_title;
    std::string m_description;
    VUVImageRef m_icon;
    VUVImageRef m_screenshot[kShotSlots];
    char m_url[kUrlSize] = {};
    char m_md5[kMd5Size] = {};
    char m_fileName[kFileNameSize] = {};
    VUVImageRef m_demoIcon;
    std::string m_demoTitle;
    std::string m_demoDescription;
    char m_code[kCodeSize] = {};
    char m_demoCode[kCodeSize] = {};
    int32_t m_priority[kPriorityCount] = {};
    bool m_packAvailable = false;
    bool m_packCurrent = false;
    bool m_resLoaded = false;
    bool m_shotsLoaded = false;
    bool m_currentPackUnreadable = false;
    int32_t m_packIndex = 0;
};

} // namespace vuv
