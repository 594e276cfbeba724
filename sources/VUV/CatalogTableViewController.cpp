/*
 * Shows one borrowed array of games as two lists, switched by a flag that the row count, the row
 * lookup and the cell contents all consult. The catalogue hands over the array through
 * loadIconList, which does not reload the table; switching sides or returning to the paid list
 * does. The table then asks for its row count and for cells, which are reused and filled anew for
 * each row. Rows are translated to indices in the full array before a game is read or opened, so
 * both sides lead to the same game page.
 */
#include "VUV/CatalogTableViewController.h"

#include "VUV/CatalogViewController.h"
#include "VUV/VUV.h"
#include "VUV/VUVData.h"
#include "VUV/VUVGame.h"
#include "VUV/VUVPageLook.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVcStr.h"
#include "platform/views/TabBarController.h"
#include "platform/views/Window.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace vuv {

namespace {

// The numbers ending in Text are indices handed to VUVcStr::GetNSString.
constexpr int kTitleText = 2;
constexpr int kPageTitleText = 13;
constexpr int kNoPriceText = 14;
constexpr int kPaidText = 49;
constexpr int kFreeText = 50;
const char kCellIdentifier[] = "Cell";
constexpr float kLabelSize = platform::Font::LABEL_SIZE;
// The page fills its navigation controller, whose bar is hidden, above the
// tab bar: where the navigation controller puts its root page's view, whatever
// frame the view was made with. Its table's five rows end there.
const platform::ViewFrame kPageFrame{ 0.0f, 0.0f, platform::Window::WIDTH,
                                      platform::Window::HEIGHT - platform::TabBarController::BAR_HEIGHT };

// Both captions share their height and size and differ only in x, text and colour. A text wider
// than 80 points is shrunk to fit.
std::unique_ptr<platform::Label> caption(float x, int text, const platform::Colour& colour)
{
    auto label = pageLabel({ x, 49.0f, 80.0f, 20.0f }, platform::Font::bold(kLabelSize - 1.0f), colour);
    label->setText(VUVcStr::GetNSString(text));
    label->setAlignment(platform::TextAlignment::Centre);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

// A part of a row cell: a dark red label, white on a selected row.
std::unique_ptr<platform::Label> cellLabel(const platform::ViewFrame& frame, const platform::Font& font, int tag)
{
    auto label = pageLabel(frame, font, kPageDarkRed);
    label->setHighlightedTextColour(kPageHighlight);
    label->setTag(tag);
    return label;
}

// The image may be null for a picture that is filled in later; the tag is how fillCell finds the
// view again.
std::unique_ptr<platform::ImageView> cellImage(const platform::ViewFrame& frame, const VUVImageRef& image, int tag)
{
    auto view = std::make_unique<platform::ImageView>(frame, image);
    view->setTag(tag);
    return view;
}

// The cast is unchecked and the lookup result is used directly, so the tag must be one that
// makeCell gave to a view of exactly this kind.
template <class T>
T& part(platform::TableViewCell& cell, int tag)
{
    return static_cast<T&>(*cell.contentView().viewWithTag(tag));
}

} // namespace

CatalogTableViewController::CatalogTableViewController(VUV& catalogue, const VUVImageRef& background)
    : m_catalogue(catalogue)
{
    const VUVSharedImages& images = catalogue.images();
    setTitle(VUVcStr::GetNSString(kTitleText));
    setView(std::make_unique<platform::View>(kPageFrame));
    platform::View& root = view();

    // The unique_ptr members keep ownership; the root and the toggle button receive the views by
    // reference only.
    m_backgroundImageView = std::make_unique<platform::ImageView>(background);
    m_headerView =
        std::make_unique<platform::ImageView>(platform::ViewFrame{ 0.0f, 6.0f, 320.0f, 43.0f }, images.m_header);
    m_titleLabel = pageTitleLabel(VUVcStr::GetNSString(kPageTitleText), 22.0f);
    m_changeTable = std::make_unique<platform::Button>(platform::ButtonType::Custom,
                                                       platform::ViewFrame{ 76.0f, 41.0f, 204.0f, 33.0f });
    m_selectedImageView = std::make_unique<platform::ImageView>(images.m_selectionImage);
    m_changeTable->addSubview(*m_selectedImageView);
    // The button handlers capture this, which holds because the page owns both buttons.
    m_changeTable->addTouchUpInside([this](platform::Button&) { changeTable(); });
    m_backButton = std::make_unique<platform::Button>(platform::ButtonType::Custom,
                                                      platform::ViewFrame{ 10.0f, 5.0f, 62.0f, 61.0f });
    m_backButton->setImage(images.m_backButtonImage);
    m_backButton->addTouchUpInside([this](platform::Button&) { quitVUV(); });
    m_lineView = std::make_unique<platform::ImageView>(platform::ViewFrame{ 0.0f, 78.0f, 320.0f, 2.0f }, images.m_line);
    m_tableView = std::make_unique<platform::TableView>(platform::ViewFrame{ 0.0f, 80.0f, 320.0f, 350.0f },
                                                        platform::TableViewStyle::Plain);
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setBackgroundColour(platform::Colour::clear());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_paidLabel = caption(86.0f, kPaidText, platform::Colour::white());
    m_freeLabel = caption(184.0f, kFreeText, kPageDarkRed);

    // The order is the stacking order: the background goes in first, and the two captions last,
    // because they lie within the toggle button's frame (x 76 to 280, y 41 to 74) and must show
    // above its picture.
    for (platform::View* part : std::initializer_list<platform::View*>{
             m_backgroundImageView.get(), m_headerView.get(), m_titleLabel.get(), m_changeTable.get(),
             m_backButton.get(), m_lineView.get(), m_tableView.get(), m_paidLabel.get(), m_freeLabel.get() })
        root.addSubview(*part);
}

// The table was given plain pointers to this page as data source and delegate. They are cleared
// before the members are destroyed, so the table cannot call back into a page that is half gone.
CatalogTableViewController::~CatalogTableViewController()
{
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void CatalogTableViewController::loadIconList()
{
    // The array stays the catalogue's, and only its address and count are kept, so this must run
    // again whenever the lists are rebuilt. The clamp keeps every later loop within kMaxGames
    // entries. Before the first call the count is 0 and the table is empty.
    const VUVData& data = m_catalogue.data();
    m_gameList = data.m_catalogList.data();
    m_gameCount = std::clamp(data.m_catalogCount, 0, VUVData::kMaxGames);
    updateBadge();
}

void CatalogTableViewController::updateBadge()
{
    // An empty text stands for no badge. Before a parent is set there is no tab to mark, so the
    // call does nothing.
    const int news = m_catalogue.data().m_newsCount;
    if (m_parent)
        m_parent->tabBarItem().setBadge(news > 0 ? std::to_string(news) : std::string());
}

void CatalogTableViewController::removeViews()
{
    // The picture is the catalogue's, so the button stops referring to it as the catalogue closes.
    m_backButton->setImage(nullptr);
    for (platform::View* part : std::initializer_list<platform::View*>{
             m_backgroundImageView.get(), m_headerView.get(), m_lineView.get(), m_titleLabel.get(), m_backButton.get(),
             m_selectedImageView.get(), m_changeTable.get(), m_paidLabel.get(), m_freeLabel.get() })
        part->removeFromSuperview();
}

// Lists ----------------------------------------------------------------------

int CatalogTableViewController::demoCount() const
{
    int count = 0;
    // Each test adds 0 or 1; null entries add nothing.
    for (int i = 0; i < m_gameCount; ++i)
        count += m_gameList[i] && m_gameList[i]->hasDemoAndFiles();
    return count;
}

// The paid side counts null entries too, which then show as empty cells, while the free side
// counts only games that exist and have their demo.
int CatalogTableViewController::rowCount() const
{
    return m_leftSelected ? m_gameCount : demoCount();
}

// Answers an index in the full array for either side, so callers need not know which list is
// showing.
int CatalogTableViewController::gameIndexOfRow(int row) const
{
    if (row < 0)
        return -1;
    if (m_leftSelected)
        return row < m_gameCount && m_gameList[row] ? row : -1;
    // row counts down only at games with a demo, since the && reaches it last. With demos at
    // indices 0, 3 and 5, row 2 passes 0 (leaving 1) and 3 (leaving 0), and answers 5.
    for (int i = 0; i < m_gameCount; ++i) {
        if (m_gameList[i] && m_gameList[i]->hasDemoAndFiles() && row-- == 0)
            return i;
    }
    return -1;
}

VUVGame* CatalogTableViewController::gameOfRow(int row) const
{
    const int index = gameIndexOfRow(row);
    return index < 0 ? nullptr : m_gameList[index];
}

// Sets the flag and the look of the toggle, but does not reload the table; the callers do that
// afterwards.
void CatalogTableViewController::showSide(bool left)
{
    m_leftSelected = left;
    // One picture serves both sides: the left shows it as it is (a turn by 0), the right mirrors
    // it with an x scale of -1.
    m_selectedImageView->setTransform(
        left ? platform::AffineTransform::rotate(platform::AffineTransform::identity(), 0.0f)
             : platform::AffineTransform::scale(platform::AffineTransform::identity(), -1.0f, 1.0f));
    m_paidLabel->setTextColour(left ? platform::Colour::white() : kPageDarkRed);
    m_freeLabel->setTextColour(left ? kPageDarkRed : platform::Colour::white());
}

void CatalogTableViewController::changeTable()
{
    // The side changes before the reload because the table's questions about rows and cells are
    // answered from the flag.
    showSide(!m_leftSelected);
    m_tableView->reloadData();
    // An empty list has no row 0 to scroll to.
    if (rowCount() > 0)
        m_tableView->scrollToRow({ 0, 0 }, platform::ScrollPosition::Top, false);
}

void CatalogTableViewController::resetToPaidList()
{
    // The toggle's look is set again even when the paid side was already showing; the scroll
    // position is not set here.
    showSide(true);
    m_tableView->reloadData();
}

void CatalogTableViewController::quitVUV()
{
    // While a link is being opened the state must stay as it is, so the button does nothing.
    if (m_catalogue.state() == VUV::VUV_STATE_OPEN_LINK)
        return;
    platform::TabBarController& tabs = *m_catalogue.tabBarController();
    // The first tab is selected while the tabs still exist, and only then are they taken away. The
    // quit state is set last, when the tab bar is already empty and its items are disabled.
    tabs.setSelectedIndex(0);
    tabs.setViewControllers({});
    m_catalogue.setTabItemsEnabled(false);
    m_catalogue.setState(VUV::VUV_STATE_QUIT);
}

// The table ------------------------------------------------------------------

int CatalogTableViewController::numberOfRows(platform::TableView&, int)
{
    // The section is ignored: the table has a single list.
    return rowCount();
}

float CatalogTableViewController::heightForRow(platform::TableView&, const platform::IndexPath&)
{
    return kRowHeight;
}

void CatalogTableViewController::didSelectRow(platform::TableView&, const platform::IndexPath& row)
{
    // The row is looked up again at the moment of the tap, so a row whose game has gone since it
    // was drawn gives -1 and opens nothing.
    const int index = gameIndexOfRow(row.row);
    if (index >= 0 && m_parent)
        m_parent->pushGameInfo(index);
}

std::unique_ptr<platform::TableViewCell> CatalogTableViewController::cellForRow(platform::TableView& table,
                                                                                const platform::IndexPath& row)
{
    // A reused cell still carries the texts and pictures of its former row, which is why fillCell
    // runs on new and reused cells alike.
    std::unique_ptr<platform::TableViewCell> cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell)
        cell = makeCell();
    fillCell(*cell, gameOfRow(row.row), row.row);
    return cell;
}

// Builds only what is the same for every row: frames, fonts, tags and the shared pictures.
// Whatever depends on the game is left to fillCell, which finds the parts by their tags, so a part
// added here and changed there needs a tag of its own.
std::unique_ptr<platform::TableViewCell> CatalogTableViewController::makeCell() const
{
    const VUVSharedImages& images = m_catalogue.images();
    auto cell = std::make_unique<platform::TableViewCell>(kCellIdentifier);
    cell->setAccessoryView(std::make_unique<platform::ImageView>(images.m_arrowUpImage));
    platform::View& content = cell->contentView();
    content.addSubview(cellLabel({ 73.0f, 23.0f, 170.0f, 20.0f }, platform::Font::bold(kLabelSize - 1.0f), kNameTag));
    auto price = cellLabel({ 245.0f, 23.0f, 50.0f, 20.0f }, platform::Font::bold(kLabelSize - 2.0f), kPriceTag);
    price->setAdjustsFontSizeToFitWidth(true);
    content.addSubview(std::move(price));
    // Stars stand 18 points apart and are 15 wide, so five of them start at x 73, 91, 109, 127 and
    // 145 and end at 160, clear of the count label at 170.
    for (int k = 0; k < kRatingStars; ++k)
        content.addSubview(
            cellImage({ 73.0f + 18.0f * float(k), 46.0f, 15.0f, 14.0f }, images.m_ratingStar[0], kStarTag + k));
    // The holder covers 2 to 66 both ways and the icon 6 to 63 inside it, so the icon must be
    // added after the holder to show. The new-game picture follows, overlapping the icon's upper
    // right corner.
    content.addSubview(cellImage({ 2.0f, 2.0f, 64.0f, 64.0f }, images.m_iconHolderImage, kIconHolderTag));
    content.addSubview(cellImage({ 6.0f, 6.0f, 57.0f, 57.0f }, nullptr, kIconTag));
    content.addSubview(cellImage({ 42.0f, 0.0f, 43.0f, 23.0f }, images.m_newIcon, kNewTag));
    // The count and the stars lie above the icon pictures.
    platform::View& count = content.addSubview(
        cellLabel({ 170.0f, 46.0f, 100.0f, 20.0f }, platform::Font::system(kLabelSize - 6.0f), kCountTag));
    content.bringSubviewToFront(count);
    for (int k = 0; k < kRatingStars; ++k)
        content.bringSubviewToFront(*content.viewWithTag(kStarTag + k));
    return cell;
}

// Every part that varies is set on every path, because whatever is left alone would still show the
// former row's game.
void CatalogTableViewController::fillCell(platform::TableViewCell& cell, const VUVGame* game, int row) const
{
    cell.setSelectionStyle(platform::CellSelectionStyle::Gray);
    auto& name = part<platform::Label>(cell, kNameTag);
    auto& count = part<platform::Label>(cell, kCountTag);
    auto& price = part<platform::Label>(cell, kPriceTag);
    auto& icon = part<platform::ImageView>(cell, kIconTag);
    auto& badge = part<platform::ImageView>(cell, kNewTag);
    platform::ImageView* stars[kRatingStars];
    for (int k = 0; k < kRatingStars; ++k)
        stars[k] = &part<platform::ImageView>(cell, kStarTag + k);
    const bool paid = m_leftSelected;
    // A game marked as having no rating hides its stars and count on both sides, paid and free.
    const bool rated = game && !game->m_noRating;
    for (platform::ImageView* star : stars)
        star->setHidden(!rated);
    count.setHidden(!rated);
    badge.setHidden(!game || !game->m_isNew);
    // Stars, count and badge are already hidden by now; what remains is to blank the texts and the
    // icon.
    if (!game) {
        name.setText({});
        count.setText({});
        price.setText({});
        icon.setImage(nullptr);
        return;
    }
    // Rows count from 0 and the numbers shown from 1, so row 0 reads "1. " and the name. On the
    // free side the number is the place among the demos, not the index in the full array.
    name.setText(std::to_string(row + 1) + ". " + (paid ? game->GetName() : game->GetDemoTitle()));
    count.setText(ratingCountText(paid ? game->m_ratingCount : game->m_demoRatingCount));
    // The substitute text appears only when there is no price at all; a price that is present but
    // empty is shown empty.
    const std::optional<std::string>& priceText = paid ? game->GetPrice() : game->m_demoPrice;
    price.setText(priceText ? *priceText : VUVcStr::GetNSString(kNoPriceText));
    // The stars are filled even when hidden, which does no harm, as their visibility was settled
    // above.
    showRating(stars, paid ? game->m_rating : game->m_demoRating, m_catalogue.images());
    icon.setImage(paid ? game->GetIcon() : game->GetDemoIcon());
}

} // namespace vuv
