/*
 * Translates a material record and its effect into an engine material. prepareMaterial applies the
 * diffuse slot, then the record's own images and flags, then the remaining slots, and that order
 * decides which setting wins. Plain images become textures through the resource file, while
 * file-list images become a CImage shared through the root. Such an image may change its texture
 * over time, so followImage must be called to bring layer 0 up to date.
 */
#include "collada/CMaterial.h"

#include "collada/CImage.h"
#include "collada/CResFile.h"
#include "collada/IRootSceneNode.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace collada {

namespace {

const u32 LAYERS = video::SMaterial::MaxTextureLayers;

video::SColor colorOf(const u8* bytes)
{
    // Records keep alpha last and SColor takes it first: bytes 10, 20, 30, 255 become SColor(255,
    // 10, 20, 30).
    return video::SColor(bytes[3], bytes[0], bytes[1], bytes[2]);
}

// The colour of a colour slot; null for a texture slot or a slot without data.
const u8* slotColor(const SEffectSlot& slot)
{
    return slot.kind == SEffectSlot::TEXTURE ? nullptr : slot.color();
}

const res::vector<STextureRef>* slotTextures(const SEffectSlot& slot)
{
    return slot.kind == SEffectSlot::TEXTURE ? slot.textures() : nullptr;
}

// Sampler entry, surface entry, image: each link may be missing.
const SImage* imageOf(const STextureRef& ref)
{
    const Ptr<Ptr<SImage>>* sampler = ref.sampler.get();
    const Ptr<SImage>* surface = sampler ? sampler->get() : nullptr;
    return surface ? surface->get() : nullptr;
}

// The texture transform about (0, 0); false for the identity, which is not
// stored.
bool textureMatrixOf(const STextureRef& ref, core::matrix4& out)
{
    // Scale U multiplies elements 0 and 4, scale V elements 1 and 5, and the offsets go to 8 and
    // 9. With no rotation, scales 2 and 1 and offset U 0.5, element 0 is 2, 5 is 1 and 8 is 0.5,
    // so the result is true.
    const f32 c = std::cos(ref.rotation);
    const f32 s = std::sin(ref.rotation);
    out.makeIdentity();
    out[0] = c * ref.scaleU;
    out[1] = s * ref.scaleV;
    out[4] = -s * ref.scaleU;
    out[5] = c * ref.scaleV;
    out[8] = ref.offsetU;
    out[9] = ref.offsetV;
    // The tolerance absorbs rounding from sine and cosine, so a transform within 1e-6 of the
    // identity counts as one.
    const auto near = [](f32 value, f32 target) { return std::fabs(value - target) <= 1e-6f; };
    return !(near(out[0], 1) && near(out[5], 1) && near(out[1], 0) && near(out[4], 0) && near(out[8], 0) &&
             near(out[9], 0));
}

} // namespace

CMaterial::~CMaterial()
{
    setImage(nullptr);
    // The engine material frees its layers' matrices and drops their
    // textures itself.
}

void CMaterial::setImage(CImage* image)
{
    // The new image is grabbed before the old one is dropped; in the other order, setting the same
    // image again could destroy it.
    if (image)
        image->grab();
    if (Image)
        Image->drop();
    Image = image;
}

video::ITexture* CMaterial::textureOf(const SImage* image) const
{
    CResFile* resource = m_database.getResFile();
    // A file list has no single texture slot to look up here; its texture comes from the CImage
    // instead.
    if (!image || image->isFileList || !resource)
        return nullptr;
    return resource->getTexture(image->textureSlot());
}

CImage* CMaterial::sharedImage(const SImage& image, IRootSceneNode* root) const
{
    if (!root)
        return nullptr;
    // Images are matched by id, so materials under one root that name the same file list share one
    // CImage and show the same picture.
    for (CImage* listed : root->Images)
        if (listed && std::strcmp(listed->getId(), image.id.c_str()) == 0)
            return listed;
    CImage* made = root->getDatabase().constructImage(image.id.c_str(), nullptr);
    // Listed at once so that the next material asking for this id finds it. The caller gets no
    // reference of its own; setImage takes one.
    if (made)
        root->Images.push_back(made);
    return made;
}

