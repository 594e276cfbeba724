#pragma once
// The promotion catalogue: one object while the catalogue is open. The main
// menu makes it (through the view's CreateVUV) and stores it as
// Application::m_vuv. Each frame the GL view asks MustRender, which first
// takes in what the download workers and the screenshot loader finished, and
// when it is true runs PaintVUV: one step of the state machine (update) and
// the cover flow drawn into the bound framebuffer. The view feeds every
// touch of the GL view to handleTouch and destroys the object (DestroyVUV)
// once PaintVUV reports the end.
//
// States: -1 loading (four sub-steps, one a frame), 4 probing the network,
// 5 getting the configuration (at most 16 s), 2 reading the data (after one
// frame of spinner), 6 browsing and 7 gliding, 3 rebuilding after a pack
// download (requested rebuilds wait for 6 or 7), 8 opening a link, 9 closing
// (the third frame reports the end).
//
// Ownership: the catalogue owns its data (entries and lists), the cover
// flow, the tab bar and its five pages, the updater, the link grabber, the
// screenshot loader, the spinner, the black view, the shared pictures and
// the textures; the run loop, status bar, window and GL view are the shell's,
// lent for the catalogue's life. No worker touches the object: their results
// wait in queues drained on the main thread.
//
// The five operations the view calls are virtual, so the view's tests can
// stand in a catalogue of their own (the protected constructor builds
// nothing).
//
// VUV.cpp holds construction, the states' entry, the frame and the hooks;
// VUV_Update.cpp the steps, one a frame; VUV_Tabs.cpp the tabs, the shared
// pictures and closing; VUV_CoverFlow.cpp the cover flow; VUV_Links.cpp the
// links, life-cycle notices and alerts.

#include "VUV/VUVCoverFlow.h"
#include "VUV/VUVHooks.h"
#include "VUV/VUVSharedImages.h"
#include "VUV/VUVTransform.h"

#include <cstddef>
#include <memory>

namespace platform {
class ActivityIndicatorView;
class AlertView;
class GlView;
class RunLoop;
class StatusBar;
class TabBarController;
class View;
class ViewController;
class Window;
} // namespace platform

namespace vuv {
class CatalogViewController;
class ReviewWriteViewController;
class VUVData;
class VUVGame;
class VUVLinkGrabber;
class VUVScreenshotLoader;
class VUVTexture;
class VUVUpdater;
class WhatsNewViewController;
} // namespace vuv

class VUV : private vuv::VUVHooks
{
public:
    // One touch, in unrotated portrait view coordinates.
    struct Touch
    {
        int phase;
        float previousX;
        float previousY;
        float x;
        float y;
        int tapCount;
    };

    enum VUVState
    {
        VUV_STATE_LOADING = -1,
        VUV_STATE_READ_DATA = 2,
        VUV_STATE_REBUILD = 3,
        VUV_STATE_PROBE = 4,
        VUV_STATE_GET_CONFIG = 5,
        VUV_STATE_BROWSE = 6,
        VUV_STATE_SCROLL = 7,
        VUV_STATE_OPEN_LINK = 8,
        VUV_STATE_QUIT = 9
    };

    // What the shell lends the catalogue: the main run loop (links, timers),
    // the status bar, the key window its tab bar goes in, and the GL view its
    // cover pages host.
    struct Host
    {
        platform::RunLoop& loop;
        platform::StatusBar& statusBar;
        platform::Window& window;
        platform::GlView& glView;
    };

    // Seconds the configuration download may take before the catalogue goes on without it.
    static constexpr double kConfigTimeout = 16.0;
    // Links up to this length leave room for "&notrack=1" in 255 characters.
    static constexpr size_t kMaxLinkLength = 244;
    // Catalogue text on every alert's button.
    static constexpr int kOkText = 19;

    // The live catalogue, or null.
    static VUV* s_vuvInstance;

    // language: the catalogue language index 0 to 5.
    VUV(const Host& host, int language);
    ~VUV() override;
    VUV(const VUV&) = delete;
    VUV& operator=(const VUV&) = delete;

