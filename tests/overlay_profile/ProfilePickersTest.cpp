// The pickers on the profile screen: the avatar page's cells, taps, delete
// mode and pictures, and the country page, on the recording 2D layer.
#include "ProfileFixture.h"

namespace profiletest {
namespace {

using testsupport::OverlayPlaceholderPacks;

class ProfilePickersTest : public ProfileTest
{
protected:
    // Returns the live picker, so the places worked out from it follow the current scroll.
    const orvix::ProfilePicker& Grid() const { return profile->Picker(); }
    // The centre of a cell of the grid as it lies now.
    Point Cell(int cell) const
    {
        return { Grid().CellX(cell) + Grid().cellSize / 2, Grid().CellY(cell) + Grid().cellSize / 2 };
    }
    // The cell must lie on the page now shown, since the tap goes to its present place.
    void TapCell(int cell) { Tap(Cell(cell)); }
    // A landing follows the flight, so both flags must be down before a pick is checked or
    // confirmed.
    bool Settled()
    {
        return overlay.FramesUntil([&] { return !Grid().flying && !Grid().landing; });
    }
};

TEST_F(ProfilePickersTest, TenAvatarsMakeTwoPagesWithTheirDots)
{
    ASSERT_NO_FATAL_FAILURE(OpenAvatarPage(Uploads(10)));
    Draw();
    // Image 13 is the dot of the current page and 12 the other one, 15 pixels apart. On the second
    // page 13 moves to x 243.
    EXPECT_EQ(DrawnAt(13), (Places{ { 228, 255 } }));
    EXPECT_EQ(DrawnAt(12), (Places{ { 243, 255 } }));
    EXPECT_EQ(DrawnAt(3), (Places{ { 60, 101 } })) << "the photo cell";
    EXPECT_EQ(DrawnAt(6).size(), 1u) << "the right arrow";
    // Image 4 is the left arrow, which has no use on the first page.
    EXPECT_TRUE(DrawnAt(4).empty());
}

TEST_F(ProfilePickersTest, ADragAcrossTheWindowShowsTheNextPage)
{
    ASSERT_NO_FATAL_FAILURE(OpenAvatarPage(Uploads(12)));
    overlay.Touch(400, 200, true);
    overlay.Frame();
    // The finger goes from 400 to 160 in steps of 20, 240 pixels in all and so well past half the
    // window.
    for (int x = 380; x >= 160; x -= 20) {
        overlay.Touch(x, 200, true);
        overlay.Frame();
    }
    // Without these still frames the release could count as a flick, and the distance would not be
    // what is tested.
    overlay.Frames(3); // held still: slow
    overlay.Touch(160, 200, false);
    ASSERT_TRUE(overlay.FramesUntil([&] { return Grid().scroll == -400; }));
    EXPECT_EQ(Grid().page, 1);
    Draw();
    EXPECT_EQ(DrawnAt(13), (Places{ { 243, 255 } }));
    EXPECT_EQ(DrawnAt(4).size(), 1u) << "the left arrow";
    Tap({ 35, 165 });
    // The page number changes with the tap itself, with no wait for the glide.
    EXPECT_EQ(Grid().page, 0);
}

TEST_F(ProfilePickersTest, TappingAnAvatarFliesItToThePickAndOkChoosesIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenAvatarPage({ { "s1-a" }, { "u1" }, { "c3" } }));
    // The photo cell is cell 0, so the three avatars sit in cells 1 to 3 and c3 is in 3.
    EXPECT_EQ(Grid().pickedSlot, 3) << "the current avatar";
    TapCell(2);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Grid().pickedSlot, 2);
    EXPECT_STREQ(profile->GetSelectedAvatarId(), "u1");
    Tap(kSave); // OK
    EXPECT_EQ(profile->GetSubState(), Profile::Main);
    // The chosen avatar is an index into the list without the photo cell: cell 2 gives 1.
    EXPECT_EQ(profile->GetChosenAvatar(), 1);
    EXPECT_STREQ(profile->GetAvatarId(), "u1");
    Draw();
    Tap(kSave);
    ASSERT_TRUE(RunUntil({ LOGIN, MENU })) << ::testing::PrintToString(Requests());
    // 103 fetched the list and 81 is the user information that ends each save. Only 71 carries the
    // new avatar.
    EXPECT_EQ(Requests(), (Ids{ 103, 71, 81 }));
    EXPECT_EQ(Field(71, "d"), "u1");
}

TEST_F(ProfilePickersTest, AvatarsThatCannotBeChosenSayWhy)
{
    // State 1 is drawn with image 278 and refused with text 212, state 2 with image 277 and text
    // 213.
    const struct
    {
        int state;
        int text;
    } cases[] = { { 1, 212 }, { 2, 213 } };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(OpenAvatarPage({ { "s1-a", c.state }, { "c3" } }));
        Draw();
        EXPECT_EQ(DrawnAt(c.state == 1 ? 278 : 277).size(), 1u);
        TapCell(1);
        EXPECT_EQ(profile->GetSubState(), Profile::MessageBox);
        EXPECT_EQ(Box(), Text(c.text));
        overlay.Tap(240, 160);
        EXPECT_EQ(profile->GetSubState(), Profile::AvatarPage);
        // The refused tap leaves the pick on c3, in cell 2.
        EXPECT_EQ(Grid().pickedSlot, 2);
        Restart();
    }
}

