/*
 * Loads the interface texts of one language into two static buffers and hands them out as UTF-8.
 * The first buffer holds the 16-bit units of all texts in a row, the second the position where
 * each text after the first starts. AllocStringBuffers must run before LoadTexts; GetNSString may
 * be called at any time and gives an empty text when nothing is loaded.
 */
#include "VUV/VUVcStr.h"

#include "VUV/VUVFiles.h"
#include "VUV/VUVResLib.h"
#include "VUV/VUVText.h"
#include "VUV/VUVTrace.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

namespace vuv {

// Language n uses entries 2n and 2n + 1. The 104 offset bytes are the count and 51 offsets, two
// bytes each, and the longest text entry, 2074 units, sets kMaxUnits.
const VUVcStr::LangInfo VUVcStr::LANG_INFO[kLanguageCount] = {
    { 0, 1, 51, 1596, 104 }, { 2, 3, 51, 1988, 104 }, { 4, 5, 51, 2074, 104 },
    { 6, 7, 51, 2066, 104 }, { 8, 9, 51, 1828, 104 }, { 10, 11, 51, 1096, 104 },
};

uint32_t* VUVcStr::_StrMgr_Packs = nullptr;
int32_t* VUVcStr::_StrMgr_Offsets = nullptr;

namespace {

// Low byte first: the bytes 0x34 0x12 give 0x1234. The caller must make sure that both bytes
// exist.
uint16_t unitAt(const std::vector<uint8_t>& bytes, size_t index)
{
    return uint16_t(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

struct LibraryCloser
{
    void operator()(VUVResLib* library) const { VUVResLib::Close(library); }
};

} // namespace

void VUVcStr::AllocStringBuffers()
{
    Free();
    _StrMgr_Packs = new uint32_t[kMaxUnits]();
    _StrMgr_Offsets = new int32_t[kTextCount];
    clear();
}

void VUVcStr::Free()
{
    delete[] _StrMgr_Packs;
    delete[] _StrMgr_Offsets;
    _StrMgr_Packs = nullptr;
    _StrMgr_Offsets = nullptr;
}

// Zeroed units also make text 0 empty, as it has no offset and starts at unit 0.
void VUVcStr::clear()
{
    std::fill_n(_StrMgr_Packs, kMaxUnits, 0u);
    // Ids the offsets entry does not reach start past the texts: empty.
    std::fill_n(_StrMgr_Offsets, kTextCount, kMaxUnits);
}

int VUVcStr::LoadTexts(int language)
{
    assert(_StrMgr_Packs && "AllocStringBuffers comes first");
    clear();
    // The range check comes first, as it guards the index into LANG_INFO.
    if (language < 0 || language >= kLanguageCount || !readLanguage(LANG_INFO[language])) {
        trace(1, "strings.bar: the texts of language %d are refused\n", language);
        clear();
    }
    return 1;
}

bool VUVcStr::readLanguage(const LangInfo& row)
{
    char path[kPathSize];
    if (!GetFileName("strings.bar", path))
        return false;
    std::unique_ptr<VUVResLib, LibraryCloser> library(VUVResLib::Open(path));
    std::vector<uint8_t> texts, offsets;
    if (!library || !library->ReadFile(texts, row.textEntry, kMaxUnits * 2) ||
        !library->ReadFile(offsets, row.offsetsEntry, size_t(row.offsetsBytes)) || offsets.size() < 2)
        return false;
    // The count comes from the file, so it is checked against the offsets buffer and the bytes
    // read: 51 offsets need 104 bytes.
    const size_t count = unitAt(offsets, 0);
    if (count > size_t(kTextCount) || offsets.size() < 2 * (count + 1))
        return false;
    // This copy has no bound of its own and relies on the size limit given to ReadFile.
    for (size_t i = 0; i < texts.size() / 2; ++i)
        _StrMgr_Packs[i] = unitAt(texts, i);
    for (size_t k = 0; k < count; ++k) {
        // Byte offsets become unit positions. A start below the previous one means that the 16-bit
        // offset has wrapped, and 65,536 bytes are 32,768 units.
        int32_t start = unitAt(offsets, k + 1) / 2;
        if (k > 0 && start < _StrMgr_Offsets[k - 1])
            start += 32768;
        _StrMgr_Offsets[k] = start;
    }
    return true;
}

std::string VUVcStr::GetNSString(int id)
{
    std::string text;
    // Id kTextCount is valid, because text id uses offset id - 1.
    if (!_StrMgr_Packs || id < 0 || id > kTextCount)
        return text;
    const int32_t start = id == 0 ? 0 : _StrMgr_Offsets[id - 1];
    if (start < 0 || start >= kMaxUnits)
        return text;
    const uint32_t* first = _StrMgr_Packs + start;
    // A text without its closing 0 ends at the end of the buffer.
    const uint32_t* end = std::find(first, static_cast<const uint32_t*>(_StrMgr_Packs + kMaxUnits), 0u);
    appendUtf16(text, first, size_t(end - first));
    return text;
}

bool VUVcStr::GetFileName(const char* name, char* out)
{
    return vuv::GetFileName(name, false, out);
}

} // namespace vuv
