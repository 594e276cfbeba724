/*
 * Lets the user choose which game the review form is about. The table shows a row for all games,
 * one for the main game and then the catalogue's sorted list, read afresh on each request, so the
 * reload on appearing picks up a changed list. didSelectRow writes the choice into the form and
 * pops this page from it, the form being the navigation stack as well; the back button puts the
 * form on its default game first. rowText and didSelectRow must agree on what each row means.
 */
#include "VUV/GameTableViewController.h"

#include "VUV/ReviewWriteViewController.h"
#include "VUV/VUV.h"
#include "VUV/VUVData.h"
#include "VUV/VUVGame.h"
#include "VUV/VUVPageLook.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVcStr.h"
#include "platform/views/TabBarController.h"

#include <cstdio>
#include <initializer_list>

namespace vuv {

namespace {

constexpr int kTabTitleText = 4;
constexpr int kGameTableTitleText = 45;
// The language whose title takes the smaller size.
constexpr int kSmallTitleLanguage = 1;

} // namespace

// Catalogue and form are kept as references, so both have to outlive this page.
GameTableViewController::GameTableViewController(VUV& catalogue, ReviewWriteViewController& form)
    : m_catalogue(catalogue), m_form(form)
{
    const VUVSharedImages& images = catalogue.images();
    setView(std::make_unique<platform::View>(platform::ViewFrame{ 0.0f, 0.0f, 320.0f, 480.0f }));
    tabBarItem().setImage(images.m_feedbackTabIcon);
    setTitle(VUVcStr::GetNSString(kTabTitleText));

    m_gameTable = std::make_unique<platform::TableView>(platform::ViewFrame{ 0.0f, 68.0f, 320.0f, 362.0f },
                                                        platform::TableViewStyle::Grouped);
    m_gameTable->setDataSource(this);
    m_gameTable->setDelegate(this);
    // Lets the background picture behind the table show through.
    m_gameTable->setBackgroundColour(platform::Colour::clear());
    m_backgroundImageView =
        std::make_unique<platform::ImageView>(platform::ViewFrame{ 0.0f, 0.0f, 320.0f, 480.0f }, images.m_bgImage);
    m_headerView =
        std::make_unique<platform::ImageView>(platform::ViewFrame{ 0.0f, 6.0f, 320.0f, 43.0f }, images.m_header);
    m_backButton = std::make_unique<platform::Button>(platform::ButtonType::Custom,
                                                      platform::ViewFrame{ 10.0f, 5.0f, 62.0f, 61.0f });
    m_backButton->setImage(images.m_backButtonImage);
    m_backButton->addTouchUpInside([this](platform::Button&) { pop(); });
    // The background goes in first so that it lies under the rest; the title is added afterwards
    // and lies over the header.
    for (platform::View* part : std::initializer_list<platform::View*>{ m_backgroundImageView.get(), m_headerView.get(),
                                                                        m_backButton.get(), m_gameTable.get() })
        view().addSubview(*part);
    showTitleOneLine();
}

GameTableViewController::~GameTableViewController()
{
    // The table points back to this page twice, and both pointers are cut before the members are
    // destroyed.
    m_gameTable->setDataSource(nullptr);
    m_gameTable->setDelegate(nullptr);
}

void GameTableViewController::showTitleOneLine()
{
    // Language 1 gets 18 points, the others 22.
    const float size = m_catalogue.language() == kSmallTitleLanguage ? 18.0f : 22.0f;
    // Builds a new label and destroys the previous one, so the new one has to be added to the view
    // again.
    m_titleLabel = pageTitleLabel(VUVcStr::GetNSString(kGameTableTitleText), size);
    view().addSubview(*m_titleLabel);
}

void GameTableViewController::pop()
{
    // Leaving without a pick drops the earlier choice: the form returns to its default and the
    // remembered row is forgotten.
    m_form.setCurrentGameDefault();
    m_lastIndexPath.reset();
    m_form.popViewController(true);
}

void GameTableViewController::removeViews()
{
    for (platform::View* part :
         std::initializer_list<platform::View*>{ m_backButton.get(), m_backgroundImageView.get(), m_headerView.get(),
                                                 m_titleLabel.get(), m_gameTable.get() })
        part->removeFromSuperview();
    m_gameTable->setDataSource(nullptr);
    m_gameTable->setDelegate(nullptr);
    // A back button may have emptied the tab bar already.
    platform::TabBarController* tabs = m_catalogue.tabBarController();
    if (tabs && !tabs->viewControllers().empty()) {
        // The first tab is selected while there are still tabs to select, then the bar is emptied.
        tabs->setSelectedIndex(0);
        tabs->setViewControllers({});
    }
}

// The table ------------------------------------------------------------------

int GameTableViewController::numberOfRows(platform::TableView&, int)
{
    return m_catalogue.data().m_sortedCount + kFixedRows;
}

std::string GameTableViewController::rowText(int row) const
{
    if (row == 0)
        return VUVcStr::GetNSString(kAllGamesText);
    if (row == 1)
        return VUVData::s_mainGameShortTitle;
    const VUVData& data = m_catalogue.data();
    const int index = row - kFixedRows;
    // A row past the end of the list or an empty slot gives an empty text.
    const VUVGame* game = index < data.m_sortedCount ? data.m_sortedList[size_t(index)] : nullptr;
    return game ? game->GetName() : std::string();
}

std::unique_ptr<platform::TableViewCell> GameTableViewController::cellForRow(platform::TableView& table,
                                                                             const platform::IndexPath& row)
{
    char identifier[16];
    // The row number is part of the identifier, so a reused cell comes from the same row. The
    // longest int takes 11 characters, which with "Cell" and the final zero just fills the 16
    // bytes.
    std::snprintf(identifier, sizeof identifier, "Cell%d", row.row);
    std::unique_ptr<platform::TableViewCell> cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = std::make_unique<platform::TableViewCell>(identifier);
        cell->setSelectionStyle(platform::CellSelectionStyle::Blue);
    }
    // Set on reused cells as well, because the list may have changed since the cell was made.
    cell->textLabel().setText(rowText(row.row));
    cell->textLabel().setTextColour(kPageDarkRed);
    return cell;
}

