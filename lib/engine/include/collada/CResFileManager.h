#pragma once
// The cache of loaded scene files, keyed by absolute path. Loading reads and
// relocates the block, refuses a block that is not a scene file or whose
// records leave it, checks the version, turns the stored indices into
// pointers and binds the textures the images name.
//
// The map holds the creation reference of each resource. With auto-unload
// on (the normal state) a resource is unloaded when the last database that
// refers to it goes; every load clears the flag meanwhile, so temporary
// databases made while loading unload nothing.

#include "IReferenceCounted.h"
#include "core/map.h"
#include "core/string.h"

namespace engine {
class EngineDevice;
namespace io {
class IReadFile;
}
namespace video {
class ITexture;
}
namespace collada {

class CResFile;
struct SCollada;

class CResFileManager : public IReferenceCounted
{
public:
    using LoadCallback = void (*)(const c8* name, const SCollada* root);

    // The instance made by the engine device, or null.
    static CResFileManager* s_Inst;

    explicit CResFileManager(EngineDevice* device);
    ~CResFileManager() override;

    // With flag set: null, nothing done. Otherwise get(name, true). The
    // callback is never called.
    CResFile* load(const c8* name, bool flag, LoadCallback callback);
    CResFile* load(io::IReadFile* file, bool flag, LoadCallback callback, bool inPlace);

    // The cached resource of the name, loaded when create is set; null when
    // it is not cached and not made, or refused.
    CResFile* get(const c8* name, bool create);
    CResFile* get(io::IReadFile* file, bool create, bool inPlace);
    // The name resolved against the folder of another resource.
    CResFile* get(CResFile* relativeTo, const c8* name, bool create);

    enum EUnloadResult
    {
        UNLOADED = 0,
        FORCED = 1,
        STILL_USED = 2,
        NOT_CACHED = 3
    };
    s32 unload(const c8* name, bool force);

    // 0, or -1 when the block is refused (records outside it, an index
    // outside its list, or a version that VersionCheckBehavior 1 refuses).
    s32 postLoadProcess(CResFile* resource, io::IReadFile* file);
    // Binds the textures of every image again.
    void updateExternalResources(CResFile* resource, io::IReadFile* file);

    bool getAutoUnload() const { return m_autoUnload; }
    void setAutoUnload(bool on) { m_autoUnload = on; }
    EngineDevice* getDevice() const { return m_device; }

    // Clears the auto-unload flag of the cache (when there is one) for its
    // lifetime and then restores it; nested pauses restore in reverse.
    class AutoUnloadPause
    {
    public:
        AutoUnloadPause();
        ~AutoUnloadPause();
        AutoUnloadPause(const AutoUnloadPause&) = delete;
        AutoUnloadPause& operator=(const AutoUnloadPause&) = delete;

    private:
        CResFileManager* m_manager;
        bool m_saved;
    };

private:
    core::stringc absolutePath(const c8* name) const;
    CResFile* find(const core::stringc& key) const;
    // Caches a new resource and processes it; null (nothing cached) when
    // the block or its processing is refused.
    CResFile* admit(CResFile* resource, io::IReadFile* file);
    bool checkVersion(const CResFile& resource) const;
    void bindTextures(CResFile& resource, io::IReadFile* file);
    video::ITexture* findTexture(const core::stringc& dir, const c8* name, io::IReadFile* file) const;

    core::map<core::stringc, CResFile*> m_resources;
    EngineDevice* m_device;
    bool m_autoUnload = true;
};

} // namespace collada
} // namespace engine
