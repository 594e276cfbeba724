/*
 * Owns the parsed automats by resource id and hands out plain pointers to them, and numbers the
 * script-function names by their position in a list. Names are only ever appended, so an index
 * stays valid for the manager's lifetime.
 */
#include "Game/automat/AutomatMgr.h"

#include "Core/Logs.h"
#include "IO/DataStream/BufferStream.h"
#include "IO/DataStream/DataStream.h"

#include <strings.h>

AutomatMgr::AutomatMgr()
{
    m_functionNames.reserve(kMaxFunctions);
}

AutomatData* AutomatMgr::Find(engine::s32 id)
{
    const auto found = m_automats.find(id);
    return found == m_automats.end() ? nullptr : found->second.get();
}

AutomatData* AutomatMgr::Add(engine::s32 id, const void* bytes, int size, const char* fileName)
{
    // Read only: the stream never writes to the caller's bytes.
    BufferStream buffer(Stream::MODE_READ, size, const_cast<void*>(bytes));
    DataStream in(buffer, DataStream::LITTLE);
    auto automat = std::make_unique<AutomatData>(id, fileName);
    if (!automat->Load(in))
        return nullptr;
    AutomatData* added = automat.get();
    // Reached only after a full parse, so malformed bytes leave an earlier automat of this id in
    // place. On success that earlier one is destroyed, and pointers to it or its states dangle.
    m_automats[id] = std::move(automat);
    return added;
}

int AutomatMgr::FindFunction(const char* name) const
{
    for (size_t i = 0; i < m_functionNames.size(); ++i) {
        if (strcasecmp(m_functionNames[i], name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int AutomatMgr::RegisterFunction(const char* name)
{
    const int found = FindFunction(name);
    if (found >= 0)
        return found;
    if (NumFunctions() >= kMaxFunctions) {
        Logs::errorf("automat: no room to register script function %.64s", name);
        return -1;
    }
    // Only the pointer is stored, so the caller's text must outlive the manager.
    m_functionNames.push_back(name);
    return NumFunctions() - 1;
}
