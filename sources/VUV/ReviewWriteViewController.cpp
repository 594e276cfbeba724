// The review form's page: its layout, the catalogue's calls and closing.
#include "VUV/ReviewWriteViewController.h"

#include "VUV/CatalogViewController.h"
#include "VUV/GameTableViewController.h"
#include "VUV/VUV.h"
#include "VUV/VUVPageLook.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVcStr.h"
#include "VUV/WhatsNewViewController.h"
#include "platform/views/ActivityIndicatorView.h"
#include "platform/views/AlertView.h"
#include "platform/net/HttpConnection.h"
#include "platform/views/TabBarController.h"
#include "platform/text/TextMetrics.h"

#include <initializer_list>

namespace vuv {

namespace {

// These numbers are indices into the texts that VUVcStr::GetNSString returns, not sizes or
// positions.
constexpr int kTitleText = 5;
constexpr int kHeaderText = 15;
constexpr int kFromText = 6;
constexpr int kReviewCaptionText = 8;
constexpr int kSendText = 17;
constexpr int kOkCaptionText = 19;
constexpr int kUseMailText = 30;
constexpr int kEMailText = 40;
// setCurrentGameDefault puts this same prompt back through kEditingNoGameText in the editing part,
// so the two constants must stay equal.
constexpr int kNoGameText = 45;
constexpr int kViewId = 3;

constexpr platform::Colour kOrange = platform::Colour::bytes(234, 94, 14);
constexpr platform::Colour kBrown = platform::Colour::bytes(145, 98, 71);
constexpr float kInputSize = 14.0f;
// Game button titles longer than this take the smaller size.
constexpr size_t kLongGameTitle = 10;

// The width of 290 is repeated in the editing part's kNameRoom (290 - 70 = 220), which decides
// when a game's name is shortened; change both together.
const platform::ViewFrame kGameButton{ 15.0f, 67.0f, 290.0f, 30.0f };
const platform::ViewFrame kFromCaption{ 30.0f, 178.0f, 260.0f, 25.0f };
const platform::ViewFrame kEMailCaption{ 30.0f, 193.0f, 260.0f, 25.0f };
const platform::ViewFrame kUseMailCaption{ 60.0f, 215.0f, 230.0f, 50.0f };
// getDownReviewTextForEdit works the resting place out again from the opt-in caption: 215 + 50 - 3
// = 262 for this caption, then 262 + 17 = 279 for the review text. Moving one of these three
// frames without the others makes the rows jump after the first edit.
const platform::ViewFrame kReviewCaption{ 30.0f, 262.0f, 260.0f, 25.0f };
// The height is repeated as kReviewHeight, which is restored when editing of the review ends.
const platform::ViewFrame kReviewFrame{ 30.0f, 279.0f, 260.0f, 107.0f };

std::unique_ptr<platform::Button> customButton(const platform::ViewFrame& frame)
{
    return std::make_unique<platform::Button>(platform::ButtonType::Custom, frame);
}

// A centred dark red caption over a button, shrinking to fit.
std::unique_ptr<platform::Label> buttonCaption(const platform::ViewFrame& frame, int text)
{
    auto label = pageLabel(frame, platform::Font::bold(18.0f), kPageDarkRed);
    label->setText(VUVcStr::GetNSString(text));
    label->setAlignment(platform::TextAlignment::Centre);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

std::unique_ptr<platform::Label> inputCaption(const platform::ViewFrame& frame, int text,
                                              const platform::Colour& colour)
{
    auto label = pageLabel(frame, platform::Font::bold(kInputSize), colour);
    label->setText(VUVcStr::GetNSString(text));
    return label;
}

// Where a field beside its caption starts: after the caption's text and 5 points.
float besideCaption(const platform::Label& caption)
{
    // Only the caption's x counts, not its frame's width, so the field follows the text and not
    // the 260 points reserved for it. The cast cuts to a whole point: a caption at x 30 with a
    // text 41.6 wide gives 76.6, so the field starts at 76.
    const platform::TextSize size = platform::TextMetrics::shared().measure(
        caption.text(), caption.font(), 320.0f, 480.0f, platform::LineBreak::TailTruncation);
    return float(int(caption.frame().x + size.width + 5.0f));
}

// Builds an input, starts it with its prompt text and wraps it in an entry view. The caller gets
// the view to own and, through the last parameter, a plain pointer to the input inside it, which
// is good only as long as that view lives.
template <class Input>
std::unique_ptr<platform::TextEntryView> entry(const platform::ViewFrame& frame, int prompt, int lines, Input*& input)
{
    auto control = std::make_unique<Input>();
    control->setAcceptsUtf8(true);
    control->setText(VUVcStr::GetNSString(prompt));
    // The pointer has to be taken before the move below, which leaves control empty.
    input = control.get();
    platform::TextStyle style;
    style.font = platform::Font::bold(kInputSize);
    style.lines = lines;
    // The nickname and the e-mail pass 1 and are cut at the end; the review passes 0 and wraps by
    // words.
    style.lineBreak = lines == 1 ? platform::LineBreak::TailTruncation : platform::LineBreak::WordWrap;
    auto view = std::make_unique<platform::TextEntryView>(frame, std::move(control), style);
    view->setTextColour(kBrown);
    return view;
}

} // namespace

// Builds the whole page once, on the root page m_subVC and not on the navigation controller
// itself. The background goes in first and the buttons with their box before the inputs, so that
// the inputs lie on top.
ReviewWriteViewController::ReviewWriteViewController(VUV& catalogue, const VUVImageRef& background)
    : m_catalogue(catalogue), m_subVC(std::make_unique<platform::ViewController>())
{
    setNavigationBarHidden(true);
    setTitle(VUVcStr::GetNSString(kTitleText));
    m_subVC->setTitle(title());
    tabBarItem().setImage(catalogue.images().m_feedbackTabIcon);
    platform::View& root = m_subVC->view();
    m_backgroundImageView = std::make_unique<platform::ImageView>(background);
    m_headerView = std::make_unique<platform::ImageView>(platform::ViewFrame{ 0.0f, 6.0f, 320.0f, 43.0f },
                                                         catalogue.images().m_header);
    root.addSubview(*m_backgroundImageView);
    root.addSubview(*m_headerView);
    showTitleOneLine(root);
    buildButtons(root);
    buildInputs(root);
    // The pointers are null until buildButtons and buildInputs have run, so this loop must follow
    // both.
    for (platform::View* exclusive : std::initializer_list<platform::View*>{
             m_chooseGameButton.get(), m_backButton.get(), m_sendButton.get(), m_sendText.get(), m_fromLabel.get(),
             m_fromTextField.get(), m_eMailLabel.get(), m_eMailTextField.get(), m_reviewTextView.get() })
        exclusive->setExclusiveTouch(true);
    m_activity = std::make_unique<platform::ActivityIndicatorView>(platform::ViewFrame{ 144.0f, 224.0f, 32.0f, 32.0f });
    m_activity->startAnimating();
    pushViewController(*m_subVC, false);
    // The picker is made last because it is handed this form, whose views exist by now.
    m_gameTableView = std::make_unique<GameTableViewController>(catalogue, *this);
}

ReviewWriteViewController::~ReviewWriteViewController()
{
    // The request goes first, while everything its callbacks could touch is still alive. Left to
    // the automatic order, m_receivedData would be destroyed before m_connection, since it is
    // declared after it.
    trace(128, "Releasing ReviewWriteViewController\n");
    m_connection.reset();
    tabBarItem().setImage(nullptr);
}

void ReviewWriteViewController::showTitleOneLine(platform::View& root)
{
    const std::string title = VUVcStr::GetNSString(kHeaderText);
    m_titleLabel = pageTitleLabel(title, pageTitleSize(title));
    root.addSubview(*m_titleLabel);
}

void ReviewWriteViewController::buildButtons(platform::View& root)
{
    const VUVSharedImages& images = m_catalogue.images();
    m_chooseGameButton = std::make_unique<platform::Button>(platform::ButtonType::RoundedRect, kGameButton);
    const std::string prompt = VUVcStr::GetNSString(kNoGameText);
    // Characters are counted as code points, so an accented letter counts once: a prompt of 10
    // gets size 20, one of 11 gets size 18.
    m_chooseGameButton->setTitleFont(platform::Font::bold(codePoints(prompt) > kLongGameTitle ? 18.0f : 20.0f));
    m_chooseGameButton->setTitle(prompt);
    m_chooseGameButton->setTitleColour(kPageDarkRed);
    m_chooseGameButton->setTitleColour(kPageDarkRed, platform::ControlState::Selected);
    m_chooseGameButton->addTouchUpInside([this](platform::Button&) { showGameList(); });
    // The arrow is a child of the button, so its frame is in the button's coordinates: x is 15 +
    // 290 - 44 = 261, which leaves 9 points free at the right edge.
    m_arrowUpImage = std::make_unique<platform::ImageView>(
        platform::ViewFrame{ kGameButton.x + kGameButton.width - 44.0f, 6.0f, 20.0f, 20.0f }, images.m_arrowUpImage);
    m_chooseGameButton->addSubview(*m_arrowUpImage);

    m_backButton = customButton({ 10.0f, 5.0f, 62.0f, 61.0f });
    m_backButton->setImage(images.m_backButtonImage);
    m_backButton->addTouchUpInside([this](platform::Button&) { quitVUV(); });
    // The send and OK buttons and their captions share this row: 67 + 30 + 5 = 102. They are 54
    // high and end at 156, just above the line at 163.
    const float row = kGameButton.y + kGameButton.height + 5.0f;
    m_sendButton = customButton({ 178.0f, row, 130.0f, 54.0f });
    m_sendButton->setBackgroundImage(images.m_sendButtonImage);
    m_sendButton->addTouchUpInside([this](platform::Button&) { postReview(); });
    m_sendText = buttonCaption({ 238.0f, row, 60.0f, 54.0f }, kSendText);
    m_okButton = customButton({ 13.0f, row, 67.0f, 54.0f });
    m_okButton->setBackgroundImage(images.m_OkButtonImage);
    m_okButton->addTouchUpInside([this](platform::Button&) { cancelQWERTY(); });
    m_okText = buttonCaption({ 18.0f, row, 57.0f, 54.0f }, kOkCaptionText);
    // This needs both the OK button and its caption, which is a separate label and has to fade
    // with it. They appear once an input begins editing.
    setOkVisible(false);
    m_lineView =
        std::make_unique<platform::ImageView>(platform::ViewFrame{ 0.0f, 163.0f, 320.0f, 2.0f }, images.m_line);
    m_bigBoxView = std::make_unique<platform::ImageView>(platform::ViewFrame{ 17.0f, 171.0f, 291.0f, 224.0f },
                                                         images.m_bigBoxImage);
    for (platform::View* part : std::initializer_list<platform::View*>{
             m_chooseGameButton.get(), m_backButton.get(), m_sendButton.get(), m_sendText.get(), m_okButton.get(),
             m_okText.get(), m_lineView.get(), m_bigBoxView.get() })
        root.addSubview(*part);
}

void ReviewWriteViewController::buildInputs(platform::View& root)
{
    m_fromLabel = inputCaption(kFromCaption, kFromText, kOrange);
    const float fromX = besideCaption(*m_fromLabel);
    // The right edge stays at 290 whatever the caption's length: a field starting at 76 is 214
    // wide.
    m_fromTextField = entry({ fromX, kFromCaption.y, 290.0f - fromX, 25.0f }, kFromPromptText, 1, m_fromInput);
    // This clears the prompt on the first edit only; textFieldDidBeginEditing switches it off, so
    // that text the player typed survives a later edit.
    m_fromInput->setClearsOnBeginEditing(true);

    m_eMailLabel = inputCaption(kEMailCaption, kEMailText, kOrange);
    const float mailX = besideCaption(*m_eMailLabel);
    m_eMailTextField = entry({ mailX, kEMailCaption.y + 4.0f, 290.0f - mailX, kEMailCaption.height }, kEMailPromptText,
                             1, m_eMailInput);
    m_eMailInput->setKeyboard(platform::TextField::Keyboard::Email);
    m_eMailInput->setClearsOnBeginEditing(true);
    // The text is still the prompt here. A prompt of more than 38 characters gets the smaller font
    // and moves down 2 points, from y 197 to 199. textFieldDidBeginEditing chooses the font again
    // from the current text but leaves the frame alone.
    if (codePoints(m_eMailInput->text()) > kLongEMail) {
        m_eMailTextField->setFont(platform::Font::bold(12.0f));
        platform::ViewFrame frame = m_eMailTextField->frame();
        frame.y += 2.0f;
        m_eMailTextField->setFrame(frame);
    }

    m_useMail = inputCaption(kUseMailCaption, kUseMailText, kBrown);
    m_useMail->setNumberOfLines(2);
    m_mailButton = customButton({ 30.0f, kUseMailCaption.y + 14.0f, 19.0f, 19.0f });
    // The picture must match m_mailButtonSelected, which starts as true; checkButton changes both
    // together.
    m_mailButton->setImage(m_catalogue.images().m_selectedCheck);
    m_mailButton->addTouchUpInside([this](platform::Button&) { checkButton(); });
    m_reviewLabel = inputCaption(kReviewCaption, kReviewCaptionText, kOrange);
    m_reviewTextView = entry(kReviewFrame, kReviewPromptText, 0, m_reviewInput);
    for (platform::TextField* field : { m_fromInput, m_eMailInput })
        field->setDelegate(this);
    // The form is now the delegate of all three inputs, until removeViews takes it back. The two
    // text fields share their callbacks, and textFieldShouldChange tells them apart by comparing
    // with m_fromInput.
    m_reviewInput->setDelegate(this);
    for (platform::View* part : std::initializer_list<platform::View*>{
             m_fromLabel.get(), m_fromTextField.get(), m_eMailLabel.get(), m_eMailTextField.get(), m_useMail.get(),
             m_mailButton.get(), m_reviewLabel.get(), m_reviewTextView.get() })
        root.addSubview(*part);
}

void ReviewWriteViewController::setGameList(VUVGame* const* list, int count)
{
    // Only the pointer is kept, so the array must stay valid until another list is set. The chosen
    // game and its code are left as they were.
    m_gameList = list;
    m_gameListCount = count;
}

// Takes the page apart without destroying it: the form still owns each view, so the accessors keep
// working until the destructor.
void ReviewWriteViewController::removeViews()
{
    m_titleLabel->removeFromSuperview();
    m_gameTableView->removeViews();
    tabBarItem().setImage(nullptr);
    m_backButton->setImage(nullptr);
    // The delegates go before the views do, so that an input losing the keyboard on removal no
    // longer calls the form.
    m_fromInput->setDelegate(nullptr);
    m_eMailInput->setDelegate(nullptr);
    m_reviewInput->setDelegate(nullptr);
    for (platform::View* part : std::initializer_list<platform::View*>{
             m_fromLabel.get(), m_reviewLabel.get(), m_sendButton.get(), m_fromTextField.get(), m_reviewTextView.get(),
             m_backButton.get(), m_eMailLabel.get(), m_eMailTextField.get(), m_okButton.get(),
             m_backgroundImageView.get(), m_headerView.get(), m_okText.get(), m_sendText.get(), m_arrowUpImage.get(),
             m_chooseGameButton.get(), m_mailButton.get(), m_useMail.get(), m_lineView.get(), m_bigBoxView.get() })
        part->removeFromSuperview();
}

// Resigning does not fill an empty review, so showGameList and quitVUV call fillEmptyReview first.
// Ending the review text only lowers it again, while ending a text field also hides the OK button;
// showGameList therefore hides that button itself.
void ReviewWriteViewController::resignInputs()
{
    m_fromInput->resignFirstResponder();
    m_reviewInput->resignFirstResponder();
    m_eMailInput->resignFirstResponder();
}

void ReviewWriteViewController::viewDidAppear(bool animated)
{
    m_catalogue.setVisiblePageType(kViewId);
    // Either page can be null, hence the checks.
    if (CatalogViewController* catalog = m_catalogue.catalogPage())
        catalog->setLeftSelected(true);
    if (WhatsNewViewController* first = m_catalogue.coverPage(0))
        first->setChangingView(true);
    NavigationController::viewDidAppear(animated);
}

// The back button closes the catalogue, but only the keyboard while a review is sent.
void ReviewWriteViewController::quitVUV()
{
    if (bReviewHasBeenPostIt) {
        resignInputs();
        return;
    }
    // This comes before the keyboard closes, to keep the rule that an empty review is held as one
    // space while it is away.
    fillEmptyReview();
    resignInputs();
    if (platform::TabBarController* tabs = m_catalogue.tabBarController()) {
        // The first tab is selected while there are still tabs to select; the next call empties
        // the bar.
        tabs->setSelectedIndex(0);
        tabs->setViewControllers({});
    }
    // The state changes even when there is no tab bar controller.
    m_catalogue.setState(VUV::VUV_STATE_QUIT);
}

} // namespace vuv
