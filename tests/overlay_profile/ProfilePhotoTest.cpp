// A photo from the library as a new avatar: the upload with fewer than ten
// own uploads, the replacement of one of ten, dropping it, and a cancel.
#include "ProfileFixture.h"

#include "NEW_STYLE_Game/OrvixBase64.h"
#include "packkit/JpegImageFile.h"

namespace profiletest {
namespace {

// Follows a picked photo from the tap on the photo cell to the requests it causes. With fewer than
// ten own uploads a notice leads straight to the upload; with ten, a confirmation leads to a page
// where one upload is chosen to give way, or drops the photo. The global picture buffer is filled
// by the pick and must be null again once the photo is sent, refused or dropped. The list of
// avatars is fetched again after a successful upload.
class ProfilePhotoTest : public ProfileTest
{
protected:
    // Runs after the base constructor, which resets the picker, so the picture scripted here stays
    // in place.
    ProfilePhotoTest()
    {
        overlay.service.answer(71, "f|71|r|s|");
        // A 96 x 48 photo, left half red, right half blue.
        std::vector<uint8_t> rgb;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 96; ++x)
                rgb.insert(rgb.end(), { uint8_t(x < 48 ? 255 : 0), 0, uint8_t(x < 48 ? 0 : 255) });
        platform::PhotoPicker::shared().scriptPicture(packkit::JpegImageFile::encode(96, 48, rgb));
    }
    void TapPhotoCell() { overlay.Tap(80, 120); }
    // The picture of the upload's data: a double quote, then a PNG in Base64.
    void ExpectUploadedPhoto()
    {
        // The leading quote is not part of the Base64, so decoding starts one character later.
        const std::string data = Field(71, "d");
        ASSERT_GT(data.size(), 1u);
        EXPECT_EQ(data[0], '"');
        char* png = nullptr;
        int length = 0;
        orvix::base64_decode(data.data() + 1, int(data.size()) - 1, png, length);
        // The PNG reader takes a path, so the decoded bytes go through a file.
        const std::string path = overlay.documents.file("upload.png");
        std::ofstream(path, std::ios::binary).write(png, length);
        // The decoder allocates the array and leaves it to the caller.
        delete[] png;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(packkit::PngImageFile::read(path, width, height, rgba));
        ASSERT_EQ(width, 64);
        ASSERT_EQ(height, 64);
        EXPECT_GT(rgba[0], 200) << "red on the left";
        // The blue byte of the bottom right pixel: (63 * 64 + 63) * 4 + 2 = 16382. The limit of
        // 200 leaves room for JPEG loss.
        EXPECT_GT(rgba[(63 * 64 + 63) * 4 + 2], 200) << "blue on the right";
    }
};

TEST_F(ProfilePhotoTest, WithNineUploadsThePressOnTheNoticeUploads)
{
    ASSERT_NO_FATAL_FAILURE(OpenAvatarPage(Uploads(9)));
    TapPhotoCell();
    EXPECT_EQ(profile->GetSubState(), Profile::MessageBox);
    EXPECT_EQ(Box(), "\n" + Text(211));
    overlay.Tap(240, 160);
    ASSERT_TRUE(SubStateBecomes(Profile::AvatarPage));
    // The list, the upload, then the list again.
    EXPECT_EQ(Requests(), (Ids{ 103, 71, 103 }));
    ASSERT_NO_FATAL_FAILURE(ExpectUploadedPhoto());
    EXPECT_EQ(orvix::pPicBuf, nullptr);
}

TEST_F(ProfilePhotoTest, WithTenUploadsYesReplacesTheTappedUpload)
{
    // Stock avatars first: the replace page shows the uploads only, so its
    // second cell is u2.
    std::vector<Avatar> avatars{ { "s1-a" }, { "s2-b" } };
    for (const Avatar& upload : Uploads(10))
        avatars.push_back(upload);
    ASSERT_NO_FATAL_FAILURE(OpenAvatarPage(avatars));
    TapPhotoCell();
    ASSERT_EQ(profile->GetSubState(), Profile::AvatarConfirm);
    EXPECT_EQ(Box(), Text(215));
    Tap(kYes);
    ASSERT_EQ(profile->GetSubState(), Profile::ReplacePage);
    Draw();
    EXPECT_EQ(DrawnAt(279).size(), 1u);
    // Cell 1 maps to index 3 of the full list: s1-a, s2-b, u1, u2.
    EXPECT_EQ(profile->ReplaceCandidate(1), 3);

    // The second cell lies 66 pixels below the first, so cells run down before across; 28 moves
    // the tap inside the cell.
    overlay.Tap(60 + 28, 100 + 66 + 28);
    ASSERT_TRUE(SubStateBecomes(Profile::AvatarPage));
    // Request 102 for the old upload goes out before the new picture is sent.
    EXPECT_EQ(Requests(), (Ids{ 103, 102, 71, 103 }));
    EXPECT_EQ(Field(102, "d"), "u2");
    ASSERT_NO_FATAL_FAILURE(ExpectUploadedPhoto());
}

TEST_F(ProfilePhotoTest, WithTenUploadsNoDropsThePhoto)
{
    ASSERT_NO_FATAL_FAILURE(OpenAvatarPage(Uploads(10)));
    TapPhotoCell();
    ASSERT_EQ(profile->GetSubState(), Profile::AvatarConfirm);
    Tap(kNo);
    EXPECT_EQ(profile->GetSubState(), Profile::AvatarPage);
    EXPECT_EQ(orvix::pPicBuf, nullptr);
    EXPECT_FALSE(orvix::isAvatarChanged);
    // A few more frames give a wrongly queued request the chance to show up.
    overlay.Frames(5);
    EXPECT_EQ(Requests(), (Ids{ 103 }));
}

TEST_F(ProfilePhotoTest, AFailedUploadOrReplacementShowsTheServiceTextAndDropsThePhoto)
{
    // Two uploads reach the plain upload, ten the replacement, and in each case the first request
    // of that route fails.
    const struct
    {
        int uploads;
        int failing;
    } cases[] = { { 2, 71 }, { 10, 102 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        overlay.service.answer(c.failing, "f|" + std::to_string(c.failing) + "|r|e|70");
        ASSERT_NO_FATAL_FAILURE(OpenAvatarPage(Uploads(c.uploads)));
        TapPhotoCell();
        if (c.uploads < 10) {
            overlay.Tap(240, 160);
        } else {
            Tap(kYes);
            overlay.Tap(60 + 28, 100 + 28); // u1
        }
        ASSERT_TRUE(overlay.FramesUntil([&] { return profile->GetSubState() == Profile::MessageBox; }));
        EXPECT_EQ(Box(), Text(207));
        EXPECT_EQ(orvix::pPicBuf, nullptr);
        // After a failed 102 the upload is not attempted, and a plain upload never sends 102.
        EXPECT_TRUE(Sent(c.failing == 71 ? 102 : 71).empty());
        overlay.Tap(240, 160);
        EXPECT_EQ(profile->GetSubState(), Profile::AvatarPage);
        // Success is put back so that the next case fails in its own request alone.
        overlay.service.answer(c.failing, "f|" + std::to_string(c.failing) + "|r|s|");
        Restart();
    }
}

TEST_F(ProfilePhotoTest, ACancelledPickChangesNothing)
{
    // Overrides the photo scripted by the constructor.
    platform::PhotoPicker::shared().scriptCancel();
    ASSERT_NO_FATAL_FAILURE(OpenAvatarPage(Uploads(3)));
    TapPhotoCell();
    overlay.Frames(3);
    // Proves that the tap reached the library, so the unchanged page is due to the cancel.
    EXPECT_EQ(platform::PhotoPicker::shared().presentations(), 1);
    EXPECT_EQ(profile->GetSubState(), Profile::AvatarPage);
    EXPECT_EQ(orvix::pPicBuf, nullptr);
    EXPECT_EQ(Requests(), (Ids{ 103 }));
}

} // namespace
} // namespace profiletest