void GameTableViewController::didSelectRow(platform::TableView&, const platform::IndexPath& row)
{
    const VUVData& data = m_catalogue.data();
    const int index = row.row - kFixedRows;
    // For the fixed rows index is negative and the list is not looked at. Other rows need an index
    // below the count and a slot that isn't empty.
    if (row.row < 0 || index >= data.m_sortedCount || (index >= 0 && !data.m_sortedList[size_t(index)])) {
        trace(1, "No game at row %d of the game list\n", row.row);
        return;
    }
    // Stored after the check, so a refused row leaves the last choice in place.
    m_lastIndexPath = row;
    // All games is a null game plus its own code, and the main game is passed by its short title;
    // the remaining rows pass a pointer from the sorted list.
    if (row.row == 0) {
        m_form.setCurrentGame(nullptr);
        m_form.setCurrentGameCode(ReviewWriteViewController::kAllGamesCode);
    } else if (row.row == 1) {
        m_form.setCurrentGamewithName(VUVData::s_mainGameShortTitle);
    } else {
        m_form.setCurrentGame(data.m_sortedList[size_t(index)]);
    }
    m_form.popViewController(true);
}

// Appearance -----------------------------------------------------------------

void GameTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The old selection is released before the reload, while its path still refers to the rows on
    // show.
    if (const std::optional<platform::IndexPath> selected = m_gameTable->selectedRow())
        m_gameTable->deselectRow(*selected, false);
    m_gameTable->reloadData();
    m_form.resignInputs();
}

void GameTableViewController::viewDidDisappear(bool animated)
{
    m_form.reviewTextView().resignFirstResponder();
    ViewController::viewDidDisappear(animated);
}

} // namespace vuv
