/*
 * Makes a uniquely named temporary folder, reads and writes files below it by relative name, and
 * removes it on destruction. Entering it changes the working directory of the whole process.
 */
#include "support/ScratchFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

ScratchFolder::ScratchFolder(Mode mode)
{
    // mkdtemp replaces the X characters in place, so it needs this writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "skate-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_path = pattern + "/";
    if (mode == Entered)
        enter();
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overloads keep failures from throwing out of the destructor. The old
    // directory is restored first, so the process is not left in a removed one.
    std::error_code ignored;
    if (!m_previousDirectory.empty())
        std::filesystem::current_path(m_previousDirectory, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchFolder::enter()
{
    m_previousDirectory = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path target = file(name);
    std::filesystem::create_directories(target.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are handed over before
    // write returns.
    std::ofstream(target, std::ios::binary) << bytes;
}

std::string ScratchFolder::read(const std::string& name) const
{
    return ReadFileBytes(file(name));
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testsupport
