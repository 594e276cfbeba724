/*
 * Loads a menu movie, advances it with the frame time, feeds it touches as cursors and draws it.
 * In Update, lifted touches are released before current ones are assigned, and the flags of
 * cursors released in this frame pass from the first step to the second. The movie is then
 * advanced, and after that it receives the cursors.
 */
#include "Game/Menus/SwfMenu.h"

#include "Core/Application.h"
#include "Game/Menus/VLRenderFX.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"

#include <algorithm>

namespace {

// The landscape touch space.
const engine::core::rect<float> kScreen(0.0f, 0.0f, 480.0f, 320.0f);
constexpr int kViewportWidth = 320;
constexpr int kViewportHeight = 480;

} // namespace

SwfMenu::SwfMenu(const char* path, RenderFX::EventListener* listener, RenderFX::InitializationParameters* params)
{
    m_movie = new VLRenderFX();
    if (params)
        m_movie->own_context = RenderFX::CreateContext(*params);
    m_movie->Load(path, m_movie->own_context);
    m_movie->Update(0, false);
    // Touches map through the viewport, so it holds before the first draw.
    m_movie->SetViewport(0, 0, kViewportWidth, kViewportHeight);
    m_movie->FindRoot();
    m_movie->SetEventListener(listener);
}

SwfMenu::~SwfMenu()
{
    m_movie->Unload();
    delete m_movie;
}

void SwfMenu::Update()
{
    if (!m_enabled)
        return;
    // Converted to milliseconds here and cut to a whole number below: 0.0167 becomes 16.7 and
    // reaches the movie as 16, while 0.2 is held at 50.
    const float dt = std::clamp(Application::getDT(false) * 1000.0f, MIN_STEP_MS, MAX_STEP_MS);
    if (const TouchScreenBase* screen = Application::GetInstance().m_touchScreen) {
        bool releasing[CURSORS] = {};
        ReleaseEndedTouches(*screen, releasing);
        AssignTouches(*screen, releasing);
    }
    m_movie->Update(static_cast<int>(dt), false);
    // m_cursorCount is public, and the clamp keeps a value such as 5 from indexing past the three
    // cursors.
    const int fed = std::clamp(m_cursorCount, 0, CURSORS);
    for (int k = 0; k < fed; ++k)
        m_movie->UpdateCursor(m_cursor[k], k);
}

void SwfMenu::Render()
{
    if (!m_enabled)
        return;
    m_movie->SetViewport(0, 0, kViewportWidth, kViewportHeight);
    m_movie->Render();
}

// A lift takes two frames: in the first the cursor keeps its place with state 0, and in the next
// it moves to -1, -1 before a new touch may take it.
void SwfMenu::ReleaseEndedTouches(const TouchScreenBase& screen, bool (&releasing)[CURSORS])
{
    for (int k = 0; k < CURSORS; ++k) {
        if (m_touchId[k] < 0) {
            m_cursor[k].x = -1.0f;
            m_cursor[k].y = -1.0f;
        } else if (!screen.getTouchPoint(m_touchId[k])) {
            // The release happens where the finger left.
            m_cursor[k].state = 0;
            m_touchId[k] = -1;
            releasing[k] = true;
        }
    }
}

void SwfMenu::AssignTouches(const TouchScreenBase& screen, const bool (&releasing)[CURSORS])
{
    const int count = screen.GetNumTouchIDInRegion(kScreen);
    int ids[TouchScreenBase::MAX_TOUCHES];
    screen.GetAllTouchIDInRegion(kScreen, ids);
    m_newTouch = count > m_touchCount;
    m_touchCount = count;
    for (int i = 0; i < std::min(count, TouchScreenBase::MAX_TOUCHES); ++i) {
        const int k = ChooseCursor(ids[i], releasing);
        const Point2D<short>* point = screen.getTouchPoint(ids[i]);
        if (k < 0 || !point)
            continue;
        m_touchId[k] = ids[i];
        m_cursor[k].x = static_cast<float>(point->x);
        m_cursor[k].y = static_cast<float>(point->y);
        m_cursor[k].state = 1;
    }
}

int SwfMenu::ChooseCursor(int slot, const bool (&releasing)[CURSORS]) const
{
    const int* held = std::find(m_touchId, m_touchId + CURSORS, slot);
    if (held != m_touchId + CURSORS)
        return static_cast<int>(held - m_touchId);
    // A cursor released in this frame is not free yet; a new touch would set its state back to 1
    // before the movie saw the 0.
    const auto isFree = [&](int k) { return m_touchId[k] < 0 && !releasing[k]; };
    if (slot < CURSORS && isFree(slot))
        return slot;
    for (int k = 0; k < CURSORS; ++k) {
        if (isFree(k))
            return k;
    }
    return -1;
}
