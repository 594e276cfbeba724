/*
 * Ties a movie's lifetime to its root clip and optional context, and writes variables through that
 * clip.
 */
#include "Game/Menus/VLRenderFX.h"

#include "swfplayer/as_value.h"

bool VLRenderFX::s_logCalls = false;

VLRenderFX::~VLRenderFX()
{
    VLRenderFX::Unload();
}

void VLRenderFX::Unload()
{
    // The movie goes before the context it was loaded on. Both pointers are cleared, so a second
    // call from the destructor destroys no context twice and later member writes do nothing.
    RenderFX::Unload();
    root_clip = nullptr;
    DestroyContext(own_context);
    own_context = nullptr;
}

void VLRenderFX::FindRoot()
{
    root_clip = Find("_root");
    if (s_logCalls)
        SetMember("calls", swfplayer::as_value(""));
}

void VLRenderFX::SetMember(const char* name, int value)
{
    SetMember(name, swfplayer::as_value(value));
}

void VLRenderFX::SetMember(const char* name, const swfplayer::as_value& value)
{
    if (root_clip && name)
        root_clip->set_member(name, value);
}

void VLRenderFX::SetMemberText(const char* name, const char* text)
{
    if (root_clip && name && !root_clip->set_member_text(name, text))
        root_clip->set_member(name, swfplayer::as_value(text));
}
