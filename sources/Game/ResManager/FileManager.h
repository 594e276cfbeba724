#pragma once
// The resource registry: every data file of the game has an id, its position
// in "zzzz_mapping.bin". Answers name to id (ignoring case; -1 for a name the
// registry lacks), id to names and path, and loads whole files shared by
// reference count.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FileManager
{
public:
    static constexpr const char* REGISTRY_FILE = "zzzz_mapping.bin";

    struct ResEntry
    {
        const char* m_fileName = nullptr; // the last component of m_path, inside it
        std::string m_cstName; // "-" written as "_"
        std::string m_path; // relative to the data folder
        int32_t m_reserved = 0;
        int32_t m_size = 0; // bytes a load reads
        int32_t m_numExtra = 0;
        std::vector<int32_t> m_extra;
    };

    struct ResTable
    {
        int32_t m_count = 0;
        std::vector<ResEntry> m_entries;
    };

    struct LoadRecord
    {
        int32_t m_refCount = 0;
        std::unique_ptr<uint8_t[]> m_bytes;
    };

    static FileManager* s_mgr;

    // Reads the registry file (relative to the working directory). A missing,
    // truncated or corrupt file is logged and leaves the entries read before
    // the fault (none for a missing file); the result says whether all was read.
    static bool Init(const char* registryFile = REGISTRY_FILE);
    // The same over the bytes of a registry file; `fileName` names it in the
    // error a damaged one logs.
    static bool InitFromMemory(const void* bytes, int size, const char* fileName = REGISTRY_FILE);
    // Frees the registry with every load still held, and empties the indexes
    // so that a later Init starts afresh.
    static void Destroy();

    static int _GetCount();
    static int _GetId(const char* name);
    // Names of a valid id; an empty text (logged) for any other.
    static const char* _GetName(int id);
    static const char* _GetCstName(int id);
    static const char* _GetDvdName(int id);
    // The whole file, shared until the matching _Unload; m_size bytes, zero
    // after the end of a shorter file. Null (logged) for an invalid id or a
    // file that cannot be opened.
    static uint8_t* _Load(int id, int* size = nullptr, bool unused = false);
    static void _Unload(int id);
    // Ids of the resources directly inside folder, in id order; stores at most
    // max of them when ids is given, and returns the count of all.
    static int _GetResIdsFromDvdFolder(const char* folder, int* ids, int max);

private:
    struct NameLess
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using NameIndex = std::map<std::string, int, NameLess>;

    // Replaces the registry with an empty one.
    static FileManager& reset();
    bool parse(const void* bytes, int size, const char* fileName);
    void addToIndexes(int id);
    const ResEntry* entry(int id) const;
    static const ResEntry* validEntry(int id);

    ResTable m_table;
    std::vector<LoadRecord> m_loaded;

    static NameIndex s_str2id;
    static NameIndex s_cstr2id;
};
