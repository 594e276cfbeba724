#pragma once
// What the catalogue's data asks of the parts around it: the catalogue object
// (opening a link, closing, the debug mode, rebuilding after a download) and
// its pages (which side of the
// table page is shown, the catalogue tab's badge). Each has a working
// default, so the data reads, lists and links on its own.

namespace vuv {

class VUVHooks
{
public:
    virtual ~VUVHooks() = default;

    // Opens an advertising link; showOnly shows it instead of leaving the
    // application; failText is the catalogue text shown when it fails.
    virtual void openUrl(const char* url, bool showOnly, int failText);
    // The catalogue is closing: covers report no hits.
    virtual bool isClosing() const { return false; }
    // The hidden debug mode.
    virtual bool debugMode() const { return false; }
    // The table page shows its paid list: links name the full game, else its demo.
    virtual bool paidSideShown() const { return true; }
    // The catalogue tab's badge: the text, or none (null).
    virtual void setNewsBadge(const char* text) { (void)text; }
    // Downloaded packs call for a rebuild of the entries and lists: the
    // catalogue shows its spinner and rebuilds once it is browsing, never in
    // the middle of opening a link or closing.
    virtual void requestRebuild() { }
};

} // namespace vuv
