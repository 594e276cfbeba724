#include "HiddenControls.h"

#include "menufx/RenderFX.h"
#include "swfplayer/rect.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

using swfplayer::character;
using swfplayer::rect;

namespace {

// The buttons a touch held over their place would press once they show.
const char* const kButtons[] = { "mc_btn_a", "mc_btn_b", "btn_menu", "btn_map" };

bool Inside(const rect& r, float x, float y, float margin)
{
    return x >= r.m_x_min - margin && x <= r.m_x_max + margin && y >= r.m_y_min - margin && y <= r.m_y_max + margin;
}

// The bounds of the shown clips that take touches ("btn" in the name).
std::vector<rect> ShownButtons(RenderFX& movie)
{
    std::vector<rect> places;
    for (character* clip : movie.FindCharacters(movie.GetRootMovie(), "btn", 0)) {
        rect bounds;
        if (RenderFX::IsShown(clip) && movie.GetScreenBounds(clip, bounds))
            places.push_back(bounds);
    }
    return places;
}

bool OnAny(const std::vector<rect>& places, float x, float y, float margin)
{
    return std::any_of(places.begin(), places.end(), [x, y, margin](const rect& r) { return Inside(r, x, y, margin); });
}

// The control buttons' places, shown or hidden, and the shown buttons'.
std::vector<rect> TakenPlaces(RenderFX& movie)
{
    std::vector<rect> taken = ShownButtons(movie);
    for (const char* name : kButtons) {
        rect bounds;
        if (movie.GetScreenBounds(movie.Find(name), bounds))
            taken.push_back(bounds);
    }
    return taken;
}

// The stage's right half inside the margin (the d-pad moves under a new
// touch on the left half); false without a stage.
bool ClearSide(RenderFX& movie, rect& side)
{
    if (!movie.GetScreenStage(side))
        return false;
    const float m = HiddenControls::MARGIN;
    side.m_x_min = std::ceil((side.m_x_min + side.m_x_max) / 2.0f);
    side.m_x_max -= m;
    side.m_y_min += m;
    side.m_y_max -= m;
    return true;
}

} // namespace

// The control buttons take touches ("btn" in their names): a shown one
// is among the shown buttons.
bool HiddenControls::Covers(RenderFX& movie, float x, float y)
{
    const auto there = [&movie, x, y](const char* name) {
        rect bounds;
        return movie.GetScreenBounds(movie.Find(name), bounds) && Inside(bounds, x, y, 0.0f);
    };
    return std::any_of(std::begin(kButtons), std::end(kButtons), there) && !OnAny(ShownButtons(movie), x, y, 0.0f);
}

bool HiddenControls::ClearPlace(RenderFX& movie, float x, float y, float& clearX, float& clearY)
{
    rect side;
    if (!ClearSide(movie, side))
        return false;
    const std::vector<rect> taken = TakenPlaces(movie);
    float best = std::numeric_limits<float>::max();
    for (float cy = side.m_y_min; cy <= side.m_y_max; cy += STEP) {
        for (float cx = side.m_x_min; cx <= side.m_x_max; cx += STEP) {
            const float distance = std::hypot(cx - x, cy - y);
            if (distance < best && !OnAny(taken, cx, cy, MARGIN)) {
                best = distance;
                clearX = cx;
                clearY = cy;
            }
        }
    }
    return best < std::numeric_limits<float>::max();
}
