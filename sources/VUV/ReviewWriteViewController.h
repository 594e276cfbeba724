#pragma once
// The review form, the catalogue's last tab (view id 3): a navigation
// controller with a hidden bar whose root page holds the form (a nickname,
// an e-mail address with an opt-in check box, the game the review is about
// and the review text) and which pushes the game picker. The three inputs
// start with prompts that count as empty; an empty review text is kept as
// " " while the keyboard is closed.
//
// Sending checks the inputs in a fixed order (the first failure shows its
// message box), then locks the form and the tabs and posts the review to the
// redirector's "/redir/review.php" as a form-encoded body; a 2xx answer
// shows the success box (whose dismissal puts the review prompt back),
// anything else, a failure or a time-out the failure box. Either way the
// form is unlocked with its inputs kept. The player's texts are never
// traced.
//
// Split by concern: the page and its layout in ReviewWriteViewController.cpp,
// editing and the choice of the game in
// ReviewWriteViewController_Editing.cpp, the checks and the request in
// ReviewWriteViewController_Posting.cpp.
//
// Ownership: the form owns its views, its root page, the picker, the
// message box it shows last and the running request; the game list, the
// games and the shared pictures are the catalogue's.

#include "VUV/VUVImage.h"
#include "platform/views/Button.h"
#include "platform/net/HttpConnectionDelegate.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TextEntryView.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"

#include <memory>
#include <string>

class VUV;

namespace platform {
class ActivityIndicatorView;
class AlertView;
class HttpConnection;
} // namespace platform

