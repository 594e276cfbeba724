#pragma once
// The review form's game picker: a grouped table whose row 0 is all games,
// row 1 this game, and the rows after the catalogue's games sorted by name.
// Choosing a row sets the form's game and pops the picker; the back button
// pops it with no choice. Each appearance reloads the rows, so a rebuilt
// catalogue shows; a row beyond a list that a rebuild shortened is ignored.
//
// Ownership: the review form owns the picker; the sorted list and its games
// are the catalogue's.

#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"

#include <memory>
#include <optional>

class VUV;

namespace vuv {

class ReviewWriteViewController;

class GameTableViewController : public platform::ViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate
{
public:
    // The rows before the sorted games.
    static constexpr int kFixedRows = 2;
    // Catalogue text of the "all games" row, which the review editor's game
    // button also shows while no game is chosen.
    static constexpr int kAllGamesText = 39;

    GameTableViewController(VUV& catalogue, ReviewWriteViewController& form);
    ~GameTableViewController() override;

    // The back button's action: no choice, back to the form.
    void pop();
    // The catalogue closes: the views leave the screen and the tab bar is emptied.
    void removeViews();

    platform::TableView& tableView() const { return *m_gameTable; }
    platform::Label& titleLabel() const { return *m_titleLabel; }
    platform::Button& backButton() const { return *m_backButton; }
    const std::optional<platform::IndexPath>& lastIndexPath() const { return m_lastIndexPath; }

    int numberOfRows(platform::TableView& table, int section) override;
    std::unique_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& row) override;
    void didSelectRow(platform::TableView& table, const platform::IndexPath& row) override;

protected:
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    // The row's text; empty beyond the list.
    std::string rowText(int row) const;
    void showTitleOneLine();

    VUV& m_catalogue;
    ReviewWriteViewController& m_form;
    std::unique_ptr<platform::TableView> m_gameTable;
    std::unique_ptr<platform::ImageView> m_backgroundImageView;
    std::unique_ptr<platform::ImageView> m_headerView;
    std::unique_ptr<platform::Button> m_backButton;
    std::unique_ptr<platform::Label> m_titleLabel;
    std::optional<platform::IndexPath> m_lastIndexPath;
};

} // namespace vuv
