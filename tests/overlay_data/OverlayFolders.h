#pragma once
// What the overlay data tests share: a bundle folder (the overlay's resource
// folder) and a Documents folder of their own, and bytes written by hand.

#include "IO/FileSystem/FileSystemIPhone.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace overlaytest {

using Bytes = std::vector<uint8_t>;

// Bytes from numbers and texts, in order: Join({ Text("ab"), Of({ 0, 1 }) }).
inline Bytes Of(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int v : values)
        bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

inline Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline Bytes Zeros(size_t count)
{
    return Bytes(count, 0);
}

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline std::string AsString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class OverlayFolders : public ::testing::Test
{
protected:
    OverlayFolders()
    {
        orvix::OVQSetResourcePath(bundle.path().c_str());
        FileSystemIPhone::setDocumentsPath(documents.path().c_str());
        orvix::InitMacPathForOVQ();
    }

    void writeBundle(const std::string& name, const Bytes& bytes) const { bundle.write(name, AsString(bytes)); }
    Bytes readDocuments(const std::string& name) const { return Text(documents.read(name)); }

    testsupport::ScratchFolder bundle;
    testsupport::ScratchFolder documents;
};

} // namespace overlaytest
