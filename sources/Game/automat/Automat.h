#pragma once
// One running instance of a loaded automat, and the static entry points of the
// process-wide automat manager.

#include "EngineTypes.h"

class AutomatData;
class AutomatMgr;
class AutomatState;

class Automat
{
public:
    // Makes this automat run the automat of resource `id` from its "entry"
    // state, loading and caching it on first use. False, logged, when the
    // resource is unknown or malformed; the automat is then empty.
    bool Load(engine::s32 id);
    // Loads and caches the automat of resource `id` unless it is cached, so
    // that a later Load parses nothing. False, logged, when the resource is
    // unknown or malformed.
    static bool Preload(engine::s32 id);

    // Parses an automat file held in memory and caches it under `id` (what a
    // registry load does after reading the bytes); `fileName` names the file
    // in the error a malformed one logs.
    static AutomatData* AddData(engine::s32 id, const void* bytes, int size, const char* fileName);

    static int RegisterFunction(const char* name);
    static int FindFunction(const char* name);
    static void FreeAllAutomats();
    static void DestroyMgr();

    AutomatState* m_nextState = nullptr;
    AutomatState* m_currentState = nullptr;
    AutomatData* m_data = nullptr;

private:
    static AutomatMgr& Mgr();
    // The cached automat, loaded on first use.
    static AutomatData* Cached(engine::s32 id);
    static AutomatData* LoadFromRegistry(engine::s32 id);

    static AutomatMgr* s_mgr;
};
