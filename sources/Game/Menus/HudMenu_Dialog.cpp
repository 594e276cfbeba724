// The NPC dialog and the challenge button of the HUD. The dialog's text is
// paged on the real layout of the movie's field "txt_dialog": pages are
// computed forward as the player reads on, word by word, and their ends kept
// so that going back replays them.

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Skate/ISkater.h"
#include "Text/StringMgr.h"
#include "Utils/BoundedFormat.h"
#include "swfplayer/character.h"

#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr const char* kDialogField = "txt_dialog";
// Japanese words are separated by this byte instead of a space.
constexpr char kJapaneseSeparator = 0x11;

// Portraits by index; any other index is the radio.
constexpr const char* kPortraits[] = { "tovo", "kela", "tovo", "kela",  "tovo", "kela",
                                       "tovo", "kela", "pask", "dalve", "radio" };
constexpr const char* kRadio = "radio";

double Member(swfplayer::character* ch, const char* name)
{
    swfplayer::as_value value;
    return ch->get_member(name, &value) ? value.to_number() : 0.0;
}

} // namespace

const char* HudMenu::Text(int id)
{
    const StringMgr* strings = StringMgr::Get();
    return strings ? strings->GetString(id) : "";
}

std::string HudMenu::FormatText(const char* format, char conversion, const char* value)
{
    const char* source = format ? format : "";
    std::string out(std::strlen(source) + std::strlen(value) + 1, '\0');
    if (!BoundedFormat::FormatSingle(&out[0], out.size(), source, conversion, value) && std::strchr(source, '%'))
        Logs::errorf("HUD text \"%s\" is not one %%%c conversion; shown as it stands", source, conversion);
    out.resize(std::strlen(out.c_str()));
    return out;
}

void HudMenu::ShowChallengeHud()
{
    CallFlashFunction("display_dialog_hud");
    m_timerValue = -1;
    SetResetDPad(true);
    ShowControls(false);
    CallFlashFunction("init_moveList");
}

void HudMenu::HideChallengeHud()
{
    CallFlashFunction("hide_dialog_hud");
    ShowControls(true);
    if (SkaterFlag(ISkater::HUD_TUTORIAL))
        return;
    const ISkater* skater = Skater();
    if (StringMgr* strings = StringMgr::Get())
        SetFlashVariable("hiScore", strings->Format(skater ? skater->GetBestCombo() : 0));
    CallFlashFunction("push_hiScore");
    ResetChallengeText();
}

void HudMenu::ResetChallengeText()
{
    m_pageIndex = 0;
    m_pageEnd.clear();
    m_lastPage = false;
}

void HudMenu::SetDialogImage(int index)
{
    const bool known = index >= 0 && index < static_cast<int>(std::size(kPortraits));
    SetFlashVariable("narrator", known ? kPortraits[index] : kRadio);
}

int HudMenu::ShowChallengeText(int textId, int character, bool next, bool previous)
{
    return ShowChallengeText(Text(textId), character, next, previous);
}

// A page whose end is stored overflowed, so it is never the last; the page
// on screen is computed again when its end is not stored (the last page, or
// a page not reached yet).
int HudMenu::ShowChallengeText(const char* text, int, bool next, bool previous)
{
    if (next && !m_lastPage)
        ++m_pageIndex;
    else if (previous && m_pageIndex > 0)
        --m_pageIndex;
    const char* body = text ? text : "";
    const size_t length = std::strlen(body);
    const size_t start = m_pageIndex > 0 ? PageEnd(m_pageIndex - 1) : 0;
    const size_t end = PageEnd(m_pageIndex);
    std::string page;
    if (start > length || end > length) {
        Logs::errorf("HUD dialog: the text changed under its pages; paging starts again");
        ResetChallengeText();
        page = FillPage(body, 0);
    } else if (end != 0) {
        page.assign(body + start, end - start).append("...");
        m_lastPage = false;
    } else {
        page = FillPage(body, start);
    }
    SetFlashVariable("dialog_txt", page.c_str());
    CallFlashFunction("display_dialog");
    return (m_lastPage ? 0 : 2) | (m_pageIndex > 0 ? 1 : 0);
}

size_t HudMenu::PageEnd(int page) const
{
    return page >= 0 && static_cast<size_t>(page) < m_pageEnd.size() ? m_pageEnd[page] : 0;
}

// A word runs to and includes the next separator; the rest of the text is
// the last word. A first word higher than the field stays alone on its
// page, so that paging always advances.
std::string HudMenu::FillPage(const char* text, size_t start)
{
    swfplayer::character* field = m_menu ? m_menu->m_movie->Find(kDialogField) : nullptr;
    if (!field)
        Logs::errorf("HUD dialog: the movie has no \"%s\"; the text is one page", kDialogField);
    const bool japanese = Application::GetInstance().m_language == LANGUAGE_JP;
    const char separator = japanese ? kJapaneseSeparator : ' ';
    std::string page;
    for (const char* word = text + start; *word;) {
        const char* found = std::strchr(word, separator);
        const char* wordEnd = found ? found + 1 : word + std::strlen(word);
        std::string longer = page;
        longer.append(word, wordEnd);
        if (!page.empty() && DialogOverflows(field, longer)) {
            if (m_pageEnd.size() <= static_cast<size_t>(m_pageIndex))
                m_pageEnd.resize(m_pageIndex + 1, 0);
            m_pageEnd[m_pageIndex] = start + page.size();
            m_lastPage = false;
            return page.append("...");
        }
        page.swap(longer);
        word = wordEnd;
    }
    m_lastPage = true;
    return page;
}

bool HudMenu::DialogOverflows(swfplayer::character* field, const std::string& page)
{
    if (!field)
        return false;
    m_menu->m_movie->SetText(field, page.c_str(), false);
    return Member(field, "textHeight") > Member(field, "_height");
}

void HudMenu::ShowChallengeBtn(int textId, int resultTextId, int value)
{
    SetFlashVariable("cat_challenge", Text(textId));
    SetFlashVariable("desc_challenge", Text(textId + 1));
    if (resultTextId != -1) {
        const std::string number = std::to_string(value);
        SetFlashVariable("prev_result", FormatText(Text(resultTextId), 'd', number.c_str()).c_str());
    }
    CallFlashFunction("show_introChallenge");
    CallFlashFunction("display_btn_challenge");
}

void HudMenu::HideChallengeBtn()
{
    CallFlashFunction("hide_introChallenge");
    CallFlashFunction("hide_btn_challenge");
}
