/*
 * Reads an area descriptor into local arrays and moves them into the object only once the whole
 * file has proved readable. The constructor gives every text an empty string beforehand, so the
 * getters have something to return even after a refused file.
 */
#include "Game/World/WorldDescriptor.h"

#include "Core/Logs.h"
#include "Game/World/WorldTexts.h"
#include "IO/DataStream/DataStream.h"
#include "IO/DataStream/ResStream.h"

#include <algorithm>
#include <iterator>

namespace {

// How many texts follow each integer in the file.
constexpr int kTextsAfterInteger[WorldDescriptor::INTEGER_COUNT] = { 4, 8, 6 };
// The texts that fill the world's 16-character buffers.
constexpr int kShortTexts[] = { WorldDescriptor::TEXT_NAME, WorldDescriptor::TEXT_SPACE_TYPE,
                                WorldDescriptor::TEXT_LABEL };

} // namespace

WorldDescriptor::WorldDescriptor(const char* fileName)
{
    for (auto& text : m_texts)
        text = WorldTexts::Empty();
    ResStream file(fileName, Stream::MODE_READ);
    Read(file, fileName);
}

bool WorldDescriptor::Read(Stream& file, const char* fileName)
{
    DataStream in(file, DataStream::BIG);
    int32_t integers[INTEGER_COUNT];
    std::unique_ptr<char[]> texts[TEXT_COUNT];
    // Runs on across the groups: the 4, 8 and 6 texts fill slots 0 to 3, 4 to 11 and 12 to 17. The
    // group sizes must add up to TEXT_COUNT, or the loop would leave slots unset or write past the
    // array.
    int text = 0;
    for (int i = 0; i < INTEGER_COUNT; ++i) {
        integers[i] = in.ReadInt();
        for (int n = 0; n < kTextsAfterInteger[i]; ++n)
            texts[text++] = in.ReadAndAllocateString();
    }
    if (in.IsTruncated()) {
        Logs::errorf("area descriptor \"%s\" is truncated", fileName);
        return false;
    }
    // Done after the truncation check, so a refused file reports no cut texts. Texts are numbered
    // from 1 and slots from 0: text 10 is slot 9.
    for (int n : kShortTexts) {
        if (WorldTexts::Cut(texts[n - 1].get(), SHORT_TEXT_LENGTH))
            Logs::errorf("area descriptor \"%s\": text %d is cut to %d characters", fileName, n, SHORT_TEXT_LENGTH);
    }
    std::copy(std::begin(integers), std::end(integers), m_integers);
    std::move(std::begin(texts), std::end(texts), m_texts);
    return true;
}

int32_t WorldDescriptor::GetInteger(int n) const
{
    return n >= 1 && n <= INTEGER_COUNT ? m_integers[n - 1] : 0;
}

const char* WorldDescriptor::GetText(int n) const
{
    return n >= 1 && n <= TEXT_COUNT ? m_texts[n - 1].get() : "";
}
