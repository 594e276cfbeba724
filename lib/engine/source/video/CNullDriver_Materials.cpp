// CNullDriver: the material-renderer table and the conversion of materials
// to and from attribute lists.

#include "video/CNullDriver.h"

#include "io/CAttributes.h"
#include "video/IMaterialRenderer.h"

namespace engine {
namespace video {

// Keeps the renderers in a table whose index doubles as the material type, and copies materials to
// and from named attributes. New renderers are appended, so the built-in ones must be added first
// and in enum order for index and type to agree. The table holds a reference on each renderer
// until deleteMaterialRenders. Both conversion methods take the flag and texture keys from the
// same constant tables, so what one writes the other finds under the same name.
s32 CNullDriver::addMaterialRenderer(IMaterialRenderer* renderer, const c8* name)
{
    if (!renderer)
        return -1;
    const u32 index = MaterialRenderers.size();
    SMaterialRenderer entry;
    // A given name wins; without one, a slot below EMT_COUNT takes its built-in name and a later
    // slot keeps the entry's default.
    if (name)
        entry.Name = name;
    else if (index < EMT_COUNT)
        entry.Name = sBuiltInMaterialTypeNames[index];
    entry.Renderer = renderer;
    renderer->grab();
    MaterialRenderers.push_back(entry);
    return s32(index);
}

s32 CNullDriver::addAndDropMaterialRenderer(IMaterialRenderer* renderer)
{
    const s32 index = addMaterialRenderer(renderer);
    // The table has taken its own reference by now, so the caller's can go. A null renderer was
    // refused with -1 and has nothing to drop.
    if (renderer)
        renderer->drop();
    return index;
}

void CNullDriver::deleteMaterialRenders()
{
    for (u32 i = 0; i < MaterialRenderers.size(); ++i)
        MaterialRenderers[i].Renderer->drop();
    // Indices handed out earlier are void after this, and the next renderer added gets index 0
    // again.
    MaterialRenderers.clear();
}

IMaterialRenderer* CNullDriver::getMaterialRenderer(u32 index)
{
    return index < MaterialRenderers.size() ? MaterialRenderers[index].Renderer : nullptr;
}

const c8* CNullDriver::getMaterialRendererName(u32 index) const
{
    // The pointer leads into the table's own string, so it must not be kept across a rename or a
    // change of the table.
    return index < MaterialRenderers.size() ? MaterialRenderers[index].Name.c_str() : nullptr;
}

void CNullDriver::setMaterialRendererName(s32 index, const c8* name)
{
    // The built-in names stay as they are.
    if (index < s32(EMT_COUNT) || u32(index) >= MaterialRenderers.size())
        return;
    // The signed comparison above has already turned negative indices away, so the cast cannot
    // wrap. A null name clears the entry.
    MaterialRenderers[u32(index)].Name = name ? name : "";
}

// Material attributes ---------------------------------------------------------

namespace {

struct SFlagAttribute
{
    const c8* Name;
    E_MATERIAL_FLAG Flag;
};

// The flags are split into two tables so that ZBufferFunc can be written between ZBuffer and
// BackfaceCulling, which fixes the order of the attribute list.
const SFlagAttribute FlagAttributesBeforeDepthFunction[] = {
    { "Wireframe", EMF_WIREFRAME }, { "GouraudShading", EMF_GOURAUD_SHADING },
    { "Lighting", EMF_LIGHTING },   { "ZWriteEnable", EMF_ZWRITE_ENABLE },
    { "ZBuffer", EMF_ZBUFFER },
};

const SFlagAttribute FlagAttributesAfterDepthFunction[] = {
    { "BackfaceCulling", EMF_BACK_FACE_CULLING },
    { "FrontfaceCulling", EMF_FRONT_FACE_CULLING },
    { "FogEnable", EMF_FOG_ENABLE },
    { "NormalizeNormals", EMF_NORMALIZE_NORMALS },
};

// Raising MaxTextureLayers above four without adding names here would leave null names for the
// extra layers.
const c8* const TextureAttributeNames[SMaterial::MaxTextureLayers] = { "Texture1", "Texture2", "Texture3", "Texture4" };

} // namespace

io::IAttributes* CNullDriver::createAttributesFromMaterial(const SMaterial& material)
{
    io::CAttributes* attributes = new io::CAttributes();
    attributes->addEnum("Type", material.getMaterialType(), sBuiltInMaterialTypeNames);
    attributes->addColor("Ambient", material.getAmbientColor());
    attributes->addColor("Diffuse", material.getDiffuseColor());
    attributes->addColor("Emissive", material.getEmissiveColor());
    attributes->addColor("Specular", material.getSpecularColor());
    attributes->addFloat("Shininess", material.getShininess());
    attributes->addFloat("Param1", material.getMaterialTypeParam());
    attributes->addFloat("Param2", material.getMaterialTypeParam2());
    for (u32 i = 0; i < SMaterial::MaxTextureLayers; ++i)
        attributes->addTexture(TextureAttributeNames[i], material.getTexture(i));
    for (const SFlagAttribute& flag : FlagAttributesBeforeDepthFunction)
        attributes->addBool(flag.Name, material.getFlag(flag.Flag));
    attributes->addInt("ZBufferFunc", s32(material.getZBufferFunc()));
    for (const SFlagAttribute& flag : FlagAttributesAfterDepthFunction)
        attributes->addBool(flag.Name, material.getFlag(flag.Flag));
    return attributes;
}

void CNullDriver::fillMaterialStructureFromAttributes(SMaterial& material, io::IAttributes* attributes)
{
    if (!attributes)
        return;
    // This is the fallback type, kept when no registered renderer bears the stored name.
    material.setMaterialType(EMT_SOLID);
    const core::stringc type = attributes->getAttributeAsString("Type");
    for (u32 i = 0; i < MaterialRenderers.size(); ++i) {
        if (MaterialRenderers[i].Name == type) {
            // The slot number is the type, so a renderer found in slot 5 gives type 5. With
            // duplicate names the lowest slot wins.
            material.setMaterialType(E_MATERIAL_TYPE(i));
            break;
        }
    }
    material.setAmbientColor(attributes->getAttributeAsColor("Ambient"));
    material.setDiffuseColor(attributes->getAttributeAsColor("Diffuse"));
    material.setEmissiveColor(attributes->getAttributeAsColor("Emissive"));
    material.setSpecularColor(attributes->getAttributeAsColor("Specular"));
    material.setShininess(attributes->getAttributeAsFloat("Shininess"));
    material.setMaterialTypeParam(attributes->getAttributeAsFloat("Param1"));
    material.setMaterialTypeParam2(attributes->getAttributeAsFloat("Param2"));
    for (u32 i = 0; i < SMaterial::MaxTextureLayers; ++i)
        material.setTexture(i, attributes->getAttributeAsTexture(TextureAttributeNames[i]));
    for (const SFlagAttribute& flag : FlagAttributesBeforeDepthFunction)
        material.setFlag(flag.Flag, attributes->getAttributeAsBool(flag.Name));
    material.setZBufferFunc(u32(attributes->getAttributeAsInt("ZBufferFunc")));
    for (const SFlagAttribute& flag : FlagAttributesAfterDepthFunction)
        material.setFlag(flag.Flag, attributes->getAttributeAsBool(flag.Name));
}

} // namespace video
} // namespace engine
