#pragma once
// The "key: value" line format of the bundle configuration "oconf.bar" and
// of the configuration cache. Lines end in LF (a CR before it is dropped);
// reading stops at the first empty line or the end. The key is the text
// before the first ':', the value the rest of the line (further ':' belong
// to it; empty without a ':'); leading blanks of both are removed, trailing
// ones stay. Keys longer than 31 and values longer than 255 characters are
// cut.

#include "online/PNFileTable.h"

#include <cstddef>
#include <functional>
#include <string>

class KeyValueLines
{
public:
    static constexpr size_t kMaxKeyLength = 31;
    static constexpr size_t kMaxValueLength = 255;
    // The most a configuration file may hold; a larger one is refused.
    static constexpr int kMaxFileSize = 65536;

    using Visitor = std::function<void(const std::string& key, const std::string& value)>;

    static void Read(const char* text, size_t length, const Visitor& visit);
    // Why the text cannot be a file of this format, which its writers end
    // with a line end and fill with printable text: it is empty, holds a
    // control character, or its last line is cut. Empty when it can be.
    static std::string Damage(const char* text, size_t length);

    enum class FileState
    {
        Missing,
        Damaged,
        Read
    };
    // Reads a whole file through a copy's file table. A file larger than
    // kMaxFileSize or with Damage is Damaged, its contents left empty and
    // the reason in damage, for the caller to log with what it does instead.
    static FileState ReadFile(const char* path, std::string* contents, PNFileTable& files, std::string* damage);
};
