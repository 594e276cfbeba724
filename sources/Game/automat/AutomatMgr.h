#pragma once
// The process-wide automat manager: the cache of loaded automats by resource
// id and the registry of script-function names, whose positions are the
// global function indexes.

#include "Game/automat/AutomatData.h"
#include "EngineTypes.h"

#include <map>
#include <memory>
#include <vector>

class AutomatMgr
{
public:
    // Global indexes must fit a script object's function map.
    static constexpr int kMaxFunctions = 256;

    AutomatMgr();

    AutomatData* Find(engine::s32 id);
    // Parses `size` bytes and caches the result under `id`; null, with an
    // error naming `fileName`, when the bytes are not a well-formed automat.
    AutomatData* Add(engine::s32 id, const void* bytes, int size, const char* fileName);
    void Clear() { m_automats.clear(); }

    int RegisterFunction(const char* name);
    int FindFunction(const char* name) const;
    int NumFunctions() const { return static_cast<int>(m_functionNames.size()); }

private:
    std::map<engine::s32, std::unique_ptr<AutomatData>> m_automats;
    std::vector<const char*> m_functionNames;
};
