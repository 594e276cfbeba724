// The catalogue's tabs, its shared pictures from "window", and closing.
#include "VUV/VUV.h"

#include "VUV/CatalogViewController.h"
#include "VUV/ReviewWriteViewController.h"
#include "VUV/VUVData.h"
#include "VUV/VUVTexture.h"
#include "VUV/VUVUpdater.h"
#include "VUV/VUVWindowFile.h"
#include "VUV/WhatsNewViewController.h"
#include "platform/views/ActivityIndicatorView.h"
#include "platform/views/GlView.h"
#include "platform/views/TabBarController.h"
#include "platform/views/Window.h"

namespace {

using Images = vuv::VUVSharedImages;
using ImageSlot = vuv::VUVImageRef Images::*;

// The records of "window" before the background texture, then after it.
const ImageSlot kBeforeBackground[] = {
    &Images::m_arrowUpImage,
    &Images::m_buyButtonImage,
    &Images::m_backButtonImage,
    &Images::m_videoButtonImage,
    &Images::m_sendButtonImage,
    &Images::m_bgImage,
    &Images::m_bsTabIcon,
    &Images::m_wnTabIcon,
    &Images::m_catalogTabIcon,
    &Images::m_feedbackTabIcon,
    &Images::m_screenshotBackgroundImage,
};
// The order here is the order of the records in the file. nextImage takes whichever record comes
// next, so moving, adding or dropping an entry shifts every picture and texture after it.
const ImageSlot kAfterBackground[] = {
    &Images::m_selectedCheck, &Images::m_unselectedCheck, &Images::m_line,        &Images::m_star,
    &Images::m_header,        &Images::m_OkButtonImage,   &Images::m_bigBoxImage, &Images::m_fyTabIcon,
};
const ImageSlot kAfterStars[] = { &Images::m_iconHolderImage, &Images::m_selectionImage,
                                  &Images::m_screenshotBackgroundImageP, &Images::m_newIcon };

// Used both for the black closing view and for the GL view when it goes back to the window, so the
// two cover the same area.
const platform::ViewFrame kScreen{ 0.0f, 0.0f, 320.0f, 480.0f };

// A texture from the file's next record; null when it fails.
std::unique_ptr<vuv::VUVTexture> nextTexture(vuv::VUVWindowFile& file, vuv::VUVScratchBuffer& buffer)
{
    // The lease lasts until the function returns, so the shared buffer stays held while the
    // texture is built from its bytes.
    const vuv::VUVScratchBuffer::Lease lease = buffer.lease();
    int length = 0;
    if (!file.nextRecord(lease.data(), lease.size(), &length))
        return nullptr;
    return std::make_unique<vuv::VUVTexture>(lease.data(), length, false, vuv::VUVTexture::FORMAT_RGBA8888,
                                             vuv::VUVWindowFile::kName);
}

} // namespace

// Needs the pictures of loadWindow and the loaded texts, since the page constructors read both.
// Each cover page's constructor adds the one GL view to its own root view, and m_coverPage1, whose
// tab comes first, does so last.
void VUV::InitTabs(platform::GlView& view)
{
    const vuv::VUVImageRef& background = m_images.m_bgImage;
    m_reviewPage = std::make_unique<vuv::ReviewWriteViewController>(*this, background);
    m_catalogPage = std::make_unique<vuv::CatalogViewController>(*this, background);
    m_coverPage0 = std::make_unique<vuv::WhatsNewViewController>(*this, view, 0, 1);
    m_coverPage2 = std::make_unique<vuv::WhatsNewViewController>(*this, view, 2, 4);
    m_coverPage1 = std::make_unique<vuv::WhatsNewViewController>(*this, view, 1, 0);
    m_tabBarController = std::make_unique<platform::TabBarController>();
    m_tabBarController->setDelegate(m_coverPage0.get());
    m_tabBarController->setViewControllers(
        { m_coverPage1.get(), m_coverPage2.get(), m_coverPage0.get(), m_catalogPage.get(), m_reviewPage.get() });
    setTabItemsEnabled(false);
    window().addController(*m_tabBarController);
}