namespace vuv {

class GameTableViewController;
class VUVGame;

class ReviewWriteViewController : public platform::NavigationController,
                                  public platform::TextFieldDelegate,
                                  public platform::TextViewDelegate,
                                  public platform::HttpConnectionDelegate
{
public:
    // The game code of a review about all games.
    static constexpr const char* kAllGamesCode = "ALLG";
    // Seconds the review request may stay silent.
    static constexpr double kPostTimeout = 10.0;
    static constexpr const char* kReviewPath = "/redir/review.php";
    // The tags of the message boxes: the success box, and every other.
    static constexpr int kSuccessTag = 1;
    static constexpr int kErrorTag = -1;
    // The catalogue texts the inputs start with (prompts).
    static constexpr int kFromPromptText = 27;
    static constexpr int kReviewPromptText = 29;
    static constexpr int kEMailPromptText = 42;
    // E-mail addresses longer than this many characters take the smaller font.
    static constexpr size_t kLongEMail = 38;

    ReviewWriteViewController(VUV& catalogue, const VUVImageRef& background);
    ~ReviewWriteViewController() override;

    // From the catalogue: its list of games (borrowed), and its closing.
    void setGameList(VUVGame* const* list, int count);
    void removeViews();
    // The nickname, review and e-mail inputs give up the keyboard.
    void resignInputs();

    // From the picker: a game of the list, or null for all games; this game
    // by its short title (an empty title counts as none); no choice.
    void setCurrentGame(const VUVGame* game);
    void setCurrentGamewithName(const std::string& name);
    void setCurrentGameDefault();
    const std::string& currentGameCode() const { return m_currentGameCode; }
    void setCurrentGameCode(std::string code) { m_currentGameCode = std::move(code); }
    const VUVGame* currentGame() const { return m_currentGame; }

    // The buttons' actions.
    void showGameList();
    void checkButton();
    void cancelQWERTY();
    void postReview();
    void quitVUV();

    // The inputs and the parts tests look at.
    platform::TextField& fromTextField() const { return *m_fromInput; }
    platform::TextView& reviewTextView() const { return *m_reviewInput; }
    platform::TextField& eMailTextField() const { return *m_eMailInput; }
    platform::TextEntryView& fromEntry() const { return *m_fromTextField; }
    platform::TextEntryView& reviewEntry() const { return *m_reviewTextView; }
    platform::TextEntryView& eMailEntry() const { return *m_eMailTextField; }
    platform::Button& chooseGameButton() const { return *m_chooseGameButton; }
    platform::Button& mailButton() const { return *m_mailButton; }
    platform::Button& okButton() const { return *m_okButton; }
    platform::Button& sendButton() const { return *m_sendButton; }
    platform::Button& backButton() const { return *m_backButton; }
    platform::Label& titleLabel() const { return *m_titleLabel; }
    platform::Label& reviewLabel() const { return *m_reviewLabel; }
    platform::ActivityIndicatorView& activity() const { return *m_activity; }
    GameTableViewController& gameTableView() const { return *m_gameTableView; }
    VUVGame* const* gameList() const { return m_gameList; }
    int gameListCount() const { return m_gameListCount; }
    bool mailButtonSelected() const { return m_mailButtonSelected; }
    bool isPostingReview() const { return m_postingReview; }
    // The message box shown last, or null.
    platform::AlertView* alertView() const { return m_alertView.get(); }
    // Replaces the request's time-out, in seconds.
    void setPostTimeout(double seconds) { m_postTimeout = seconds; }

    // Text inputs.
    bool textFieldShouldReturn(platform::TextField& field) override;
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    bool textFieldShouldChange(platform::TextField& field, size_t location, size_t length,
                               const std::string& replacement) override;
    void textViewDidBeginEditing(platform::TextView& view) override;
    void textViewDidEndEditing(platform::TextView& view) override;
    bool textViewShouldChange(platform::TextView&, size_t, size_t, const std::string&) override { return true; }

    // The review request.
    void connectionDidReceiveResponse(platform::HttpConnection& connection, int status) override;
    void connectionDidReceiveData(platform::HttpConnection& connection, const char* data, size_t size) override;
    void connectionDidFailWithError(platform::HttpConnection& connection, const std::string& description) override;
    void connectionDidFinishLoading(platform::HttpConnection& connection) override;

protected:
    void viewDidAppear(bool animated) override;

private:
    // Building (this file).
    void buildInputs(platform::View& root);
    void buildButtons(platform::View& root);
    void showTitleOneLine(platform::View& root);

    // Editing (_Editing).
    void showGameName(const std::string& name);
    void setOkVisible(bool visible);
    void fillEmptyReview();
    void raiseReviewTextForEdit();
    void getDownReviewTextForEdit();
    void setRowsShown(bool shown);

    // Posting (_Posting).
    int firstFailedCheck() const;
    void showBox(int title, int message, int tag);
    void lock();
    void unlock();
    std::string requestBody() const;
    void endRequest(bool success);

    VUV& m_catalogue;
    std::unique_ptr<platform::ViewController> m_subVC;
    std::unique_ptr<platform::ImageView> m_backgroundImageView;
    std::unique_ptr<platform::ImageView> m_headerView;
    std::unique_ptr<platform::Label> m_titleLabel;
    std::unique_ptr<platform::Button> m_chooseGameButton;
    std::unique_ptr<platform::ImageView> m_arrowUpImage;
    std::unique_ptr<platform::Button> m_backButton;
    std::unique_ptr<platform::Button> m_sendButton;
    std::unique_ptr<platform::Label> m_sendText;
    std::unique_ptr<platform::Button> m_okButton;
    std::unique_ptr<platform::Label> m_okText;
    std::unique_ptr<platform::ImageView> m_lineView;
    std::unique_ptr<platform::ImageView> m_bigBoxView;
    std::unique_ptr<platform::Label> m_fromLabel;
    std::unique_ptr<platform::TextEntryView> m_fromTextField;
    std::unique_ptr<platform::Label> m_eMailLabel;
    std::unique_ptr<platform::TextEntryView> m_eMailTextField;
    std::unique_ptr<platform::Label> m_useMail;
    std::unique_ptr<platform::Button> m_mailButton;
    std::unique_ptr<platform::Label> m_reviewLabel;
    std::unique_ptr<platform::TextEntryView> m_reviewTextView;
    std::unique_ptr<platform::ActivityIndicatorView> m_activity;
    std::unique_ptr<GameTableViewController> m_gameTableView;
    std::unique_ptr<platform::AlertView> m_alertView;
    std::unique_ptr<platform::HttpConnection> m_connection;
    // The inputs inside their entry views.
    platform::TextField* m_fromInput = nullptr;
    platform::TextField* m_eMailInput = nullptr;
    platform::TextView* m_reviewInput = nullptr;

    const VUVGame* m_currentGame = nullptr;
    VUVGame* const* m_gameList = nullptr;
    int m_gameListCount = 0;
    std::string m_currentGameCode = kAllGamesCode;
    // A game, this game or all games was chosen (the button shows no prompt).
    bool m_gameChosen = false;
    bool m_mailButtonSelected = true;
    bool m_postingReview = false;
    bool bReviewHasBeenPostIt = false;
    int m_responseStatus = 0;
    std::string m_receivedData;
    double m_postTimeout = kPostTimeout;
};

} // namespace vuv
