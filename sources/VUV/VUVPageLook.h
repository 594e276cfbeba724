#pragma once
// What the catalogue's table and game pages share in their look: the colours
// of their texts, and the rating shown as five stars with the number of
// ratings beside it.

#include "VUV/VUVSharedImages.h"
#include "platform/graphics/Colour.h"
#include "platform/text/Font.h"
#include "platform/graphics/ViewFrame.h"

#include <cstddef>
#include <memory>
#include <string>

namespace platform {
class ImageView;
class Label;
} // namespace platform

namespace vuv {

inline constexpr platform::Colour kPageDarkRed = platform::Colour::bytes(135, 0, 0);
inline constexpr platform::Colour kPageGrey = platform::Colour::bytes(240, 240, 240);
// The texts of a selected row.
inline constexpr platform::Colour kPageHighlight{ 1.0f, 1.0f, 0.9f, 1.0f };

inline constexpr int kRatingStars = 5;

// A label on a clear background.
std::unique_ptr<platform::Label> pageLabel(const platform::ViewFrame& frame, const platform::Font& font,
                                           const platform::Colour& colour);
// The page title in the header: grey, bold, centred.
std::unique_ptr<platform::Label> pageTitleLabel(std::string text, float size);
// The size of a header title: 22 points, 20 for more than 18 characters.
float pageTitleSize(const std::string& text);
// The number of characters of a UTF-8 text.
size_t codePoints(const std::string& text);

// Which of the shared star pictures star k (0 to 4) shows for a rating in
// half stars: 0 full, 1 half, 2 empty. Ratings past 10 show five full
// stars, negative ones five empty.
int starPicture(int rating, int star);
// The five star views show the rating.
void showRating(platform::ImageView* const (&stars)[kRatingStars], int rating, const VUVSharedImages& images);
// The number of ratings and its word: catalogue text 48 for exactly one,
// 47 for any other number.
std::string ratingCountText(int count);

} // namespace vuv