// Works on the pages themselves and not through the tab bar, so quitVUV can still call it, but all
// five pages must exist.
void VUV::setTabItemsEnabled(bool enabled)
{
    platform::ViewController* pages[] = { m_coverPage0.get(), m_catalogPage.get(), m_coverPage1.get(),
                                          m_reviewPage.get(), m_coverPage2.get() };
    for (platform::ViewController* page : pages)
        page->tabBarItem().setEnabled(enabled);
}

// Reads the file strictly from front to back: pictures, the background texture, more pictures, the
// rating stars, the last pictures, then the language textures. When the file does not open, the
// pictures and textures keep the values they had.
void VUV::loadWindow()
{
    vuv::VUVWindowFile file;
    if (!file.open())
        return;
    vuv::VUVScratchBuffer& buffer = m_data->dataBuffer();
    for (ImageSlot slot : kBeforeBackground)
        m_images.*slot = file.nextImage(buffer);
    m_bgTexture = nextTexture(file, buffer);
    for (ImageSlot slot : kAfterBackground)
        m_images.*slot = file.nextImage(buffer);
    for (vuv::VUVImageRef& star : m_images.m_ratingStar)
        star = file.nextImage(buffer);
    for (ImageSlot slot : kAfterStars)
        m_images.*slot = file.nextImage(buffer);
    // Two textures per language; only the chosen language's are kept.
    for (int language = 0; language < vuv::VUVData::s_vuvDataLangs; ++language) {
        for (std::unique_ptr<vuv::VUVTexture>& kept : m_langTexture) {
            // Textures of the other languages are read as well, to get past their records, and are
            // destroyed at the end of the pass. With m_language at 2 the first four are dropped
            // and the fifth and sixth are kept.
            std::unique_ptr<vuv::VUVTexture> texture = nextTexture(file, buffer);
            if (language == m_language)
                kept = std::move(texture);
        }
    }
}

// Closing: the first frame takes the screen down, the third reports the end.
bool VUV::closeStep()
{
    // Relies on m_subState being 0 when closing begins. The second call raises it from 1 to 2 and
    // returns false, the third raises it to 3 and returns true.
    if (m_subState > 0)
        return ++m_subState >= 3;
    m_blackView = std::make_unique<platform::View>(kScreen);
    m_blackView->setBackgroundColour(platform::Colour::black());
    if (m_spinner)
        m_spinner->removeFromSuperview();
    // Closing can begin before loading is complete, so the spinner, the updater and the tab bar
    // are each checked.
    if (m_updater)
        m_updater->CancelConnection();
    // InitTabs creates the tab bar after the five pages, so a tab bar here means that the pages
    // exist too.
    if (m_tabBarController) {
        // Ends the screenshot cycles, so that changeScreen does not run in the frames that closing
        // still takes.
        for (int slot = 0; slot < 3; ++slot)
            coverPage(slot)->killTimer();
        m_catalogPage->removeViews();
        m_reviewPage->removeViews();
        platform::View& tabs = m_tabBarController->view();
        tabs.setAlpha(0.0f);
        setTabItemsEnabled(false);
        platform::ViewController* pages[] = { m_coverPage0.get(), m_catalogPage.get(), m_coverPage1.get(),
                                              m_coverPage2.get(), m_reviewPage.get() };
        for (platform::ViewController* page : pages)
            page->tabBarItem().setTitle(" ");
        tabs.setNeedsLayout();
        tabs.addSubview(*m_blackView);
    }
    m_subState = 1;
    return false;
}

// Takes the GL view out of the cover page that shows it and puts it behind everything else in the
// window. The frame is set again because the cover pages had cut its height to 431.
void VUV::moveGlViewToWindow()
{
    platform::GlView& view = glView();
    window().addSubview(view);
    window().sendSubviewToBack(view);
    view.setFrame(kScreen);
}
