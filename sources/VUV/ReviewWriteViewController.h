#pragma once
// The review form, the last tab (view id 3). Until the form is built its
// root page shows the catalogue's background; it keeps the list the
// catalogue hands it and traces each call the first time.

#include "VUV/VUVImage.h"
#include "VUV/VUVPlaceholder.h"
#include "platform/NavigationController.h"

#include <memory>

class VUV;

namespace vuv {

class VUVGame;

class ReviewWriteViewController : public platform::NavigationController
{
public:
    ReviewWriteViewController(VUV& catalogue, const VUVImageRef& background);
    ~ReviewWriteViewController() override;

    // The catalogue's list of games to review, borrowed.
    void setGameList(VUVGame* const* list, int count);
    // The catalogue closes.
    void removeViews();
    // The nickname, review and e-mail fields give up the keyboard.
    void resignInputs();

    VUVGame* const* gameList() const { return m_gameList; }
    int gameListCount() const { return m_gameListCount; }
    const VUVPlaceholderCalls& calls() const { return m_calls; }

protected:
    void viewDidAppear(bool animated) override;

private:
    VUV& m_catalogue;
    std::unique_ptr<platform::ViewController> m_subVC;
    VUVGame* const* m_gameList = nullptr;
    int m_gameListCount = 0;
    VUVPlaceholderCalls m_calls{ "ReviewWriteViewController" };
};

} // namespace vuv
