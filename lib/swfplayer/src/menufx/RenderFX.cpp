#include "menufx/RenderFX.h"

#include "Core/Logs.h"

bool RenderFX::s_initialized = false;
RenderFX::InitializationParameters RenderFX::s_params;

bool RenderFX::Initialize(const InitializationParameters& params)
{
    s_params = params;
    s_initialized = true;
    return true;
}

void RenderFX::Finalize()
{
    s_params = InitializationParameters();
    s_initialized = false;
}

void RenderFX::ForceTexturesToVRAM(bool, swfplayer::player_context*)
{
    // No movie holds bitmaps while none can be loaded.
}

bool RenderFX::Load(const char* file, swfplayer::player_context*)
{
    m_file = file ? file : "";
    m_timeMs = 0;
    Logs::errorf("cannot load the movie \"%s\": no movie loader", m_file.c_str());
    return false;
}

void RenderFX::Update(int ms, bool)
{
    if (ms > 0)
        m_timeMs += ms;
}

swfplayer::character* RenderFX::Find(const char*)
{
    return nullptr;
}
