/*
 * Answers a request for a picture from one of two places: a scripted answer, which wins whenever
 * one is set, or the next file of the folder. The folder is listed anew for each presentation,
 * while m_next carries the position from one to the next. A file that cannot be used ends the pick
 * like a cancel, so the caller hears one answer whenever a library is available.
 */
#include "platform/photos/PhotoPicker.h"

#include "os/DiskEntry.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

bool HasPictureExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == "png" || extension == "jpg" || extension == "jpeg";
}

} // namespace

PhotoPicker& PhotoPicker::shared()
{
    static PhotoPicker s_picker;
    return s_picker;
}

void PhotoPicker::setFolder(std::string folder)
{
    m_folder = std::move(folder);
    // A position in the old folder means nothing in the new one, so the pick starts again at its
    // first name.
    m_next = 0;
}

void PhotoPicker::scriptPicture(std::vector<uint8_t> bytes)
{
    m_script = Script::Picture;
    m_picture = std::move(bytes);
}

void PhotoPicker::scriptCancel()
{
    m_script = Script::Cancel;
    m_picture.clear();
}

void PhotoPicker::reset()
{
    *this = PhotoPicker();
}

bool PhotoPicker::isAvailable() const
{
    return m_script != Script::None || !m_folder.empty();
}

std::vector<std::string> PhotoPicker::folderPictures() const
{
    std::vector<std::string> names;
    engine::os::visitFolder(m_folder.c_str(), [&](const char* name) {
        if (HasPictureExtension(name))
            names.emplace_back(name);
        return true;
    });
    // m_next counts positions in this list, so the order must not depend on how the folder is
    // visited. The comparison is by character code: "B.png" comes before "a.png".
    std::sort(names.begin(), names.end());
    return names;
}

bool PhotoPicker::readPicture(const std::string& path, std::vector<uint8_t>& bytes) const
{
    engine::s64 size = 0;
    // The size is checked before anything is read, which keeps an oversized file out of memory.
    if (engine::os::getDiskEntry(path.c_str()) != engine::os::EDE_FILE ||
        !engine::os::getFileSize(path.c_str(), size) || size > MAX_PICTURE_BYTES) {
        Log::write(LogLevel::Warning, "photo library: \"%s\" is no picture file of at most %lld bytes\n", path.c_str(),
                   static_cast<long long>(MAX_PICTURE_BYTES));
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A file that did not open has its fail bit set, so neither test holds and the read counts as
    // failed.
    return in.good() || in.eof();
}

bool PhotoPicker::present(const Finished& finished)
{
    if (!isAvailable())
        return false;
    ++m_presentations;
    if (m_script == Script::Picture) {
        finished(&m_picture);
        return true;
    }
    if (m_script == Script::Cancel) {
        finished(nullptr);
        return true;
    }
    const std::vector<std::string> names = folderPictures();
    std::vector<uint8_t> bytes;
    // The empty test must come first, as the remainder would otherwise divide by zero. The counter
    // moves on even when the read fails, so one bad file does not block the next pick. With three
    // pictures the fourth pick has m_next at 3, and 3 % 3 is the first again.
    if (names.empty() || !readPicture(m_folder + "/" + names[m_next++ % names.size()], bytes)) {
        finished(nullptr);
        return true;
    }
    // The bytes die with this call, so the callback must copy what it wants to keep.
    finished(&bytes);
    return true;
}

} // namespace platform
