// The social overlay's sprite pack "ovq_res.pak", beside "_packMac" in the
// bundle folder (zlib records): the sprites "menu" (buttons, frames and icons
// of every screen) and "flag" (the country flags), each a ".bsprite" over its
// own ".gtx" atlas, drawn by the generator from the frame tables below
// (OverlayArt.h). Each screen adds the frames it draws to the menu table;
// frames not listed are empty.

#include "OverlayArt.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/OverlayPackWriter.h"

#include <string>
#include <vector>

namespace {

// The screens draw menu frames up to 289.
constexpr int kMenuFrames = 300;

// The loading animation, frames 232 to 239 (one a frame, modulo 8): eight
// squares on a ring, the frame's own one lit.
constexpr int kLoadingFirstFrame = 232;
constexpr int kRing[8][2] = {
    { 11, 0 }, { 8, 8 }, { 0, 11 }, { -8, 8 }, { -11, 0 }, { -8, -8 }, { 0, -11 }, { 8, -8 }
};

std::vector<ArtFrame> MenuFrames()
{
    std::vector<ArtFrame> frames;
    for (int lit = 0; lit < 8; ++lit) {
        ArtFrame frame{ kLoadingFirstFrame + lit, 32, 32, {}, {} };
        for (int k = 0; k < 8; ++k)
            frame.boxes.push_back({ 13 + kRing[k][0], 13 + kRing[k][1], 6, 6, k == lit ? 0xFFFFFFFF : 0x80A0A0A0, 0 });
        frames.push_back(frame);
    }
    return frames;
}

// The profile's country codes, indexed from 1: flag frame i shows country i.
const char* const kCountryCodes[] = {
    "US", "AR", "AU", "AT", "BE", "BW", "BR", "BG", "CF", "CM", "CA", "CL", "CO", "HR", "CZ", "DK", "DO",
    "FI", "FR", "EC", "EG", "SV", "EE", "DE", "GR", "GT", "GN", "HN", "HK", "HU", "IN", "ID", "IE", "IT",
    "CI", "JM", "JP", "JO", "KE", "LV", "LI", "LT", "LU", "MO", "MK", "MG", "MY", "ML", "MT", "MU", "MX",
    "MD", "ME", "NL", "NZ", "NI", "NE", "NO", "PA", "PY", "PE", "PH", "PL", "PT", "PR", "RO", "RU", "AS",
    "SN", "SG", "ZA", "ES", "SI", "SE", "CH", "TW", "TH", "TR", "AE", "GB", "UY", "VG", "VE",
};
constexpr int kCountries = sizeof kCountryCodes / sizeof kCountryCodes[0];
static_assert(kCountries == 83, "the profile lists 83 countries");

// Made-up flags: two bands of different colours picked by the country's
// index, framed, with the country's code on them; 78 x 53, the size the
// screens scale from.
constexpr int kFlagWidth = 78, kFlagHeight = 53;
const uint32_t kBands[] = { 0xFFC0392B, 0xFF2E86C1, 0xFF27AE60, 0xFFD4AC0D, 0xFF8E44AD, 0xFFE67E22, 0xFF16A085 };
constexpr int kBandColours = sizeof kBands / sizeof kBands[0];

std::vector<ArtFrame> FlagFrames()
{
    std::vector<ArtFrame> frames;
    for (int i = 1; i <= kCountries; ++i) {
        const int topColour = i % kBandColours;
        const int bottomColour = (topColour + 1 + i / kBandColours % (kBandColours - 1)) % kBandColours;
        const uint32_t top = kBands[topColour], bottom = kBands[bottomColour];
        ArtFrame frame{ i, kFlagWidth, kFlagHeight, {}, {} };
        frame.boxes = { { 0, 0, kFlagWidth, kFlagHeight / 2, top, 0 },
                        { 0, kFlagHeight / 2, kFlagWidth, kFlagHeight - kFlagHeight / 2, bottom, 0 },
                        { 0, 0, kFlagWidth, kFlagHeight, 0, 0xFF202020 } };
        frame.label = { kCountryCodes[i - 1], 22, true, 0xFFFFFFFF };
        frames.push_back(frame);
    }
    return frames;
}

bool AddSprite(packkit::OverlayPackWriter& pack, const std::string& name, const std::vector<ArtFrame>& frames,
               int frameCount, int atlasWidth, std::string& error)
{
    ArtSprite art;
    if (!DrawArtSprite(frames, frameCount, atlasWidth, art, error)) {
        error = name + ": " + error;
        return false;
    }
    pack.add(name + ".bsprite", art.sprite);
    pack.add(name + ".gtx", art.atlas.bytes());
    return true;
}

} // namespace

void WriteOverlayArtSamples(PackFolder& folder)
{
    packkit::OverlayPackWriter pack(packkit::OverlayPackWriter::ZLIB);
    std::string error;
    if (!AddSprite(pack, "menu", MenuFrames(), kMenuFrames, 256, error) ||
        !AddSprite(pack, "flag", FlagFrames(), kCountries + 1, 1024, error)) {
        folder.fail("ovq_res.pak: " + error);
        return;
    }
    folder.addBesidePack("ovq_res.pak", pack.bytes());
}
