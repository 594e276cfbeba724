/*
 * Binds a running automat to shared, cached data and forwards the static calls to one manager
 * created on first use. Load goes through the cache, and a miss reads the resource, parses it and
 * stores the result. The automat only points into that data and does not own it.
 */
#include "Game/automat/Automat.h"

#include "Core/Logs.h"
#include "Game/ResManager/FileManager.h"
#include "Game/automat/AutomatData.h"
#include "Game/automat/AutomatMgr.h"

AutomatMgr* Automat::s_mgr = nullptr;

AutomatMgr& Automat::Mgr()
{
    if (!s_mgr)
        s_mgr = new AutomatMgr();
    return *s_mgr;
}

bool Automat::Load(engine::s32 id)
{
    // Cleared before the lookup, so a failed load leaves no pointer into the previous automat.
    m_nextState = nullptr;
    m_currentState = nullptr;
    m_data = Cached(id);
    if (!m_data)
        return false;
    // Stays null when no state is called "entry"; Load still returns true.
    m_nextState = m_data->FindState("entry");
    return true;
}

bool Automat::Preload(engine::s32 id)
{
    return Cached(id) != nullptr;
}

AutomatData* Automat::Cached(engine::s32 id)
{
    AutomatData* data = Mgr().Find(id);
    return data ? data : LoadFromRegistry(id);
}

AutomatData* Automat::LoadFromRegistry(engine::s32 id)
{
    int size = 0;
    const engine::u8* bytes = FileManager::_Load(id, &size, false);
    if (!bytes) {
        Logs::errorf("automat: no resource %d", id);
        return nullptr;
    }
    AutomatData* automat = Mgr().Add(id, bytes, size, FileManager::_GetDvdName(id));
    // Parsing copied the names and code into the automat's own vectors, so the bytes are released
    // whether or not it succeeded.
    FileManager::_Unload(id);
    return automat;
}

AutomatData* Automat::AddData(engine::s32 id, const void* bytes, int size, const char* fileName)
{
    return Mgr().Add(id, bytes, size, fileName);
}

int Automat::RegisterFunction(const char* name)
{
    return Mgr().RegisterFunction(name);
}

int Automat::FindFunction(const char* name)
{
    return Mgr().FindFunction(name);
}

void Automat::FreeAllAutomats()
{
    // Drops the automats but keeps the registered function names; automats still pointing at the
    // freed data must be loaded again.
    if (s_mgr)
        s_mgr->Clear();
}

void Automat::DestroyMgr()
{
    delete s_mgr;
    s_mgr = nullptr;
}