void CMaterial::prepareDiffuseTextures(const SEffect& effect, IRootSceneNode* root)
{
    // The caller must have checked that the diffuse slot is a texture slot with data, since the
    // list is dereferenced unchecked.
    const res::vector<STextureRef>& refs = *effect.diffuse.textures();
    for (u32 i = 0; i < u32(refs.count); ++i) {
        const STextureRef& ref = refs[s32(i)];
        const SImage* image = imageOf(ref);
        if (image && image->isFileList) {
            // A second flip-book replaces the first: setImage drops it.
            setImage(sharedImage(*image, root));
            // The position in the list is the texture layer. A file list past the last layer still
            // becomes Image but is not bound here.
            if (Image && i < LAYERS)
                Material.setTexture(i, Image->getTexture());
        } else if (i < LAYERS) {
            // A broken link or missing resource file gives null, which clears the layer.
            Material.setTexture(i, textureOf(image));
        }
        core::matrix4 matrix;
        if (i < LAYERS && textureMatrixOf(ref, matrix))
            Material.setTextureMatrix(i, matrix);
    }
}

// Later steps override earlier ones: the type ends as lightmap for a
// textured ambient, else additive, else alpha-blended (without reflection),
// else the reflection type, else solid.
void CMaterial::prepareMaterial(IRootSceneNode* root)
{
    const SMaterial& r = *Record;
    const SEffect* e = r.effect.get();
    // Without an effect nothing is applied, not even the record's override image or colour.
    if (!e)
        return;
    if (e->diffuse.kind == SEffectSlot::TEXTURE && e->diffuse.textures()) {
        prepareDiffuseTextures(*e, root);
    } else if (const u8* diffuse = slotColor(e->diffuse)) {
        video::SColor color = colorOf(diffuse);
        // Truncated; a transparency outside 0..1 (or not a number) is clamped.
        const f32 alpha = f32(color.getAlpha()) * e->transparency;
        // Alpha 255 at transparency 0.5 gives 127.5, stored as 127; at 2.0 it is held to 255. NaN
        // fails the first comparison and gives 0.
        color.setAlpha(alpha > 0 ? u32(alpha < 255 ? alpha : 255) : 0);
        Material.setDiffuseColor(color);
    }
    // Replaces layer 0 and the diffuse colour whatever the effect's diffuse slot has set.
    if (r.overrideImage) {
        Material.setTexture(0, textureOf(r.overrideImage.get()));
        Material.setDiffuseColor(colorOf(r.color));
    }
    if (r.reflectionImage) {
        Material.setMaterialType(r.transparent == 1 ? video::EMT_TRANSPARENT_REFLECTION_2_LAYER
                                                    : video::EMT_REFLECTION_2_LAYER);
        Material.setTexture(1, textureOf(r.reflectionImage.get()));
        Material.setMaterialTypeParam(r.reflection);
    } else if (e->transparent.kind == SEffectSlot::TEXTURE || r.transparent == 1 || e->transparency != 1.0f) {
        Material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    }
    // Changes the type and diffuse colour only; a reflection texture already on layer 1 stays
    // there.
    if (r.additive != 0) {
        Material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
        Material.setDiffuseColor(colorOf(r.color));
    }
    Material.setShininess(e->shininess);
    if (const res::vector<STextureRef>* ambient = slotTextures(e->ambient)) {
        Material.setMaterialType(video::EMT_LIGHTMAP);
        // The lightmap takes layer 1 from any reflection texture. An empty list still selects the
        // lightmap type but clears the layer.
        Material.setTexture(1, ambient->count > 0 ? textureOf(imageOf((*ambient)[0])) : nullptr);
    } else if (const u8* color = slotColor(e->ambient)) {
        Material.setAmbientColor(colorOf(color));
    }
    if (const u8* emission = slotColor(e->emission))
        Material.setEmissiveColor(colorOf(emission));
    if (const u8* specular = slotColor(e->specular))
        Material.setSpecularColor(colorOf(specular));
    // A double-sided effect turns off both kinds of culling, whatever the record asks for.
    const bool twoSided = e->doubleSided != 0;
    Material.setFlag(video::EMF_BACK_FACE_CULLING, !twoSided && r.backfaceCulling != 0);
    Material.setFlag(video::EMF_FRONT_FACE_CULLING, !twoSided && r.frontfaceCulling != 0);
}

bool CMaterial::followImage()
{
    video::ITexture* texture = Image ? Image->getTexture() : nullptr;
    // True is returned only when layer 0 had to change, so a caller can tell whether the picture
    // moved on.
    if (!Image || texture == Material.getTexture(0))
        return false;
    Material.setTexture(0, texture);
    return true;
}

} // namespace collada
} // namespace engine
