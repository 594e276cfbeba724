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
    // Reads a whole file through a copy's file table; false (traced through
    // the copy's trace) when it is missing, unreadable or larger than
    // kMaxFileSize.
    static bool ReadFile(const char* path, std::string* contents, PNFileTable& files,
                         void (*trace)(const char* format, ...));
};
