#pragma once
// The driver's list of textures, kept sorted by name so that look-ups halve
// it; a missing texture is loaded through the engine file system, from the
// native texture file ("BTEX") or through the image decoders. The list holds
// one reference on every texture in it.

#include "core/array.h"
#include "core/dimension2d.h"
#include "core/string.h"
#include "io/IReadFile.h"
#include "video/EColorFormat.h"

namespace engine {
namespace video {

class CNullDriver;
class IImage;
class ITexture;

class CTextureManager
{
public:
    explicit CTextureManager(CNullDriver* driver);
    // Virtual so that a substituted manager is deleted whole.
    virtual ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    // A new texture with its creation reference, not added to the list.
    virtual ITexture* loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag);
    // From the list, loaded and added when missing; borrowed; null on failure.
    virtual ITexture* getTexture(const c8* name);
    virtual ITexture* getTexture(const core::stringc& name);
    virtual ITexture* getTexture(io::IReadFile* file, bool flag);
    virtual ITexture* getTextureByIndex(u32 index);
    virtual u32 getTextureCount() const;
    // The exact new name (no lower-casing); the list is sorted again.
    virtual void renameTexture(ITexture* texture, const c8* name);
    // A new empty texture, added; borrowed.
    virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format);

    // Grabs and adds; duplicates get entries of their own.
    void addTexture(ITexture* texture);
    // A texture made from the image, added; borrowed.
    ITexture* addTexture(const c8* name, IImage* image);
    // No loading; the name is lower-cased for the search.
    ITexture* findTexture(const c8* name);
    // Erases every entry of the texture, dropping one reference for each.
    void removeTexture(ITexture* texture);
    void removeAllTextures();
    void deleteAllTextures();

    // On by default: names are made absolute before they are looked up.
    void setFullPathMode(bool on) { FullPathMode = on; }
    bool getFullPathMode() const { return FullPathMode; }

private:
    // An entry ordered by its texture's name: bytes compared as signed
    // values, a proper prefix first.
    struct SEntry
    {
        ITexture* Texture;
        bool operator<(const SEntry& other) const;
    };

    // Adds a created texture and hands back the borrowed pointer.
    ITexture* addCreated(ITexture* texture);
    void sort();

    core::array<SEntry> Textures;
    CNullDriver* Driver;
    bool FullPathMode = true;
};

} // namespace video
} // namespace engine
