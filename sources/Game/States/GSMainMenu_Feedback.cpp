// The shown carousel's frame and what the movie hears of it: whether the
// carousel rests (the movie locks its carousel menu while it turns), which
// arrow a finger's turn lights, the slide sound of a finger's turn, and the
// item the carousel came to rest on. The movie hears only changes.

#include "Game/States/GSMainMenu.h"

#include "Data/Settings/SkaterConfiguration.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"

namespace {

} // namespace

void GSMainMenu::UpdateCarouselFeedback()
{
    const int k = m_current3DMenu;
    if (k == 0) {
        SetFlashVariableInt("is_idle", 1);
        return;
    }
    SubSpinMenuFramework* shown = k >= 1 && k <= CAROUSEL_COUNT ? m_spinMenus[k - 1] : nullptr;
    if (!shown || !shown->m_spinMenu)
        return;
    shown->Update();
    const SpinMenu& spin = *shown->m_spinMenu;
    SendIdleChanges(spin.m_state == SpinMenu::STATE_IDLE);
    if (m_spinIdle)
        SendArrowHighlights(spin.m_state);
    // Turns the "rotate" command asks for play their own sound.
    if (spin.m_steppedByInput)
        PlaySound(kSlideSound);
    if (shown->m_changed)
        SendNewItem(k - 1);
}

void GSMainMenu::SendIdleChanges(bool idle)
{
    if (idle)
        m_spinIdle = true;
    if (idle == m_carouselUnlocked)
        return;
    SetFlashVariableInt("is_idle", idle ? 1 : 0);
    CallFlashFunction(idle ? "UnlockCarousselMenu" : "LockCarousselMenu");
    m_carouselUnlocked = idle;
}

// "ScrollLeft" and "ScrollRight" toggle their highlight.
void GSMainMenu::SendArrowHighlights(int state)
{
    const bool clockwise =
        state == SpinMenu::STATE_CW || state == SpinMenu::STATE_CCW_BACK || state == SpinMenu::STATE_CW_AGAIN;
    const bool counterClockwise =
        state == SpinMenu::STATE_CCW || state == SpinMenu::STATE_CW_BACK || state == SpinMenu::STATE_CCW_AGAIN;
    if (clockwise != m_scrollLeftOn) {
        CallFlashFunction("ScrollLeft");
        m_scrollLeftOn = clockwise;
    }
    if (counterClockwise != m_scrollRightOn) {
        CallFlashFunction("ScrollRight");
        m_scrollRightOn = counterClockwise;
    }
}

void GSMainMenu::SendNewItem(int carousel)
{
    if (carousel == CAROUSEL_CHARACTERS) {
        SetFlashVariableInt("array_index", static_cast<int>(CurrentItem(CAROUSEL_CHARACTERS)));
        CallFlashFunction("LoadCharacter");
        return;
    }
    // The deck carousel shows its middle slots again.
    if (carousel == CAROUSEL_DECKS)
        m_spinMenus[CAROUSEL_DECKS]->ShowMiddleSlots();
    SendPartItem(carousel);
}
