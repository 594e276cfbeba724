#pragma once
// GL_CHECK(call) makes a GL call and, in Debug builds, asks glGetError right
// after it: an error is printed with the call, its file and line, and stops
// the program there, so a test fails at the call that went wrong instead of
// at some later draw. In Release builds it is the bare call. It works on
// calls that return a value too: GL_CHECK(glIsEnabled(GL_FOG)).

#ifndef NDEBUG

namespace glesext {

// Checks glGetError when the full expression around it ends, that is after
// the call it was made beside.
class GLCallCheck
{
public:
    GLCallCheck(const char* call, const char* file, int line) : Call(call), File(file), Line(line) { }
    GLCallCheck(const GLCallCheck&) = delete;
    GLCallCheck& operator=(const GLCallCheck&) = delete;
    ~GLCallCheck();

private:
    const char* Call;
    const char* File;
    int Line;
};

} // namespace glesext

#define GL_CHECK(call) (::glesext::GLCallCheck(#call, __FILE__, __LINE__), (call))

#else

#define GL_CHECK(call) (call)

#endif
