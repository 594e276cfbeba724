// The review form's editing: the inputs' prompts and lengths, raising the
// review text over the other rows, the OK button, the check box and the
// choice of the game.
#include "VUV/ReviewWriteViewController.h"

#include "VUV/GameTableViewController.h"
#include "VUV/VUV.h"
#include "VUV/VUVData.h"
#include "VUV/VUVGame.h"
#include "VUV/VUVPageLook.h"
#include "VUV/VUVcStr.h"
#include "platform/text/TextMetrics.h"

#include <initializer_list>

namespace vuv {

namespace {

constexpr int kEditingNoGameText = 45;
// A name wider than the button less room for the arrow is shortened.
constexpr float kNameRoom = 290.0f - 70.0f;
// A box no single line of a name reaches the edges of.
constexpr float kUnbounded = 1.0e6f;
constexpr float kReviewRaisedY = 178.0f;
constexpr float kReviewEditingHeight = 90.0f;
constexpr float kReviewHeight = 107.0f;

float nameWidth(const std::string& name)
{
    return platform::TextMetrics::shared()
        .measure(name, platform::Font::bold(18.0f), kUnbounded, kUnbounded, platform::LineBreak::WordWrap)
        .width;
}

// Drops the last whole UTF-8 character.
void dropLastCharacter(std::string& text)
{
    size_t start = text.size();
    while (start > 0 && (static_cast<unsigned char>(text[--start]) & 0xC0) == 0x80) {
    }
    text.resize(start);
}

void setY(platform::View& view, float y)
{
    platform::ViewFrame frame = view.frame();
    frame.y = y;
    view.setFrame(frame);
}

void setHeight(platform::View& view, float height)
{
    platform::ViewFrame frame = view.frame();
    frame.height = height;
    view.setFrame(frame);
}

} // namespace

// The game ---------------------------------------------------------------------

void ReviewWriteViewController::showGameList()
{
    if (m_reviewInput->text().empty()) {
        fillEmptyReview();
        m_fromTextField->setUserInteractionEnabled(true);
    }
    resignInputs();
    setOkVisible(false);
    pushViewController(*m_gameTableView, true);
}

// One line on the button: a name too wide loses two characters at a time
// until it fits, then ends in "...".
void ReviewWriteViewController::showGameName(const std::string& name)
{
    std::string shown = name;
    if (nameWidth(shown) > kNameRoom) {
        while (!shown.empty() && nameWidth(shown) > kNameRoom) {
            dropLastCharacter(shown);
            dropLastCharacter(shown);
        }
        shown += "...";
    }
    m_chooseGameButton->setTitle(shown);
}

void ReviewWriteViewController::setCurrentGame(const VUVGame* game)
{
    m_currentGame = game;
    m_gameChosen = true;
    if (!game) {
        m_chooseGameButton->setTitle(VUVcStr::GetNSString(GameTableViewController::kAllGamesText));
        m_currentGameCode = kAllGamesCode;
        return;
    }
    showGameName(game->GetName());
    m_currentGameCode = game->GetCode();
}

void ReviewWriteViewController::setCurrentGamewithName(const std::string& name)
{
    m_currentGame = nullptr;
    m_gameChosen = true;
    if (name.empty()) {
        m_chooseGameButton->setTitle(VUVcStr::GetNSString(GameTableViewController::kAllGamesText));
        m_currentGameCode = kAllGamesCode;
        return;
    }
    showGameName(name);
    m_currentGameCode = VUVData::s_vuvDataGame;
}

void ReviewWriteViewController::setCurrentGameDefault()
{
    m_gameChosen = false;
    m_chooseGameButton->setTitle(VUVcStr::GetNSString(kEditingNoGameText));
}

// The buttons ------------------------------------------------------------------

void ReviewWriteViewController::checkButton()
{
    const VUVSharedImages& images = m_catalogue.images();
    m_mailButton->setImage(m_mailButtonSelected ? images.m_unselectedCheck : images.m_selectedCheck);
    m_mailButtonSelected = !m_mailButtonSelected;
}

void ReviewWriteViewController::cancelQWERTY()
{
    setOkVisible(false);
    m_fromInput->resignFirstResponder();
    m_eMailInput->resignFirstResponder();
    fillEmptyReview();
    m_reviewInput->resignFirstResponder();
}

void ReviewWriteViewController::setOkVisible(bool visible)
{
    m_okButton->setAlpha(visible ? 1.0f : 0.0f);
    m_okText->setAlpha(visible ? 1.0f : 0.0f);
}

// An empty review is kept as one space while the keyboard is away.
void ReviewWriteViewController::fillEmptyReview()
{
    if (m_reviewInput->text().empty())
        m_reviewInput->setText(" ");
}

// The nickname and the e-mail ---------------------------------------------------

void ReviewWriteViewController::textFieldDidBeginEditing(platform::TextField& field)
{
    setOkVisible(true);
    const bool longMail = codePoints(m_eMailInput->text()) > kLongEMail;
    m_eMailTextField->setFont(platform::Font::bold(longMail ? 12.0f : 14.0f));
    field.setClearsOnBeginEditing(false);
    if (field.text() == VUVcStr::GetNSString(kFromPromptText) || field.text() == VUVcStr::GetNSString(kEMailPromptText))
        field.setText({});
}

void ReviewWriteViewController::textFieldDidEndEditing(platform::TextField&)
{
    setOkVisible(false);
}

bool ReviewWriteViewController::textFieldShouldReturn(platform::TextField& field)
{
    field.resignFirstResponder();
    resignInputs();
    return true;
}

// A full field takes no more typing; deleting is always allowed.
bool ReviewWriteViewController::textFieldShouldChange(platform::TextField& field, size_t, size_t,
                                                      const std::string& replacement)
{
    const platform::TextEntryView& view = &field == m_fromInput ? *m_fromTextField : *m_eMailTextField;
    const platform::TextSize size = platform::TextMetrics::shared().measure(
        field.text(), view.font(), view.width(), view.height(), platform::LineBreak::TailTruncation);
    return size.width < view.width() - 5.0f || replacement.empty();
}

// The review text ----------------------------------------------------------------

void ReviewWriteViewController::textViewDidBeginEditing(platform::TextView& view)
{
    if (view.text() == " ")
        view.setText({});
    raiseReviewTextForEdit();
    setOkVisible(true);
    setHeight(*m_reviewTextView, kReviewEditingHeight);
    if (view.text() == VUVcStr::GetNSString(kReviewPromptText))
        view.setText({});
}

void ReviewWriteViewController::textViewDidEndEditing(platform::TextView&)
{
    getDownReviewTextForEdit();
    setHeight(*m_reviewTextView, kReviewHeight);
}

// The review text takes the nickname's row while it is edited.
void ReviewWriteViewController::raiseReviewTextForEdit()
{
    setRowsShown(false);
    setY(*m_reviewLabel, kReviewRaisedY);
    const platform::ViewFrame& from = m_fromLabel->frame();
    setY(*m_reviewTextView, from.y + from.height - 10.0f);
}

void ReviewWriteViewController::getDownReviewTextForEdit()
{
    setRowsShown(true);
    const platform::ViewFrame& useMail = m_useMail->frame();
    const platform::ViewFrame& caption = m_reviewLabel->frame();
    m_reviewLabel->setFrame({ caption.x, useMail.y + useMail.height - 3.0f, 320.0f, 25.0f });
    setY(*m_reviewTextView, m_reviewLabel->frame().y + 17.0f);
}

// The nickname and e-mail rows and the opt-in, shown and usable or not.
void ReviewWriteViewController::setRowsShown(bool shown)
{
    for (platform::View* part : std::initializer_list<platform::View*>{
             m_fromTextField.get(), m_eMailTextField.get(), m_fromLabel.get(), m_eMailLabel.get(), m_useMail.get() })
        part->setAlpha(shown ? 1.0f : 0.0f);
    m_mailButton->setHidden(!shown);
    m_fromTextField->setUserInteractionEnabled(shown);
    m_eMailTextField->setUserInteractionEnabled(shown);
}

} // namespace vuv
