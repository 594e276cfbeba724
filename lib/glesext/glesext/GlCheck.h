#pragma once
// GL_CHECK(call) makes a GL call and, in Debug builds, asks glGetError right
// after it: an error is written with the call, its file and line, and stops
// the program there, so a test fails at the call that went wrong instead of
// at some later draw. In Release builds it is the bare call. It works on
// calls that return a value too: GL_CHECK(glIsEnabled(GL_FOG)). The engine's
// driver and the platform's view drawing share it.

#ifndef NDEBUG

namespace glesext {

// Checks glGetError when the full expression around it ends, that is after
// the call it was made beside.
class GlCallCheck
{
public:
    GlCallCheck(const char* call, const char* file, int line) : m_call(call), m_file(file), m_line(line) { }
    GlCallCheck(const GlCallCheck&) = delete;
    GlCallCheck& operator=(const GlCallCheck&) = delete;
    ~GlCallCheck();

private:
    const char* m_call;
    const char* m_file;
    int m_line;
};

} // namespace glesext

#define GL_CHECK(call) (::glesext::GlCallCheck(#call, __FILE__, __LINE__), (call))

#else

#define GL_CHECK(call) (call)

#endif
