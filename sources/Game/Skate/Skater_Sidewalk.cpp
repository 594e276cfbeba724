// The sidewalk ollies: rolling from the street (tag 18) onto a sidewalk
// (tag 19) ahead plays the up ollie, rolling back plays the down ollie, with
// the A button choosing the fast clip; a powerslide cut short resumes when
// the ollie has played.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Skate/SurfaceTags.h"

#include <cstring>

namespace {

constexpr int kStreetTag = 18;
constexpr int kSidewalkTag = 19;

// The first street or sidewalk tag of the object, or -1.
int SidewalkTag(const SurfaceTags& tags)
{
    for (int i = 0; i < tags.Count(); ++i) {
        if (tags.At(i) == kStreetTag || tags.At(i) == kSidewalkTag)
            return tags.At(i);
    }
    return -1;
}

const char* OllieClip(bool up, bool fast)
{
    if (up)
        return fast ? "sidewalk_ollie_speed_02" : "sidewalk_ollie_idle_ground";
    return fast ? "sidewalk_down_ollie_speed_02" : "sidewalk_down_ollie_idle_ground";
}

} // namespace

int Skater::checkToPlayGoTOSidewalkAnim()
{
    const char* current = GetCurrentAnimName();
    if ((m_targetSpeed == 0.0f && m_velocity.isZero()) || std::strstr(current, "start_"))
        return 0;
    const int ahead = SidewalkTag(SurfaceTags(m_rayObject[8]));
    const int last = m_sidewalkAnim.tag;
    m_sidewalkAnim.tag = ahead;
    if (ahead >= 0 && last >= 0 && ahead != last) {
        if (std::strstr(current, "powerslide_switch"))
            CopyName(m_sidewalkAnim.name, current);
        const CControlManager* pad = Application::GetInstance().m_controlManager;
        SetAnim(OllieClip(ahead == kSidewalkTag, pad && pad->IsHoldingA()), false, 100.0f, 0.8f, 0.8f);
        PlayCurAnimFromStart();
        m_sidewalkAnim.state = 0;
        PlaySound("mem_impact_jump2_wood_wav");
        return 0;
    }
    if (m_sidewalkAnim.state == 0 && GetAnimCurrentTime() > 0.99f * GetAnimTotalTime()) {
        if (m_sidewalkAnim.name[0]) {
            SetAnim(m_sidewalkAnim.name, false, 200.0f, 1.0f, 1.0f);
            PlayCurAnimFromStart();
        }
        ResetSidewalkAnim();
    }
    return 0;
}
