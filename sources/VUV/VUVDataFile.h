#pragma once
// The bundle file "vuvdata", read whole and checked before any of it is
// used: this game's catalogue code (4 capital letters and a zero byte), the
// catalogue data version (printable text ended by a zero byte within its 6
// bytes), a signed language count N from 1 on, and N language codes of 2
// capital letters: 12 + 2N bytes in all.

#include <string>

namespace vuv {

class VUVDataFile
{
public:
    // Reads the file through openFile. False when it is missing (traced) or
    // damaged: then an error names it and the reason, and nothing of it is
    // kept.
    bool read();

    // The fields of the file read last; empty texts and no language before.
    const char* game() const;
    const char* version() const;
    int languageCount() const;
    // The code of the language (2 letters); empty outside the list.
    std::string language(int index) const;

private:
    std::string damage() const;

    std::string m_bytes;
};

} // namespace vuv
