#include "support/TestResourceRegistry.h"

#include "Game/ResManager/FileManager.h"
#include "support/AutomatAssembler.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

TestResourceRegistry::TestResourceRegistry()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "skate-registry-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_folder = pattern;
}

TestResourceRegistry::~TestResourceRegistry()
{
    FileManager::Destroy();
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

int TestResourceRegistry::Add(const char* constantName, const char* fileName, const std::vector<engine::u8>& bytes)
{
    const std::string path = m_folder + "/" + fileName;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    m_resources.push_back(Resource{constantName, path, static_cast<int>(bytes.size())});
    return static_cast<int>(m_resources.size()) - 1;
}

bool TestResourceRegistry::Install()
{
    ByteWriter out;
    out.Int(static_cast<engine::s32>(m_resources.size()));
    for (const Resource& resource : m_resources) {
        // Registry strings carry no terminator.
        out.Int(static_cast<engine::s32>(resource.m_constantName.size()));
        out.Bytes(std::vector<engine::u8>(resource.m_constantName.begin(), resource.m_constantName.end()));
        out.Int(static_cast<engine::s32>(resource.m_path.size()));
        out.Bytes(std::vector<engine::u8>(resource.m_path.begin(), resource.m_path.end()));
        out.Int(0).Int(resource.m_size).Int(0);
    }
    return FileManager::InitFromMemory(out.Data().data(), out.Size());
}
