#include "platform/GlExtensions.h"

#include <EGL/egl.h>

namespace platform {

GlExtensions GlExtensions::s_instance;

namespace {
void* eglLoader(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

template <typename Fn>
bool fetch(GlExtensions::ProcLoader loader, Fn& slot, const char* name)
{
    slot = reinterpret_cast<Fn>(loader(name));
    return slot != nullptr;
}
} // namespace

bool GlExtensions::load(ProcLoader loader)
{
    if (!loader)
        loader = eglLoader;
    GlExtensions& t = s_instance;
    bool all = true;
    all &= fetch(loader, t.genFramebuffers, "glGenFramebuffersOES");
    all &= fetch(loader, t.deleteFramebuffers, "glDeleteFramebuffersOES");
    all &= fetch(loader, t.bindFramebuffer, "glBindFramebufferOES");
    all &= fetch(loader, t.isFramebuffer, "glIsFramebufferOES");
    all &= fetch(loader, t.checkFramebufferStatus, "glCheckFramebufferStatusOES");
    all &= fetch(loader, t.framebufferRenderbuffer, "glFramebufferRenderbufferOES");
    all &= fetch(loader, t.framebufferTexture2D, "glFramebufferTexture2DOES");
    all &= fetch(loader, t.getFramebufferAttachmentParameteriv,
                 "glGetFramebufferAttachmentParameterivOES");
    all &= fetch(loader, t.genRenderbuffers, "glGenRenderbuffersOES");
    all &= fetch(loader, t.deleteRenderbuffers, "glDeleteRenderbuffersOES");
    all &= fetch(loader, t.bindRenderbuffer, "glBindRenderbufferOES");
    all &= fetch(loader, t.isRenderbuffer, "glIsRenderbufferOES");
    all &= fetch(loader, t.renderbufferStorage, "glRenderbufferStorageOES");
    all &= fetch(loader, t.getRenderbufferParameteriv, "glGetRenderbufferParameterivOES");
    all &= fetch(loader, t.generateMipmap, "glGenerateMipmapOES");
    if (!all)
        t = GlExtensions();
    return all;
}

} // namespace platform
