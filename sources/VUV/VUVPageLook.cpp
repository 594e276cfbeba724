/*
 * Builds the labels of the catalogue's pages and turns a rating into star pictures and a count
 * text. pageTitleLabel adds the header's place and style to pageLabel, with a size its caller can
 * get from pageTitleSize. showRating asks starPicture for each star separately.
 */
#include "VUV/VUVPageLook.h"

#include "VUV/VUVcStr.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/text/Utf8.h"

namespace vuv {

namespace {

constexpr int kOneRatingText = 48;
constexpr int kRatingsText = 47;
// Longer header titles take the smaller size.
constexpr size_t kLongHeader = 18;

} // namespace

std::unique_ptr<platform::Label> pageLabel(const platform::ViewFrame& frame, const platform::Font& font,
                                           const platform::Colour& colour)
{
    auto label = std::make_unique<platform::Label>(frame);
    label->setFont(font);
    label->setTextColour(colour);
    label->setBackgroundColour(platform::Colour::clear());
    return label;
}

std::unique_ptr<platform::Label> pageTitleLabel(std::string text, float size)
{
    auto label = pageLabel({ 85.0f, 9.0f, 230.0f, 25.0f }, platform::Font::bold(size), kPageGrey);
    label->setText(std::move(text));
    label->setAlignment(platform::TextAlignment::Centre);
    return label;
}

float pageTitleSize(const std::string& text)
{
    // Counts code points, not bytes, so an accented letter stored in two bytes does not push a
    // title to the smaller size early.
    return codePoints(text) > kLongHeader ? 20.0f : 22.0f;
}

size_t codePoints(const std::string& text)
{
    size_t count = 0;
    // The loop ends only because nextCodePoint moves pos forward.
    for (size_t pos = 0; pos < text.size(); ++count)
        platform::nextCodePoint(text, pos);
    return count;
}

int starPicture(int rating, int star)
{
    // Star k covers half stars 2k + 1 and 2k + 2. A rating of 7 fills stars 0 to 2, gives star 3 a
    // half and leaves star 4 empty.
    if (rating >= 2 * star + 2)
        return 0;
    return rating == 2 * star + 1 ? 1 : 2;
}

void showRating(platform::ImageView* const (&stars)[kRatingStars], int rating, const VUVSharedImages& images)
{
    for (int k = 0; k < kRatingStars; ++k)
        stars[k]->setImage(images.m_ratingStar[starPicture(rating, k)]);
}

std::string ratingCountText(int count)
{
    return std::to_string(count) + " " + VUVcStr::GetNSString(count == 1 ? kOneRatingText : kRatingsText);
}

} // namespace vuv
