#pragma once
// One area's descriptor (an ".array" file): which scene files make up the
// area. Big-endian, 21 fields in file order: integer 1, texts 1 to 4,
// integer 2, texts 5 to 12, integer 3, texts 13 to 18. An empty text means
// none. Texts 1, 2 and 10 fill 16-character buffers of the world, so they
// are cut to 15 characters (with a logged error).
//
// A file that cannot be read whole is refused with a logged error and leaves
// the descriptor empty (integers 0, every text empty).

#include <cstdint>
#include <memory>

class Stream;

class WorldDescriptor
{
public:
    static constexpr int INTEGER_COUNT = 3;
    static constexpr int TEXT_COUNT = 18;
    static constexpr int SHORT_TEXT_LENGTH = 15;

    // Texts by number (1 to 18).
    enum Text
    {
        TEXT_NAME = 1, // the role tags "ROADS", "FCTYINS", "PPLTINS", "BGND" are searched in it
        TEXT_SPACE_TYPE = 2, // "OPEN_SPACE", "CONFINED_SPACE" or empty
        TEXT_INFO_SCENE_1 = 3,
        TEXT_ANIMATED_NOT_FREE_RIDE = 4,
        TEXT_BATCH_SOURCE = 5,
        TEXT_ANIMATED_FREE_RIDE = 6,
        TEXT_ANIMATED_AREA = 7,
        TEXT_TRIGGER_LEVEL = 8, // level file whose kind-6 records are trigger objects
        TEXT_INFO_SCENE_2 = 9,
        TEXT_LABEL = 10,
        TEXT_CAREER_SCENE = 12,
        TEXT_COLLISION_SCENE = 13,
        TEXT_INFO_SCENE_3 = 15,
        TEXT_STATIC_MESH_SCENE = 17,
        TEXT_LOW_RESOLUTION_SCENE = 18,
    };

    explicit WorldDescriptor(const char* fileName);
    // Reads the descriptor from a stream holding the whole file; `fileName`
    // names it in errors. False, with the descriptor left as it was, on a bad
    // file.
    bool Read(Stream& file, const char* fileName);

    // Integer n (1 to 3); 0 outside.
    int32_t GetInteger(int n) const;
    // Text n (1 to 18); "" outside.
    const char* GetText(int n) const;
    // Non-zero integer 1: the area's static meshes stay loaded.
    bool IsAlwaysLoaded() const { return m_integers[0] != 0; }

private:
    int32_t m_integers[INTEGER_COUNT] = {};
    std::unique_ptr<char[]> m_texts[TEXT_COUNT];
};