    // True when the GL layer must be drawn this frame; takes in the workers'
    // results first.
    virtual bool MustRender();
    // One step and the frame; non-zero once the catalogue has closed.
    virtual int PaintVUV();
    virtual void handleTouch(const Touch& touch);
    // The application resigns or becomes active while the catalogue is open.
    virtual void HideNotify();
    virtual void ShowNotify();

    // For the pages.
    void setState(int state);
    int state() const { return m_state; }
    int subState() const { return m_subState; }
    // The list, count and selected cover of the tab bar's selected page;
    // the selection of a page that shows no covers reads 0.
    vuv::VUVGame* const* GetGameList() const;
    int GetGameCount() const;
    int GetGameIndex() const;
    bool getCheatState() const { return m_debugMode; }
    // The catalogue language index, 0 to 5.
    int language() const { return m_language; }
    // Releases the screenshots of every entry but the cover pages' selected ones.
    void FreeScreenshots();
    void savePricesStates();
    // Opens an advertising link through the link grabber; in the debug mode
    // showOnly shows it in an alert instead.
    void openUrl(const char* url, bool showOnly, int failText) override;
    // The five tabs take taps, or not.
    void setTabItemsEnabled(bool enabled);
    int visiblePageType() const { return m_visiblePageType; }
    void setVisiblePageType(int viewId) { m_visiblePageType = viewId; }

    // Pages, none before the tabs are made: cover pages by slot (cover index).
    vuv::WhatsNewViewController* coverPage(int slot) const;
    vuv::CatalogViewController* catalogPage() const { return m_catalogPage.get(); }
    vuv::ReviewWriteViewController* reviewPage() const { return m_reviewPage.get(); }
    platform::TabBarController* tabBarController() const { return m_tabBarController.get(); }
    // The cover page whose covers are laid out, or null.
    vuv::WhatsNewViewController* previousCoverPage() const;
    platform::ViewController* currentPage() const { return m_currentPage; }

    platform::RunLoop& runLoop() const { return m_host->loop; }
    platform::GlView& glView() const { return m_host->glView; }
    platform::Window& window() const { return m_host->window; }
    const vuv::VUVSharedImages& images() const { return m_images; }
    vuv::VUVData& data() const { return *m_data; }
    const vuv::VUVCoverFlow& coverFlow() const { return m_coverFlow; }
    platform::ActivityIndicatorView* spinner() const { return m_spinner.get(); }
    vuv::VUVUpdater* updater() const { return m_updater.get(); }
    vuv::VUVLinkGrabber* linkGrabber() const { return m_linkGrabber.get(); }
    const vuv::VUVTexture* backgroundTexture() const { return m_bgTexture.get(); }
    const vuv::VUVTexture* languageTexture(int i) const { return m_langTexture[i].get(); }
    bool linkAllowed() const { return m_linkAllowed; }
    bool linkOpened() const { return m_linkOpened; }
    int debugTapCount() const { return m_debugTapCount; }
    int shotsIndex() const { return m_shotsIndex; }
    bool shotsLoading() const { return m_shotsLoading; }
    // Whether the catalogue browses a cover page with nothing under way that
    // would change what it shows: no download to start or running, no
    // rebuild, the covers at rest and the selected game's screenshots in (a
    // scripted run's wait).
    bool settled() const;
    // Whether the cover page shown has its screenshot at full brightness: the
    // screenshots cycle on their own clock, so a scripted shot of a settled
    // page waits for this as well.
    bool screenshotAtFull() const;

protected:
    // A catalogue that is none: nothing is built, no state runs.
    VUV();

private:
    // The cover pages' slots, then the catalogue tab's list, then the sorted list.
    enum PageSlot
    {
        SLOT_COVER_0 = 0,
        SLOT_CATALOG = 3,
        SLOT_OTHER = 4
    };