TEST_F(ProfilePickersTest, ALongPressEntersDeleteModeForOwnUploads)
{
    ASSERT_NO_FATAL_FAILURE(OpenAvatarPage({ { "s1-a" }, { "u1" }, { "c3" }, { "u2" } }));
    // Cell 1 holds the stock avatar s1-a, so the long press need not be on an upload that can be
    // deleted.
    const Point held = Cell(1);
    // The first frame takes the press and the next 20 count as held, so the mode starts on the
    // 22nd. Letting go does not end it.
    const auto longPress = [&] {
        overlay.Touch(held.x, held.y, true);
        overlay.Frames(21); // the press, then 20 frames held
        EXPECT_FALSE(Grid().deleteMode) << "20 frames are not yet a long press";
        overlay.Frame();
        EXPECT_TRUE(Grid().deleteMode);
        overlay.Touch(held.x, held.y, false);
        overlay.Frame();
    };
    longPress();
    Draw();
    // The marks sit on u1 and u2 (cells 2 and 4, 8 pixels up and left, give
    // or take the jitter), not on the current c3 nor the stock s1.
    const Places marks = DrawnAt(240);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0].first, Grid().CellX(2) - 8, 1);
    EXPECT_NEAR(marks[1].first, Grid().CellX(4) - 8, 1);

    overlay.Tap(240, 300); // outside the grid
    EXPECT_FALSE(Grid().deleteMode);

    // The tap outside ended the mode, so it has to be entered again before a cell can be picked
    // for deletion.
    longPress();
    TapCell(4);
    ASSERT_EQ(profile->GetSubState(), Profile::AvatarConfirm);
    EXPECT_EQ(Box(), Text(214));
    Tap(kYes);
    ASSERT_TRUE(SubStateBecomes(Profile::AvatarPage));
    // The list is fetched again after the deletion, hence the second 103.
    EXPECT_EQ(Requests(), (Ids{ 103, 102, 103 }));
    EXPECT_EQ(Field(102, "d"), "u2");
}

TEST_F(ProfilePickersTest, MissingPicturesAreAskedOneAtATime)
{
    // The false marks an avatar whose picture is not there yet, so u1 should cause no request.
    ASSERT_NO_FATAL_FAILURE(OpenAvatarPage({ { "u1" }, { "s2-B", 0, false }, { "u3", 0, false } }));
    ASSERT_TRUE(overlay.FramesUntil([&] { return profile->GetAvatarImage(2) != nullptr; }));
    // Extra frames give a repeated request time to show up in the count below.
    overlay.Frames(5);
    // s2-B is asked for as s2 but stored as s2-b.png, while an upload keeps its id for both.
    EXPECT_EQ(Values(101, "d"), (std::vector<std::string>{ "s2", "u3" }));
    EXPECT_FALSE(ReadDocument("s2-b.png").empty());
    EXPECT_FALSE(ReadDocument("u3.png").empty());
}

TEST_F(ProfilePickersTest, AFailedPictureIsAskedAgain)
{
    // Set before the page opens, because the first picture request may go out soon after.
    pictureAnswer = "f|101|r|e|3";
    ASSERT_NO_FATAL_FAILURE(OpenAvatarPage({ { "u1", 0, false }, { "u2", 0, false } }));
    ASSERT_TRUE(overlay.FramesUntil([&] { return Sent(101).size() >= 3; }));
    // u2 is never asked for while u1 keeps failing, which shows that the queue does not move on
    // after an error.
    for (const std::string& id : Values(101, "d"))
        EXPECT_EQ(id, "u1");
    EXPECT_EQ(profile->GetSubState(), Profile::AvatarPage) << "no message for a picture";
}

TEST_F(ProfilePickersTest, APickedCountryShowsItsNameAndOkStoresIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenProfile());
    Tap(kCountryButton);
    ASSERT_EQ(profile->GetSubState(), Profile::CountryPage);
    // Countries count from 1 and have no photo cell, so the slot is the cell plus one: cell 4
    // gives 5.
    EXPECT_EQ(Grid().pickedSlot, 19) << "FR";
    TapCell(4);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Grid().pickedSlot, 5);
    Draw();
    // The flag is drawn twice, at the place of the pick and in its own cell.
    EXPECT_EQ(DrawnAt(5, OverlayPlaceholderPacks::FLAG), (Places{ { 28, 18 }, { Grid().CellX(4), Grid().CellY(4) } }));
    Tap(kOk);
    EXPECT_EQ(profile->GetCountry(), 5);
    Tap(kCountryButton);
    // Leaving by Back keeps the country that OK stored before.
    Tap(kBack);
    EXPECT_EQ(profile->GetCountry(), 5);
}

} // namespace
} // namespace profiletest
