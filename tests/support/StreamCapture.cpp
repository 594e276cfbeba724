/*
 * Redirects a descriptor into a temporary file with dup2, reads the file back on demand, and
 * restores the descriptor from a duplicate made beforehand.
 */
#include "support/StreamCapture.h"

#include <iostream>
#include <unistd.h>

namespace testsupport {

namespace {

void FlushEverything()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

} // namespace

StreamCapture::StreamCapture(int fd) : m_fd(fd), m_saved(-1), m_file(std::tmpfile())
{
    FlushEverything();
    if (!m_file)
        return;
    m_saved = ::dup(fd);
    ::dup2(::fileno(m_file), fd);
}

StreamCapture::~StreamCapture()
{
    // Buffered text has to reach the temporary file before the descriptor is switched back, or it
    // would appear on the real stream.
    FlushEverything();
    if (m_saved >= 0) {
        ::dup2(m_saved, m_fd);
        ::close(m_saved);
    }
    if (m_file)
        std::fclose(m_file);
}

std::string StreamCapture::take()
{
    FlushEverything();
    std::string text;
    if (!m_file)
        return text;
    char buffer[4096];
    ssize_t got;
    // The redirected descriptor shares its file offset with m_file. Reading by explicit position
    // leaves that offset alone, so later writes still land at the end.
    while ((got = ::pread(::fileno(m_file), buffer, sizeof buffer, m_read)) > 0) {
        text.append(buffer, size_t(got));
        m_read += got;
    }
    return text;
}

OutputCapture::OutputCapture() : out(STDOUT_FILENO), err(STDERR_FILENO) { }

} // namespace testsupport
