#pragma once
// A browsing catalogue on the sample bundle, with short ways to its
// catalogue tab, the tab's list page and the game page, and to the parts of
// a list cell.

#include "support/CatalogueFixture.h"

#include "VUV/CatalogViewController.h"
#include "VUV/VUVData.h"
#include "VUV/VUVGame.h"
#include "platform/views/TabBarController.h"

#include <gtest/gtest.h>

#include <memory>

class PagesFixture : public CatalogueFixture
{
protected:
    // The catalogue tab's place in the tab bar.
    static constexpr int kCatalogTab = 3;

    void SetUp() override
    {
        CatalogueFixture::SetUp();
        browse();
    }

    vuv::CatalogViewController& tab() const { return *vuv->catalogPage(); }
    vuv::CatalogTableViewController& list() const { return tab().tableViewController(); }
    vuv::GameInformationViewController& info() const { return *tab().m_infoViewController; }
    vuv::VUVData& data() const { return vuv->data(); }
    vuv::VUVGame& listed(int index) const { return *data().m_catalogList[size_t(index)]; }
    void showCatalogTab() const { vuv->tabBarController()->tapTab(kCatalogTab); }

    // A cell of the shown list, as the table asks for it.
    std::unique_ptr<platform::TableViewCell> cell(int row) const
    {
        return list().cellForRow(list().tableView(), { 0, row });
    }
    template <class T>
    static T& part(platform::TableViewCell& cell, int tag)
    {
        return dynamic_cast<T&>(*cell.contentView().viewWithTag(tag));
    }
    static std::string text(platform::TableViewCell& cell, int tag) { return part<platform::Label>(cell, tag).text(); }
    // The five stars as letters: F full, H half, E empty.
    std::string stars(platform::ImageView* const (&views)[5]) const
    {
        std::string shown;
        for (platform::ImageView* star : views) {
            const auto& pictures = vuv->images().m_ratingStar;
            shown += star->image() == pictures[0] ? 'F'
                : star->image() == pictures[1]    ? 'H'
                : star->image() == pictures[2]    ? 'E'
                                                  : '?';
        }
        return shown;
    }
    // A tap through the window on the middle of the view.
    void tapOn(const platform::View& view)
    {
        platform::Touch touch;
        view.toRoot().apply(view.width() / 2.0f, view.height() / 2.0f, touch.x, touch.y);
        touch.previousX = touch.x;
        touch.previousY = touch.y;
        window.sendTouch(touch);
        touch.phase = platform::TouchPhase::Ended;
        window.sendTouch(touch);
    }
    // Gives the game a present demo, or takes it away.
    static void setDemo(vuv::VUVGame& game, bool present)
    {
        game.SetDemoCode(present ? "DEMO" : "XXXX");
        game.m_demoState = present ? vuv::VUVGame::DEMO_PRESENT : vuv::VUVGame::DEMO_MISSING;
    }
};
