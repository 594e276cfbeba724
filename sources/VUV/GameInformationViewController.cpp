#include "VUV/GameInformationViewController.h"

namespace vuv {

GameInformationViewController::GameInformationViewController(const VUVImageRef& background) : m_background(background)
{
}

void GameInformationViewController::loadView()
{
    setView(backgroundView(m_background));
}

void GameInformationViewController::setFrom(const char* from)
{
    m_currentFrom = std::string(from ? from : "").substr(0, kMaxFrom);
}

void GameInformationViewController::setGame(VUVGame* game, platform::ViewController* from, bool isNewPrice)
{
    m_game = game;
    m_gotHereFrom = from;
    m_paramNewPrice = isNewPrice;
    m_calls.heard("setGame:from:isNewPrice:");
}

void GameInformationViewController::stopLoadingAnimation()
{
    m_calls.heard("stopLoadingAnimation");
}

} // namespace vuv
