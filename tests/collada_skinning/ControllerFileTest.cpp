// Morph, skin and modular skin records that reach outside the file refuse
// the whole file when it is loaded, before anything reads them.

#include "SkinningFixture.h"

namespace colladatest {
namespace {

// A written file's stored pointers are file offsets.
int32_t fieldAt(const std::vector<uint8_t>& bytes, int32_t offset)
{
    // Copied byte by byte, since a vector of bytes cannot simply be read through an int32_t
    // pointer.
    int32_t value;
    std::memcpy(&value, &bytes[size_t(offset)], 4);
    return value;
}

// Overwrites one stored field in place, leaving the file's size and all other offsets as they
// were.
void setField(std::vector<uint8_t>& bytes, int32_t offset, int32_t value)
{
    std::memcpy(&bytes[size_t(offset)], &value, 4);
}

// Root record fields: controllers at 84, visual scenes at 108 (count, then
// pointer).
int32_t controllerData(const std::vector<uint8_t>& bytes)
{
    // The file header holds the root record's offset at 28. The controllers pointer is at 84 + 4 =
    // 88, and the first controller keeps the offset of its data at 8.
    const int32_t root = fieldAt(bytes, 28);
    return fieldAt(bytes, fieldAt(bytes, root + 88) + 8);
}

// Goes from the root to the first visual scene (pointer at 108 + 4 = 112), its first node, and
// that node's first instance, whose field at 4 leads to the record.
int32_t modularRecord(const std::vector<uint8_t>& bytes)
{
    const int32_t root = fieldAt(bytes, 28);
    const int32_t visual = fieldAt(bytes, root + 112);
    const int32_t node = fieldAt(bytes, visual + 12);
    return fieldAt(bytes, fieldAt(bytes, node + 68) + 4);
}

class ControllerFiles : public SkinningFixture
{
};

// Each case takes a freshly written file and spoils one count or offset, so a refusal can only
// come from that field.
TEST_F(ControllerFiles, RecordsOutsideTheFileRefuseIt)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;

    Scene morph = sceneOf({});
    morph.geometries = { shape("base", { 0, 0, 0, 1, 0, 0, 0, 1, 0 }) };
    morph.controllers = { Controller("m", 1, { 0, 0 }, { 0.5f, 0.5f }) };
    std::vector<uint8_t> bytes = packkit::BdaeWriter::write(morph);
    // The two weights need 8 bytes but now start 4 before the end, so the second one lies outside.
    setField(bytes, controllerData(bytes) + 28, int32_t(bytes.size()) - 4);
    cases.push_back({ "morph weights past the end", bytes });

    Scene skin = sceneOf({});
    skin.controllers = { skinOf("#g", 1, { 1 }, { 0, 0 }, { 1 }) };
    bytes = packkit::BdaeWriter::write(skin);
    // 1 << 24 is 16777216 entries, far more than this small file can hold.
    setField(bytes, controllerData(bytes) + 100, 1 << 24);
    cases.push_back({ "influences longer than the file", bytes });
    // Written again so that the previous case's broken field does not carry over.
    bytes = packkit::BdaeWriter::write(skin);
    setField(bytes, controllerData(bytes) + 68, 1 << 24);
    cases.push_back({ "joints longer than the file", bytes });

    Instance character;
    character.type = MODULAR_SKIN;
    character.categories = { Category{ "Head", "#skin", { controllerInstance("#skin") } } };
    Scene modular = sceneOf({ nodeOf("character", {}, { character }) });
    modular.controllers = skin.controllers;
    bytes = packkit::BdaeWriter::write(modular);
    setField(bytes, modularRecord(bytes), 1 << 24);
    cases.push_back({ "categories longer than the file", bytes });
    bytes = packkit::BdaeWriter::write(modular);
    // The record starts with the category count, and the pointer to the categories follows at 4.
    const int32_t category = fieldAt(bytes, modularRecord(bytes) + 4);
    // The new offset is still inside the file, so only a check of the whole extent, not just the
    // start, catches it.
    setField(bytes, fieldAt(bytes, category + 12) + 4, int32_t(bytes.size()) - 8);
    cases.push_back({ "a module running past the end", bytes });

    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "refused" + std::to_string(i) + ".bdae";
        write(name, cases[i].bytes);
        // Cleared for each case, so the last error read below cannot come from an earlier one.
        logger.lines.clear();
        EXPECT_EQ(collada::CColladaDatabase::constructScene(name.c_str()), nullptr) << cases[i].what;
        // Must stop the test here, because back() on an empty list is undefined.
        ASSERT_FALSE(errors().empty()) << cases[i].what;
        // Checking the message shows the file was refused for its bounds and not for some other
        // failure to load.
        EXPECT_NE(errors().back().find("outside the block"), std::string::npos)
            << cases[i].what << ": " << errors().back();
    }
}

} // namespace
} // namespace colladatest
