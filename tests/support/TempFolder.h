#pragma once

#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder, made the working
// directory while the object lives; removed with everything in it, and the
// previous working directory restored, at destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's absolute path, without a trailing '/'.
    const std::string& path() const { return m_path; }

    // Writes bytes to the relative name, making parent folders as needed.
    void write(const std::string& name, const std::string& bytes) const;
    // The contents of the relative name, empty when missing.
    std::string read(const std::string& name) const;

private:
    std::string m_path;
    std::string m_previousDirectory;
};

} // namespace testsupport
