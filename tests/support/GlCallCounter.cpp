/*
 * Puts a counting wrapper in front of the GL functions in one macro list and reports how often
 * they were called. The list is expanded three times, into an enum, a table of names and the
 * wrappers, so that one index means the same function in all three. A call from the engine enters
 * the wrapper, which looks up the real function on its first use, adds one to that function's slot
 * in a shared array and passes the arguments on. The class methods only read or clear that array,
 * so the counts belong to the whole process, not to a test or a context.
 */
#include "support/GlCallCounter.h"

#include <GLES/gl.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

// Every GL entry point the engine calls to change state or draw, defined
// here so that calls from the engine come through this file and go on to
// the real implementation. Queries (glGet*, glReadPixels) are not counted.
#define SKATE_COUNTED_GL_FUNCTIONS(X)                                                                                  \
    X(void, glActiveTexture, (GLenum texture), (texture))                                                              \
    X(void, glAlphaFunc, (GLenum func, GLfloat ref), (func, ref))                                                      \
    X(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))                                            \
    X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))                                         \
    X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))                                         \
    X(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),                            \
      (target, size, data, usage))                                                                                     \
    X(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),                      \
      (target, offset, size, data))                                                                                    \
    X(void, glClear, (GLbitfield mask), (mask))                                                                        \
    X(void, glClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha))        \
    X(void, glClearDepthf, (GLfloat d), (d))                                                                           \
    X(void, glClientActiveTexture, (GLenum texture), (texture))                                                        \
    X(void, glClipPlanef, (GLenum p, const GLfloat* eqn), (p, eqn))                                                    \
    X(void, glColor4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha), (red, green, blue, alpha))          \
    X(void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha), (red, green, blue, alpha)) \
    X(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),                            \
      (size, type, stride, pointer))                                                                                   \
    X(void, glCopyTexImage2D,                                                                                          \
      (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height,             \
       GLint border),                                                                                                  \
      (target, level, internalformat, x, y, width, height, border))                                                    \
    X(void, glCullFace, (GLenum mode), (mode))                                                                         \
    X(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))                                         \
    X(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                                      \
    X(void, glDepthFunc, (GLenum func), (func))                                                                        \
    X(void, glDepthMask, (GLboolean flag), (flag))                                                                     \
    X(void, glDepthRangef, (GLfloat n, GLfloat f), (n, f))                                                             \
    X(void, glDisable, (GLenum cap), (cap))                                                                            \
    X(void, glDisableClientState, (GLenum array), (array))                                                             \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))                             \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),                            \
      (mode, count, type, indices))                                                                                    \
    X(void, glEnable, (GLenum cap), (cap))                                                                             \
    X(void, glEnableClientState, (GLenum array), (array))                                                              \
    X(void, glFlush, (void), ())                                                                                       \
    X(void, glFogf, (GLenum pname, GLfloat param), (pname, param))                                                     \
    X(void, glFogfv, (GLenum pname, const GLfloat* params), (pname, params))                                           \
    X(void, glFrontFace, (GLenum mode), (mode))                                                                        \
    X(void, glGenBuffers, (GLsizei n, GLuint * buffers), (n, buffers))                                                 \
    X(void, glGenTextures, (GLsizei n, GLuint * textures), (n, textures))                                              \
    X(void, glHint, (GLenum target, GLenum mode), (target, mode))                                                      \
    X(void, glLightModelfv, (GLenum pname, const GLfloat* params), (pname, params))                                    \
    X(void, glLightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param))                              \
    X(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params))                    \
    X(void, glLineWidth, (GLfloat width), (width))                                                                     \
    X(void, glLoadIdentity, (void), ())                                                                                \
    X(void, glLoadMatrixf, (const GLfloat* m), (m))                                                                    \
    X(void, glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param))                             \
    X(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params))                   \
    X(void, glMatrixMode, (GLenum mode), (mode))                                                                       \
    X(void, glMultMatrixf, (const GLfloat* m), (m))                                                                    \
    X(void, glNormal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz))                                            \
    X(void, glNormalPointer, (GLenum type, GLsizei stride, const void* pointer), (type, stride, pointer))              \
    X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))                                                \
    X(void, glPointParameterf, (GLenum pname, GLfloat param), (pname, param))                                          \
    X(void, glPointSize, (GLfloat size), (size))                                                                       \
    X(void, glPopMatrix, (void), ())                                                                                   \
    X(void, glPushMatrix, (void), ())                                                                                  \
    X(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                       \
    X(void, glShadeModel, (GLenum mode), (mode))                                                                       \
    X(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),                         \
      (size, type, stride, pointer))                                                                                   \
    X(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))                           \
    X(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))                             \
    X(void, glTexImage2D,                                                                                              \
      (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format,   \
       GLenum type, const void* pixels),                                                                               \
      (target, level, internalformat, width, height, border, format, type, pixels))                                    \
    X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))                     \
    X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))                       \
    X(void, glTexSubImage2D,                                                                                           \
      (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,         \
       GLenum type, const void* pixels),                                                                               \
      (target, level, xoffset, yoffset, width, height, format, type, pixels))                                          \
    X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),                           \
      (size, type, stride, pointer))                                                                                   \
    X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

