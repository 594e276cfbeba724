#pragma once
// The list page of the catalogue tab: a table of 70-point rows under a header
// with the back button (it closes the catalogue) and a two-sided toggle
// between the paid list (every game of the catalogue tab's list, with the
// full game's name, price, rating and icon) and the free list (only the
// games whose demo files are present, with the demo's). A row opens the game
// page through the parent; the page also keeps the tab's news badge.
//
// Rows of either list are numbered from 1. A row whose game is gone (the
// list was rebuilt under the table) shows an empty cell and opens nothing.
//
// Ownership: the page owns its views; the list, the games and the shared
// pictures are the catalogue's, the parent owns the page.

#include "VUV/VUVImage.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"

#include <memory>

class VUV;

namespace vuv {

class CatalogViewController;
class VUVGame;

class CatalogTableViewController : public platform::ViewController,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate
{
public:
    static constexpr float kRowHeight = 70.0f;
    // The tags of a row cell's parts; the stars are kStarTag to kStarTag + 4.
    static constexpr int kNameTag = 1077;
    static constexpr int kCountTag = 2077;
    static constexpr int kStarTag = 3077;
    static constexpr int kPriceTag = 4077;
    static constexpr int kIconHolderTag = 5077;
    static constexpr int kIconTag = 6077;
    static constexpr int kNewTag = 7077;

    CatalogTableViewController(VUV& catalogue, const VUVImageRef& background);
    ~CatalogTableViewController() override;

    void setParent(CatalogViewController* parent) { m_parent = parent; }
    // The catalogue (re)built its lists.
    void setGameList() { loadIconList(); }
    // Takes the catalogue tab's list and shows the news badge.
    void loadIconList();
    // The tab's badge: the number of games with news, none without.
    void updateBadge();
    // The catalogue closes: the page's views leave the screen (the table stays).
    void removeViews();

    // The toggle's action: the other list, from its top.
    void changeTable();
    // The back button's action: closes the catalogue, unless a link is being opened.
    void quitVUV();

    // True while the paid list shows.
    bool leftSelected() const { return m_leftSelected; }
    void setLeftSelected(bool left) { m_leftSelected = left; }
    // Back to the paid list as the tab comes on screen, reloaded.
    void resetToPaidList();

    // The shown list's rows, and the index in the catalogue tab's list of a
    // row's game (-1 for none).
    int rowCount() const;
    int gameIndexOfRow(int row) const;

    platform::TableView& tableView() const { return *m_tableView; }
    platform::ImageView& selectedImageView() const { return *m_selectedImageView; }
    platform::Label& paidLabel() const { return *m_paidLabel; }
    platform::Label& freeLabel() const { return *m_freeLabel; }
    platform::Button& toggleButton() const { return *m_changeTable; }
    platform::Button& backButton() const { return *m_backButton; }

    // The table's data source and delegate.
    int numberOfRows(platform::TableView& table, int section) override;
    std::unique_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& row) override;
    float heightForRow(platform::TableView& table, const platform::IndexPath& row) override;
    void didSelectRow(platform::TableView& table, const platform::IndexPath& row) override;

private:
    // The captions and the selection picture of the side shown.
    void showSide(bool left);
    int demoCount() const;
    VUVGame* gameOfRow(int row) const;
    std::unique_ptr<platform::TableViewCell> makeCell() const;
    void fillCell(platform::TableViewCell& cell, const VUVGame* game, int row) const;

    VUV& m_catalogue;
    CatalogViewController* m_parent = nullptr;
    VUVGame* const* m_gameList = nullptr;
    int m_gameCount = 0;
    bool m_leftSelected = true;
    std::unique_ptr<platform::ImageView> m_backgroundImageView;
    std::unique_ptr<platform::ImageView> m_headerView;
    std::unique_ptr<platform::Button> m_backButton;
    std::unique_ptr<platform::Label> m_titleLabel;
    std::unique_ptr<platform::Button> m_changeTable;
    std::unique_ptr<platform::ImageView> m_selectedImageView;
    std::unique_ptr<platform::Label> m_paidLabel;
    std::unique_ptr<platform::Label> m_freeLabel;
    std::unique_ptr<platform::ImageView> m_lineView;
    std::unique_ptr<platform::TableView> m_tableView;
};

} // namespace vuv
