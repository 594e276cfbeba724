/*
 * Creates a uniquely named folder and enters it, then leaves and deletes it on destruction. The
 * working directory belongs to the whole process, so nested objects must be destroyed in reverse
 * order.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

TempFolder::TempFolder()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "skate-test-XXXXXX").string();
    // mkdtemp fills in the X's within pattern itself; if it fails, the empty path makes
    // current_path below throw.
    m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    m_previousDirectory = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error code keeps a failure from throwing out of the destructor.
    std::filesystem::current_path(m_previousDirectory, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path file = std::filesystem::path(m_path) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string TempFolder::read(const std::string& name) const
{
    std::ifstream in(std::filesystem::path(m_path) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testsupport
