/*
 * Shows a text field over the overlay, paints it by hand each frame and passes the player's choice
 * to an OrvixViewController, which is given the caller's buffer. Both public constructors build
 * the controller and delegate to the private one, which starts it and makes the two buttons. A
 * touch goes to the button menu, whose click comes back through OnMenuItemClicked to commit or
 * cancel and then pop the screen. Paint draws the background first, then the buttons, then the
 * control's box and text, read afresh from the controller.
 */
#include "NEW_STYLE_Game/OrvixState/OrvixStateEdit.h"

#include "NEW_STYLE_Game/OVQView.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/OrvixViewController.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphics.h"

#include <algorithm>
#include <cstring>

namespace orvix {

namespace {

constexpr int kBackgroundFrame = 0;
constexpr int kTitleFrame = 31;
constexpr int kTitleFont = 6;
constexpr int kButtonFont = 3;
constexpr int kFieldWidth = 280;
constexpr int kMessageWidth = 320;
constexpr int kMiddle = 240;
constexpr uint32_t kDimColour = 0x80000000;
constexpr int kControlFont = 3;
constexpr uint32_t kControlColour = 0xFF181C24;
constexpr int kControlMargin = 6;

// The touch area is 60 x 60 at y 85. The pressed look is the frame after the normal one, so back
// uses 8 and 9, and OK uses 10 and 11.
void AddButton(OrvixMenu& menu, TavrixObserver* observer, int id, int16_t x, int frame)
{
    menu.AddMenuItem(observer, id, nullptr, _TouchRect{ x, 85, 60, 60 });
    OrvixMenuItem* item = menu.GetItemById(id);
    item->SetPic(0, frame, 0, -160);
    item->SetSelPic(0, frame + 1, 0, -160);
    item->SetFont(kButtonFont, -1);
}

} // namespace

OrvixStateEdit::OrvixStateEdit(OrvixStateHandler* handler, char* text, OrvixState* underlying)
    : OrvixStateEdit(
          handler, "Message", underlying,
          std::make_unique<OrvixViewController>(handler, text, kMessageLength, true, false, kMessageWidth, kMiddle))
{
}

OrvixStateEdit::OrvixStateEdit(OrvixStateHandler* handler, const char* title, char* text, bool isPassword,
                               unsigned maxLength, bool isView)
    : OrvixStateEdit(handler, title, nullptr,
                     std::make_unique<OrvixViewController>(handler, text, int(maxLength), isView, isPassword,
                                                           kFieldWidth, kMiddle))
{
}

OrvixStateEdit::OrvixStateEdit(OrvixStateHandler* handler, const char* title, OrvixState* underlying,
                               std::unique_ptr<OrvixViewController> controller)
    : OrvixState(handler, false), m_controller(std::move(controller)), m_title(title),
      m_editMenu(std::make_unique<OrvixMenu>(0, 0)), m_landscapeRight(ovq_isLandscapeRight), m_underlying(underlying)
{
    m_controller->myInit();
    AddButton(*m_editMenu, this, ITEM_BACK, 15, 8);
    AddButton(*m_editMenu, this, ITEM_GO, 410, 10);
}

OrvixStateEdit::~OrvixStateEdit()
{
    // endInput runs while the controller is still alive; the unique_ptr frees it only after this
    // body.
    m_editMenu.reset();
    m_controller->endInput();
}

void OrvixStateEdit::OnMenuItemClicked(int id)
{
    // The controller must commit or cancel before the pop, since the screen beneath reads its
    // buffer once it is on top again. Another id returns early and leaves this screen up.
    if (id == ITEM_GO)
        m_controller->clickOK();
    else if (id == ITEM_BACK)
        m_controller->clickBack();
    else
        return;
    m_handler->PopOrvixState(true);
}

bool OrvixStateEdit::HandleEvent(const _event& event)
{
    return m_editMenu->HandleEvent(event);
}

const OrvixMenu* OrvixStateEdit::GetShownPageMenu() const
{
    return m_editMenu.get();
}

void OrvixStateEdit::Paint()
{
    COrvixGraphics* g = m_handler->GetGraphics();
    COrvixASprite* sprite = m_handler->GetASprite(0);
    if (m_underlying) {
        m_underlying->Paint();
        // The background frame is drawn in this colour as a veil over the screen beneath. The flag
        // goes off again so that the buttons painted next keep their own colours.
        g->m_bUseColor = true;
        g->m_color = kDimColour;
        sprite->PaintFrame(g, kBackgroundFrame, 0, 0, 0);
        g->m_bUseColor = false;
    } else {
        sprite->PaintFrame(g, kBackgroundFrame, 0, 0, 0);
        g->BeginScale(0.6f, 0.6f, 480, 0);
        sprite->PaintFrame(g, kTitleFrame, 50, -10, 0);
        g->EndScale();
        COrvixFont* font = m_handler->GetFont(kTitleFont);
        if (font && m_title)
            font->DrawString(g, m_title, 95, 60, 20);
    }
    m_editMenu->Repaint(m_handler);
    PaintControl();
}

void OrvixStateEdit::PaintControl()
{
    const platform::TextInput* input = m_controller->control();
    COrvixFont* font = m_handler->GetFont(kControlFont);
    if (!input || !font)
        return;
    COrvixGraphics* g = m_handler->GetGraphics();
    const _TouchRect box = m_controller->overlayRect();
    g->m_color = kControlColour;
    g->FillRect(box.x, box.y, box.width, box.height);
    const char* text = input->text().c_str();
    if (m_controller->isPassword()) {
        // One star stands for each byte, not each character, so a letter of two bytes shows two.
        // The length is cut to MAX_LENGTH, which leaves room in m_mask for the zero.
        const size_t length = std::min(input->text().size(), sizeof m_mask - 1);
        std::memset(m_mask, '*', length);
        m_mask[length] = '\0';
        text = m_mask;
    }
    // The margin comes off both sides: a box 280 wide leaves 268 for the text.
    const int width = box.width - 2 * kControlMargin;
    if (m_controller->textView()) {
        font->InitPage(text, width);
        font->DrawPage(g, text, box.x + kControlMargin, box.y + kControlMargin,
                       COrvixGraphics::LEFT | COrvixGraphics::TOP, -1);
    } else {
        font->DrawString(g, text, box.x + kControlMargin, box.y + box.height / 2,
                         COrvixGraphics::LEFT | COrvixGraphics::VCENTER, width);
    }
}

void OrvixStateEdit::UpdateAnimation()
{
    // The side is stored as it changes, so the controller is told once per turn and not on every
    // frame.
    if (ovq_isLandscapeRight != m_landscapeRight) {
        m_landscapeRight = ovq_isLandscapeRight;
        m_controller->onRotateDevice();
    }
    m_editMenu->Update();
    OrvixState::UpdateAnimation();
}

} // namespace orvix
