/*
 * Writes each resource's file to the scratch folder and records its name, path and size, then
 * hands the serialised registry to FileManager. Install takes the registry as it stands, so add
 * resources first.
 */
#include "support/TestResourceRegistry.h"

#include "Game/ResManager/FileManager.h"
#include "packkit/ByteWriter.h"

TestResourceRegistry::~TestResourceRegistry()
{
    FileManager::Destroy();
}

int TestResourceRegistry::Add(const char* constantName, const char* fileName, const std::vector<uint8_t>& bytes)
{
    const std::string path = m_folder.file(fileName);
    packkit::ByteWriter::writeFile(path, bytes);
    return m_registry.add(constantName, path, static_cast<int32_t>(bytes.size()));
}

bool TestResourceRegistry::Install()
{
    const std::vector<uint8_t> bytes = m_registry.bytes();
    return FileManager::InitFromMemory(bytes.data(), static_cast<int>(bytes.size()));
}
