#pragma once
// The page of one advertised game, pushed by the catalogue tab and by the
// cover pages for the game they show. Until the page itself is built it shows
// the catalogue's background and keeps what it was given (the origin code
// and the game); each call is traced the first time.

#include "VUV/VUVImage.h"
#include "VUV/VUVPlaceholder.h"
#include "platform/ViewController.h"

#include <string>

namespace vuv {

class VUVGame;

class GameInformationViewController : public platform::ViewController
{
public:
    // The origin code sent with the page's links has at most this many characters.
    static constexpr size_t kMaxFrom = 11;

    explicit GameInformationViewController(const VUVImageRef& background);

    // The origin code of the links (empty from the catalogue tab, "WN&ctg=INFO"
    // and the like from the cover pages), cut to kMaxFrom characters.
    void setFrom(const char* from);
    void setGame(VUVGame* game, platform::ViewController* from, bool isNewPrice);
    void stopLoadingAnimation();

    const std::string& currentFrom() const { return m_currentFrom; }
    VUVGame* game() const { return m_game; }
    platform::ViewController* gotHereFrom() const { return m_gotHereFrom; }
    bool paramNewPrice() const { return m_paramNewPrice; }
    const VUVPlaceholderCalls& calls() const { return m_calls; }

protected:
    void loadView() override;

private:
    VUVImageRef m_background;
    std::string m_currentFrom;
    VUVGame* m_game = nullptr;
    platform::ViewController* m_gotHereFrom = nullptr;
    bool m_paramNewPrice = false;
    VUVPlaceholderCalls m_calls{ "GameInformationViewController" };
};

} // namespace vuv