namespace {

// One index for each function of the list, in list order, and F_COUNT after the last as the size
// of both arrays below. A new X(...) entry in the list is enough to give a function its index,
// name, counter and wrapper; nothing here is edited by hand.
enum Function
{
#define SKATE_ENUM(ret, name, params, args) F_##name,
    SKATE_COUNTED_GL_FUNCTIONS(SKATE_ENUM)
#undef SKATE_ENUM
    F_COUNT
};

// Expanded from the same list as the enum, so Names[F_glClear] is "glClear". The # operator makes
// the text, which serves both for matching in count() and for printing in summary().
const char* const Names[F_COUNT] = {
#define SKATE_NAME(ret, name, params, args) #name,
    SKATE_COUNTED_GL_FUNCTIONS(SKATE_NAME)
#undef SKATE_NAME
};

// Static storage starts at zero, so the counts are valid even if a GL call comes before the first
// reset().
unsigned long long Counts[F_COUNT];

// Finds the real function behind a wrapper and gives it back as the pointer type Fn. Each wrapper
// keeps the result in a static local, so the search runs once per function, on its first call, not
// at program start.
template <typename Fn>
Fn resolve(const char* name)
{
    // RTLD_NEXT searches only the objects that come after this one in the load order. A default
    // search could find the wrapper of the same name first, and the wrapper would then call itself
    // without end.
    void* symbol = dlsym(RTLD_NEXT, name);
    // A function that the GL library lacks stops the process here with its name, since the wrapper
    // would otherwise call through a null pointer. Functions that are in the list but never called
    // are not looked up, so their absence goes unnoticed.
    if (!symbol) {
        std::fprintf(stderr, "GlCallCounter: no GL function %s\n", name);
        std::abort();
    }
    // dlsym returns an untyped address and checks no signature; the type comes wholly from the
    // parameter list in the macro.
    return reinterpret_cast<Fn>(symbol);
}

} // namespace

extern "C" {
// The body of one wrapper. For glEnable it becomes a function taking GLenum cap that resolves
// "glEnable" once, adds one to Counts[F_glEnable] and returns real(cap). The params and args
// entries carry their own parentheses, which is why a function without arguments is listed with
// (void) and (). The count goes up before the call is forwarded, and whether GL accepts the call
// makes no difference to it. Returning the result of a void call is legal C++, so one body serves
// any return type.
#define SKATE_WRAP(ret, name, params, args)                                                                            \
    ret GL_APIENTRY name params                                                                                        \
    {                                                                                                                  \
        static const auto real = resolve<ret(GL_APIENTRY*) params>(#name);                                             \
        ++Counts[F_##name];                                                                                            \
        return real args;                                                                                              \
    }
// The wrappers need C linkage and the exact GL names, or the engine's calls would not bind to
// them. GLES/gl.h declares the same functions, so a list entry whose signature disagrees with the
// header fails to compile.
SKATE_COUNTED_GL_FUNCTIONS(SKATE_WRAP)
#undef SKATE_WRAP
}

namespace testsupport {

// Adds up the slots on each request; no running total is kept, so reset() has only the array to
// clear.
unsigned long long GlCallCounter::total()
{
    unsigned long long sum = 0;
    for (unsigned long long count : Counts)
        sum += count;
    return sum;
}

// Looks the name up by its exact text, including case and the gl prefix, by walking the table from
// the start.
unsigned long long GlCallCounter::count(const char* name)
{
    for (int i = 0; i < F_COUNT; ++i) {
        if (std::strcmp(Names[i], name) == 0)
            return Counts[i];
    }
    // A name outside the list gives 0, the same answer as a listed function that was not called. A
    // misspelt name, or a query such as glGetError, therefore reads as "never called", and a test
    // that expects zero calls would pass on it.
    return 0;
}

// Starts a new measuring period for all functions at once. The looked-up function pointers stay as
// they are, so the wrappers go on working without a second search.
void GlCallCounter::reset()
{
    // The reference matters: a loop variable taken by value would clear copies and leave the
    // counts standing.
    for (unsigned long long& count : Counts)
        count = 0;
}

// Lists the functions in the order of the macro list, not in the order they were called: after two
// glEnable calls and then one glClear the text is "glClear x1; glEnable x2; ".
std::string GlCallCounter::summary()
{
    std::ostringstream out;
    for (int i = 0; i < F_COUNT; ++i) {
        // Functions with no calls are left out, so the text is empty straight after a reset.
        if (Counts[i])
            out << Names[i] << " x" << Counts[i] << "; ";
    }
    return out.str();
}

} // namespace testsupport