    // VUVHooks.
    bool isClosing() const override { return m_state == VUV_STATE_QUIT; }
    bool debugMode() const override { return m_debugMode; }
    bool paidSideShown() const override;
    void setNewsBadge(const char* text) override;
    void requestRebuild() override;

    bool wantsFrame() const;
    // Whether a background download runs or is still to start.
    bool downloading() const;
    int slotOf(const platform::ViewController* page) const;
    int& selection();
    void takeWorkerResults();

    // The steps, one a frame (VUV_Update.cpp).
    void update();
    void load();
    void probe();
    void getConfig();
    void readData();
    void rebuild();
    void browse();
    void openLink();
    bool runDownloads();
    // The entry whose pack, else whose demo files, the next background
    // download fetches (demo tells which); null when none is left.
    vuv::VUVGame* nextDownload(bool& demo) const;
    void changePage();
    void startScreenshotLoad();
    void screenshotsLoaded(vuv::VUVGame* game, vuv::VUVImageRef shot);
    void sendGameToCoverPages();
    void loadEntries();
    void buildLists();
    void setSpinnerAlpha(float alpha);

    // Tabs, pictures and closing (VUV_Tabs.cpp).
    void InitTabs(platform::GlView& view);
    void loadWindow();
    bool closeStep();
    void moveGlViewToWindow();

    // The cover flow (VUV_CoverFlow.cpp).
    void InitCoverStartPositions();
    void animateCovers();
    void paintBackground();
    void paintCovers();
    void paintCover(int index);
    void setOrientation();
    void setOrientationOrtho();
    void applyProjection(const vuv::VUVTransform::Matrix& projection);
    void followDebugTaps(const Touch& touch);
    void touchEnded(const Touch& touch);

    // Links and alerts (VUV_Links.cpp).
    void linkFailed();
    void showAlert(const char* title, const char* message);

    std::unique_ptr<const Host> m_host;
    double m_stateStartTime = 0.0;
    std::unique_ptr<vuv::VUVData> m_data;
    vuv::VUVSharedImages m_images;
    std::unique_ptr<vuv::VUVTexture> m_bgTexture;
    std::unique_ptr<vuv::VUVTexture> m_langTexture[2];
    int m_savedStatusBarOrientation = 0;
    int m_previousState = VUV_STATE_LOADING;
    int m_state = VUV_STATE_LOADING;
    int m_subState = 0;
    std::unique_ptr<platform::TabBarController> m_tabBarController;
    std::unique_ptr<vuv::WhatsNewViewController> m_coverPage0;
    std::unique_ptr<vuv::CatalogViewController> m_catalogPage;
    std::unique_ptr<vuv::WhatsNewViewController> m_coverPage1;
    std::unique_ptr<vuv::ReviewWriteViewController> m_reviewPage;
    std::unique_ptr<vuv::WhatsNewViewController> m_coverPage2;
    std::unique_ptr<platform::ActivityIndicatorView> m_spinner;
    std::unique_ptr<vuv::VUVLinkGrabber> m_linkGrabber;
    std::unique_ptr<vuv::VUVUpdater> m_updater;
    std::unique_ptr<vuv::VUVScreenshotLoader> m_screenshots;
    vuv::VUVCoverFlow m_coverFlow;
    vuv::VUVTransform m_transform;
    int m_shotsIndex = -1;
    int m_shotsRequest = -1;
    bool m_shotsLoading = false;
    bool m_shotsReady = false;
    bool m_rebuildWanted = false;
    bool m_debugMode = false;
    bool m_linkAllowed = true;
    bool m_linkOpened = false;
    int m_debugTapCount = 0;
    int m_language = 0;
    int m_linkFailText = 0;
    std::unique_ptr<platform::View> m_blackView;
    std::unique_ptr<platform::AlertView> m_alert;
    platform::ViewController* m_previousPage = nullptr;
    platform::ViewController* m_currentPage = nullptr;
    int m_visiblePageType = 0;
    // Selections written for pages that show no covers land here.
    int m_noSelection = 0;
};

// Destroys a catalogue; null is allowed.
void DestroyVUV(VUV* vuv);
