/*
 * Looks up the OES framebuffer and renderbuffer functions by name when get() first runs, and keeps
 * the pointers in one shared object. A single flag tells callers whether the whole set can be
 * used.
 */
#include "video/CGLFramebufferFunctions.h"

#include <EGL/egl.h>

namespace engine {
namespace video {

namespace {

template <class Function>
void load(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(eglGetProcAddress(name));
}

} // namespace

CGLFramebufferFunctions::CGLFramebufferFunctions()
{
    load(genFramebuffers, "glGenFramebuffersOES");
    load(deleteFramebuffers, "glDeleteFramebuffersOES");
    load(bindFramebuffer, "glBindFramebufferOES");
    load(checkFramebufferStatus, "glCheckFramebufferStatusOES");
    load(framebufferTexture2D, "glFramebufferTexture2DOES");
    load(framebufferRenderbuffer, "glFramebufferRenderbufferOES");
    load(genRenderbuffers, "glGenRenderbuffersOES");
    load(deleteRenderbuffers, "glDeleteRenderbuffersOES");
    load(bindRenderbuffer, "glBindRenderbufferOES");
    load(renderbufferStorage, "glRenderbufferStorageOES");
    // One name that comes back null clears the flag for the whole set, even though the other
    // pointers stay filled.
    Available = genFramebuffers && deleteFramebuffers && bindFramebuffer && checkFramebufferStatus
                && framebufferTexture2D && framebufferRenderbuffer && genRenderbuffers && deleteRenderbuffers
                && bindRenderbuffer && renderbufferStorage;
}

const CGLFramebufferFunctions& CGLFramebufferFunctions::get()
{
    // Constructed on the first call, not at program start; C++ guarantees that concurrent first
    // calls construct it once.
    static const CGLFramebufferFunctions functions;
    return functions;
}

} // namespace video
} // namespace engine
