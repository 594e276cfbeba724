// The catalogue's cover flow: layout, the animation step, drawing, the two
// projections and the touches (with the hidden debug tap sequence).
#include "VUV/VUV.h"

#include "VUV/VUVData.h"
#include "VUV/VUVMath.h"
#include "VUV/VUVTexture.h"
#include "VUV/VUVcStr.h"
#include "VUV/WhatsNewViewController.h"
#include "platform/views/GlView.h"
#include "platform/views/Window.h"

#include <cmath>
#include <cstdlib>

namespace {

enum Phase
{
    PHASE_BEGAN = 0,
    PHASE_MOVED = 1,
    PHASE_ENDED = 3,
    PHASE_CANCELLED = 4
};

// The corner zones of the debug sequence, one digit a tap.
const char kDebugSequence[] = "22212221";
constexpr int kDebugSequenceLength = 8;
// Touches that begin in the upper half of the view never drag.
constexpr float kDragTop = 240.0f;
// A touch that ends within this many points of where it was is a tap.
constexpr int kTapDistance = 14;

int zoneOf(float x, float y)
{
    const int right = int(x - 270.0f);
    const int left = int(x - 50.0f);
    const int bottom = int(y - 350.0f);
    if (bottom >= 0 && left <= 0)
        return 1;
    if (right >= 0 && bottom >= 50)
        return 2;
    return 3;
}

} // namespace

void VUV::InitCoverStartPositions()
{
    m_coverFlow.layOut(GetGameCount(), GetGameIndex());
}

// The last part of browsing: covers move, and a glide ends once the
// selected cover is centred.
void VUV::animateCovers()
{
    const int count = GetGameCount();
    if (m_state == VUV_STATE_SCROLL && m_coverFlow.settled(count, GetGameIndex())) {
        m_coverFlow.m_dragOffset = 0;
        m_coverFlow.m_dragging = false;
        setState(VUV_STATE_BROWSE);
    }
    m_coverFlow.step(count, GetGameIndex());
}

void VUV::paintBackground()
{
    if (m_bgTexture)
        m_bgTexture->paint(m_transform, 0.0f, 25.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, false);
}

void VUV::paintCovers()
{
    setOrientation();
    vuv::VUVCoverFlow::forEachInDrawOrder(GetGameCount(), GetGameIndex(), [this](int i) { paintCover(i); });
}

// An entry without a cover (it did not decode) draws nothing.
void VUV::paintCover(int index)
{
    vuv::VUVTexture* cover = GetGameList()[index] ? GetGameList()[index]->GetSplash() : nullptr;
    if (!cover || cover->name() == 0)
        return;
    const float alpha = m_coverFlow.alpha(index);
    const float brightness = vuv::lineal(alpha, 1.0f, 0.8f, 1.0f);
    cover->paint(m_transform, m_coverFlow.x(index), m_coverFlow.y(index), 1.0f, m_coverFlow.scale(index),
                 m_coverFlow.angle(index), brightness, alpha, true);
}

void VUV::setOrientation()
{
    using Transform = vuv::VUVTransform;
    Transform::Matrix shrink = Transform::identity();
    shrink[0] = shrink[5] = shrink[10] = 0.6f;
    Transform::Matrix lower = Transform::identity();
    lower[13] = -1.05f;
    applyProjection(
        Transform::multiply(Transform::multiply(shrink, lower), Transform::frustum(-160, 160, 240, -240, 410, 620)));
}

void VUV::setOrientationOrtho()
{
    applyProjection(vuv::VUVTransform::ortho(-160, 160, 240, -215, 410, 620));
}

// Both projections draw with an identity model-view a picture of the whole
// screen's size, standing on the GL view's lower edge as GL places a viewport
// on the view's layer. While a cover page hosts the view it ends at the tab
// bar, so the covers and their reflection stand above the bar and the
// picture's top lies above the screen. The hit boxes are projected through
// the same viewport: touches, in screen points, land on what is drawn.
void VUV::applyProjection(const vuv::VUVTransform::Matrix& projection)
{
    const platform::GlView& view = glView();
    float left = 0.0f, bottom = 0.0f;
    view.toRoot().apply(0.0f, view.height(), left, bottom);
    m_transform.setProjection(projection);
    m_transform.loadIdentity();
    m_transform.setViewport(int(left), int(platform::Window::HEIGHT - bottom), int(platform::Window::WIDTH),
                            int(platform::Window::HEIGHT));
    m_transform.apply();
}

// Touches ----------------------------------------------------------------------

void VUV::handleTouch(const Touch& touch)
{
    if (!m_host)
        return;
    if (touch.phase == PHASE_BEGAN)
        followDebugTaps(touch);
    if (m_state != VUV_STATE_BROWSE && m_state != VUV_STATE_SCROLL)
        return;
    switch (touch.phase) {
    case PHASE_BEGAN:
        if (touch.previousY >= kDragTop)
            m_coverFlow.m_dragging = true;
        break;
    case PHASE_MOVED:
        if (m_state != VUV_STATE_SCROLL)
            setState(VUV_STATE_SCROLL);
        selection() = m_coverFlow.drag(touch.x - touch.previousX, GetGameCount(), GetGameIndex());
        break;
    case PHASE_ENDED:
        touchEnded(touch);
        break;
    case PHASE_CANCELLED:
        m_coverFlow.m_dragOffset = 0;
        m_coverFlow.m_dragging = false;
        break;
    default:
        break;
    }
}

// A tap on a side cover brings it to the middle; one tap on the selected
// cover opens its game page.
void VUV::touchEnded(const Touch& touch)
{
    m_coverFlow.m_dragging = false;
    const bool tap = std::abs(int(touch.previousX - touch.x)) <= kTapDistance;
    if (m_state != VUV_STATE_BROWSE || !tap) {
        m_coverFlow.m_dragOffset = 0;
        return;
    }
    vuv::VUVGame* const* list = GetGameList();
    const int selected = GetGameIndex();
    const int hit = vuv::VUVCoverFlow::firstHit(GetGameCount(), selected, [&](int i) {
        return list[i] && list[i]->GetSplash() && list[i]->GetSplash()->pointInRect(touch.x, touch.y);
    });
    if (hit < 0) {
        m_coverFlow.m_dragOffset = 0;
    } else if (hit != selected) {
        selection() = hit;
        setState(VUV_STATE_SCROLL);
    } else if (touch.tapCount == 1) {
        if (vuv::WhatsNewViewController* page = previousCoverPage())
            page->openGameInformation();
    }
}

void VUV::followDebugTaps(const Touch& touch)
{
    const char zone = char('0' + zoneOf(touch.x, touch.y));
    if (m_debugTapCount < kDebugSequenceLength && zone == kDebugSequence[m_debugTapCount]) {
        ++m_debugTapCount;
    } else {
        m_debugTapCount = 0;
        return;
    }
    if (m_debugTapCount < kDebugSequenceLength)
        return;
    m_debugMode = !m_debugMode;
    showAlert("Cheat enabled", "Hold the buy button for 3 seconds before releasing to check links");
}
