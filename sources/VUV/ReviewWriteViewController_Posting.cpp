// Sending a review: the checks in their order, the locked form, the
// form-encoded POST and its end.
#include "VUV/ReviewWriteViewController.h"

#include "Utils/LinkTemplate.h"
#include "VUV/VUV.h"
#include "VUV/VUVData.h"
#include "VUV/VUVEmail.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVcStr.h"
#include "platform/views/ActivityIndicatorView.h"
#include "platform/views/AlertView.h"
#include "platform/window/DeviceInfo.h"
#include "platform/net/HttpConnection.h"

#include <algorithm>
#include <cctype>

namespace vuv {

namespace {

// These numbers are looked up through VUVcStr::GetNSString in showBox. firstFailedCheck returns 0
// for "no problem", so no message here may have the number 0.
constexpr int kErrorTitleText = 35;
constexpr int kBadEMailText = 31;
constexpr int kNoNicknameText = 32;
constexpr int kNoReviewText = 33;
constexpr int kFailedText = 36;
constexpr int kSentText = 37;
constexpr int kSentTitleText = 38;
constexpr int kPostingNoGameText = 45;
// The reply is only traced; more of it than this is dropped.
constexpr size_t kMaxReply = 4096;
const char kContentType[] = "application/x-www-form-urlencoded";

// Empty, or only spaces and line feeds.
bool noCharactersInString(const std::string& text)
{
    // An empty text passes too, as all_of is true for an empty range. A tab counts as a character.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; });
}

bool isAscii(const std::string& text)
{
    // Where char is signed, a byte such as 0xE9 is negative and would pass the comparison without
    // the cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
        std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Given, and not its prompt.
bool isFilledIn(const std::string& text, int prompt)
{
    // The prompt stands in the input as ordinary text, so an untouched field is told only by
    // comparing it with the prompt.
    return text != VUVcStr::GetNSString(prompt) && !noCharactersInString(text);
}

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

// The message of the first check that fails, 0 when all pass.
int ReviewWriteViewController::firstFailedCheck() const
{
    const std::string& mail = m_eMailInput->text();
    if (!isAscii(mail) || !spc_email_isvalid(mail.c_str()))
        return kBadEMailText;
    if (!isFilledIn(m_reviewInput->text(), kReviewPromptText))
        return kNoReviewText;
    // Addresses in these domains are refused by the service.
    if (!isFilledIn(mail, kEMailPromptText) || endsWithIgnoringCase(mail, ".museum") ||
        endsWithIgnoringCase(mail, ".travel"))
        return kBadEMailText;
    if (!isFilledIn(m_fromInput->text(), kFromPromptText))
        return kNoNicknameText;
    if (!m_gameChosen)
        return kPostingNoGameText;
    return 0;
}

void ReviewWriteViewController::postReview()
{
    // Set by lock and cleared by unlock, so a second call while a review is under way does
    // nothing.
    if (m_postingReview)
        return;
    if (const int problem = firstFailedCheck()) {
        showBox(kErrorTitleText, problem, kErrorTag);
        return;
    }
    // Set before the outcome is known and cleared again by unlock, after a failure as after a
    // success.
    bReviewHasBeenPostIt = true;
    setOkVisible(false);
    resignInputs();
    lock();
    const std::string url = VUVData::s_linkHost + kReviewPath;
    m_connection = platform::HttpConnection::post(m_catalogue.runLoop(), url.c_str(), m_postTimeout, kContentType,
                                                  requestBody(), *this);
    // The form is already locked here, so this way out goes through endRequest as well, which
    // unlocks it and shows the failure box.
    if (!m_connection) {
        trace(4, "Unable to post the review to %s\n", url.c_str());
        endRequest(false);
        return;
    }
    // With the status at 0, a request that finishes without a response counts as failed.
    m_responseStatus = 0;
    m_receivedData.clear();
}

// Every value form-encoded, so no text of the player's splits a field or is
// read as another.
std::string ReviewWriteViewController::requestBody() const
{
    struct Field
    {
        const char* key;
        std::string value;
    };
    const Field fields[] = {
        { "game", VUVData::s_vuvDataGame },
        { "action", "post" },
        { "useMail", m_mailButtonSelected ? "1" : "0" },
        { "ver", VUVData::s_vuvDataVersion },
        { "country", VUVData::s_vuvDataLocale },
        { "lg", VUVData::s_vuvDataLang },
        { "d", platform::DeviceInfo::model() },
        { "f", platform::DeviceInfo::systemVersion() },
        { "udid", platform::DeviceInfo::uniqueIdentifier() },
        { "nickname", m_fromInput->text() },
        { "email", m_eMailInput->text() },
        { "title", m_currentGameCode },
        { "text", m_reviewInput->text() },
        { "rating", "0" },
    };
    std::string body;
    for (const Field& field : fields) {
        if (!body.empty())
            body += '&';
        // Keys go out as they stand, so a new key must need no encoding. The body begins
        // "game=...&action=post&useMail=1" when the mail button is selected.
        body += field.key;
        body += '=';
        body += LinkTemplate::percentEncode(field.value);
    }
    return body;
}

// While a review is sent nothing on the page or the tabs takes a touch.
void ReviewWriteViewController::lock()
{
    // Whatever is switched here is switched back in unlock; keep the two in step, or the page
    // stays dead after a request.
    view().addSubview(*m_activity);
    m_activity->startAnimating();
    m_postingReview = true;
    view().setUserInteractionEnabled(false);
    m_catalogue.setTabItemsEnabled(false);
}

void ReviewWriteViewController::unlock()
{
    m_postingReview = false;
    view().setUserInteractionEnabled(true);
    m_catalogue.setTabItemsEnabled(true);
    m_activity->removeFromSuperview();
    bReviewHasBeenPostIt = false;
}

void ReviewWriteViewController::showBox(int title, int message, int tag)
{
    // Assigning destroys the box of an earlier call. The handler reads the tag when the box is
    // answered, so the tag has to be set before show. Only the review text goes back to its
    // prompt; nickname and mail stay for the next review.
    m_alertView = std::make_unique<platform::AlertView>(
        VUVcStr::GetNSString(title), VUVcStr::GetNSString(message), VUVcStr::GetNSString(VUV::kOkText),
        [this](platform::AlertView& box, int) {
            // After a review went out the next one starts from the prompt.
            if (box.tag() != kErrorTag)
                m_reviewInput->setText(VUVcStr::GetNSString(kReviewPromptText));
        });
    m_alertView->setTag(tag);
    m_alertView->show();
}

void ReviewWriteViewController::endRequest(bool success)
{
    // Drops the connection before the form is unlocked, so a new post starts with none left over.
    // The handlers below must not use their connection after calling this.
    m_connection.reset();
    unlock();
    if (success)
        showBox(kSentTitleText, kSentText, kSuccessTag);
    else
        showBox(kErrorTitleText, kFailedText, kErrorTag);
}

// The request -------------------------------------------------------------------

void ReviewWriteViewController::connectionDidReceiveResponse(platform::HttpConnection&, int status)
{
    m_responseStatus = status;
    // A further response starts the reply afresh, without what came before it.
    m_receivedData.clear();
}

void ReviewWriteViewController::connectionDidReceiveData(platform::HttpConnection&, const char* data, size_t size)
{
    // With 4000 bytes held and 500 arriving, 96 are appended; at 4096 the room is 0. The inner min
    // keeps the unsigned subtraction from wrapping.
    m_receivedData.append(data, std::min(size, kMaxReply - std::min(kMaxReply, m_receivedData.size())));
}

void ReviewWriteViewController::connectionDidFailWithError(platform::HttpConnection&, const std::string& description)
{
    // The description is read before endRequest destroys the connection.
    trace(4, "The review was not sent: %s\n", description.c_str());
    endRequest(false);
}

void ReviewWriteViewController::connectionDidFinishLoading(platform::HttpConnection&)
{
    trace(4, "REC:%s\n", m_receivedData.c_str());
    if (!isSuccess(m_responseStatus))
        trace(4, "The review service answered with status %d\n", m_responseStatus);
    // Finishing only means that the reply came in whole; the status decides which box is shown.
    endRequest(isSuccess(m_responseStatus));
}

} // namespace vuv
