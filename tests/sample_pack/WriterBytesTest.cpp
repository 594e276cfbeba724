// Each format writer against bytes worked out by hand from the file format,
// so that a writer cannot drift along with a reader that shares its mistake.

#include "packkit/ActionAssembler.h"
#include "packkit/AreaDescriptorWriter.h"
#include "packkit/AutomatAssembler.h"
#include "packkit/CarouselDescriptorWriter.h"
#include "packkit/ByteWriter.h"
#include "packkit/ConstantTableWriter.h"
#include "packkit/GmapWriter.h"
#include "packkit/KeyValueFileWriter.h"
#include "packkit/LevelFileWriter.h"
#include "packkit/MusicLibraryWriter.h"
#include "packkit/NativeTextureWriter.h"
#include "packkit/RegistryWriter.h"
#include "packkit/SwavWriter.h"
#include "packkit/TextTableWriter.h"
#include "packkit/TgaImageFile.h"
#include "packkit/VuvConfigWriter.h"
#include "packkit/VuvPackWriter.h"
#include "packkit/VuvResLibWriter.h"
#include "packkit/VuvWindowWriter.h"
#include "packkit/WaveWriter.h"
#include "packkit/WorldListWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Fields()
{
    packkit::ByteWriter little;
    little.int32(0x01020304).int16(-2).string("ab");
    packkit::ByteWriter big(packkit::ByteWriter::BIG);
    big.int32(0x01020304).int16(-2).string("ab");
    return little.append(big).bytes();
}

Bytes CarouselDescriptor()
{
    packkit::CarouselDescriptorWriter descriptor;
    descriptor.cameraFile = "c";
    descriptor.animationFile = "a";
    descriptor.modelFile = "m";
    descriptor.slotFormat = "%d";
    descriptor.slotCount = 7;
    descriptor.left = 1, descriptor.right = 2, descriptor.top = 3, descriptor.bottom = -1;
    return descriptor.build().bytes();
}

Bytes Registry()
{
    packkit::RegistryWriter registry;
    registry.add("A_B", "d/a.b", 7, { 5 }, 9);
    return registry.bytes();
}

Bytes TextTables()
{
    packkit::TextTableWriter texts;
    const int table = texts.addTable("T");
    texts.addText(table, "n", "hi");
    texts.addText(table, "m", "");
    return texts.bytes();
}

Bytes ConstantTable()
{
    return packkit::ConstantTableWriter().addClass("C").addMember("m", -1).bytes();
}

Bytes Descriptor()
{
    packkit::GmapWriter gmap;
    gmap.record().int32(1).string("x");
    gmap.record();
    return gmap.bytes();
}

Bytes WorldList()
{
    packkit::WorldListWriter list;
    list.areaFiles = { "a" };
    list.skyFile = "s";
    list.startLevel = "l";
    return list.bytes();
}

Bytes SoundtrackList()
{
    packkit::MusicLibraryWriter::Track track;
    track.resourceName = "r";
    track.displayName = "d";
    track.number = 1;
    track.values[8] = 2;
    track.extra = { 7 };
    return packkit::MusicLibraryWriter().add(track).bytes();
}

Bytes AreaDescriptor()
{
    return packkit::AreaDescriptorWriter().integer(1, 1).integer(3, 3).text(1, "n").text(18, "r").bytes();
}

Bytes LevelFile()
{
    packkit::LevelFileWriter level;
    level.placedObject({ "o", { 1.5f, -1, 0 }, { 0, 0, 90 }, {} });
    level.record(6);
    return level.bytes();
}

Bytes TriggerRecord()
{
    packkit::LevelFileWriter::TriggerObject trigger;
    trigger.name = "g", trigger.animationFile = "a", trigger.modelFile = "m";
    trigger.position[0] = 1, trigger.position[1] = 2, trigger.position[2] = 3;
    trigger.rotation[1] = 90;
    trigger.enterAnimation = "e", trigger.insideAnimation = "i", trigger.exitAnimation = "x";
    trigger.idleAnimation = "d";
    trigger.cornerA[0] = 1.5f, trigger.cornerB[0] = -1;
    trigger.enterSound = "s";
    return packkit::LevelFileWriter::triggerBody(trigger).bytes();
}

Bytes NativeTexture()
{
    packkit::NativeTexture texture;
    texture.alpha = true;
    texture.data = { 1, 2, 3, 4 };
    return texture.bytes();
}

Bytes PvrtcBlocks()
{
    const uint32_t colors = packkit::pvrtcOpaqueColors(31, 0, 0, 0, 0, 31, true);
    return packkit::pvrtcData({ { 1, 2 }, { 3, colors } }, { 1, 0 });
}

Bytes Automat()
{
    packkit::AutomatAssembler automat("P");
    const int entry = automat.State("e");
    automat.Action(entry, packkit::Code::Fn("f", { packkit::Code::Number(2.0f) }));
    automat.Always(entry, entry);
    return automat.Build();
}

Bytes Actions()
{
    packkit::ActionAssembler code;
    code.constantPool({ "a" }).pushString("b").pushFloat(1.0f).pushDouble(1.0).pushInt(-2);
    return code.pushBool(true).pushNull().pushConstant(300).storeRegister(2).end().bytes();
}

Bytes CataloguePacks()
{
    packkit::VuvPackWriter::Pack first{ "A", { 1 }, { 2 }, "a", "", "", { 3 } };
    packkit::VuvPackWriter::Pack second{ "B", { 4 }, {}, "", "", "", { 5 }, 0 };
    return packkit::VuvPackWriter::textures({ first, second }).bytes();
}

Bytes CatalogueStrings()
{
    return packkit::VuvResLibWriter::strings({ { "a", "b" } }).bytes();
}

Bytes CatalogueWindow()
{
    return packkit::VuvWindowWriter::window({ { 1, 2 }, {} }).bytes();
}

Bytes CatalogueData()
{
    return packkit::VuvConfigWriter::vuvdata("AB", "1.4", { "EN", "FR" }).bytes();
}

Bytes CatalogueConfig()
{
    packkit::VuvConfigWriter::Game game;
    game.code = "C";
    game.priority[0] = 1;
    game.priority[3] = 2;
    game.text[0] = "a";
    game.md5 = "m";
    game.url = "u";
    game.fileName = "f";
    return packkit::VuvConfigWriter::config({ game }).bytes();
}

Bytes CatalogueDemoData()
{
    return packkit::VuvConfigWriter::demodata(1, { { "n", { 9 } } }).bytes();
}

Bytes TargaImage()
{
    // Two pixels, one row: red and half-transparent blue.
    return packkit::TgaImageFile::encode(2, 1, { 255, 0, 0, 255, 0, 0, 255, 128 });
}

Bytes KeyValueLines()
{
    const std::string text = packkit::KeyValueFileWriter("\r\n").add("k", "v:1").add("e", "").text();
    return Bytes(text.begin(), text.end());
}

Bytes WavePcm()
{
    return packkit::WaveWriter::pcm16(8000, 1, { 1, -2 }, { { "LIST", { 'a' } } });
}

Bytes WaveInfo()
{
    return packkit::WaveWriter::file({}, { packkit::WaveWriter::infoList("Ab", "", "C") });
}

// Three frames 0, 7, 0 in one block of nine, padded with 0: codes 4 (to 7,
// index 2), 0xB (back to 0, index 1), 0 (to 1, index 0), 9 (to 0), then 0.
Bytes WaveIma()
{
    return packkit::WaveWriter::imaAdpcm(8000, 1, 8, { 0, 7, 0 });
}

Bytes Swav()
{
    return packkit::SwavWriter::encode({ 7, 0, 0 });
}

struct Case
{
    const char* writer;
    Bytes (*write)();
    Bytes expected;
};

const Case kCases[] = {
    { "ByteWriter, little then big endian", Fields, { 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0x02, 0x00,
                                                      0x00, 0x00, 'a',  'b',  0x01, 0x02, 0x03, 0x04,
                                                      0xFF, 0xFE, 0x00, 0x00, 0x00, 0x02, 'a',  'b' } },
    { "RegistryWriter", Registry, { 1, 0, 0, 0, // entries
                                    3, 0, 0, 0, 'A', '_', 'B', // constant name
                                    5, 0, 0, 0, 'd', '/', 'a', '.', 'b', // path
                                    9, 0, 0, 0, // reserved
                                    7, 0, 0, 0, // size
                                    1, 0, 0, 0, 5,   0,   0,   0 } }, // extra values
    { "TextTableWriter", TextTables, { 1,   0, 0,   0, // tables
                                       2,   0, 0,   0,   1, 0, 'T', // header: texts, name
                                       4,   0, 0,   0,   4, 0, 0,   0, // name block and text block sizes
                                       0,   0, 2,   0, // name offsets
                                       'n', 0, 'm', 0, // names
                                       2,   0, 'h', 'i', 0, // texts
                                       0,   0, 0 } },
    { "ConstantTableWriter", ConstantTable, { 1, 0, 0, 0, 1, 0, 0,   0,    'C',  1,    0,
                                              0, 0, 1, 0, 0, 0, 'm', 0xFF, 0xFF, 0xFF, 0xFF } },
    { "GmapWriter", Descriptor, { 0, 0, 0, 2, // records
                                  0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 1, 'x', 0, 0, 0, 0 } },
    { "NativeTextureWriter", NativeTexture, { 'B',  'T',  'E', 'X', 'p', 'v', 'r', 0, 52, 0, 0, 0, 1, 0,
                                              0,    0,    1,   0,   0,   0,   0,   0, 0,  0, // header size, height, width, mip levels
                                              0x12, 0x80, 0,   0, // 8888 with alpha
                                              4,    0,    0,   0,   32,  0,   0,   0, // data size, bits per pixel
                                              0,    0,    0,   0,   0,   0,   0,   0, 0,  0, 0, 0, 0, 0,
                                              0,    0,    'P', 'V', 'R', '!', 1,   0, 0,  0, 1, 2, 3, 4 } },
    { "PVRTC blocks in storage order", PvrtcBlocks, { 3, 0, 0, 0, 0x01, 0xFC, 0x1F, 0x80, 1, 0, 0, 0, 2, 0, 0, 0 } },
    { "TgaImageFile", TargaImage, { 0,  0,    2, // no id, no colour map, true colour
                                    0,  0,    0,   0,   0, // colour map fields
                                    0,  0,    0,   0,   2,   0, 1, 0, // origin, width, height
                                    32, 0x28, // bits per pixel; 8 alpha bits, top-left origin
                                    0,  0,    255, 255, 255, 0, 0, 128 } }, // B, G, R, A
    { "KeyValueFileWriter", KeyValueLines, { 'k', ':', ' ', 'v', ':', '1', '\r', '\n', 'e', ':', ' ', '\r', '\n' } },
    { "AutomatAssembler", Automat, { 1,  0, 0, 0, 0,   0, 0, 0,    2, 0, 0,    0,    'P', 0, // header, name
                                     1,  0, 0, 0, // states
                                     2,  0, 0, 0, 'e', 0, 0, 0,    0, 0, // name, normal state
                                     1,  0, 0, 0, 26,  0, 0, 0, // one action of 26 bytes:
                                     40, 0, 0, 0, 0,   0, 0, 0x40, //   push 2.0
                                     30, 0, 0, 0, 0,   0, 0, 0,    1, 0, 0,    0, //   call by name, slot 0, 1 token
                                     2,  0, 0, 0, 'f', 0, //   "f"
                                     0,  0, 0, 0, //   no extra block
                                     1,  0, 0, 0, 0,   0, 0, 0, // one transition, to state 0,
                                     8,  0, 0, 0, 40,  0, 0, 0,    0, 0, 0x80, 0x3F, 0,   0, 0, 0 } }, // when 1.0
    { "ActionAssembler", Actions, { 0x88, 4, 0, 1, 0,    'a',  0, // constant pool of one
                                    0x96, 3, 0, 0, 'b',  0, // push string
                                    0x96, 5, 0, 1, 0,    0,    0x80, 0x3F, // push float 1.0
                                    0x96, 9, 0, 6, 0,    0,    0xF0, 0x3F,
                                    0,    0, 0, 0, // push double 1.0, high word first
                                    0x96, 5, 0, 7, 0xFE, 0xFF, 0xFF, 0xFF, // push int -2
                                    0x96, 2, 0, 5, 1, // push true
                                    0x96, 1, 0, 2, // push null
                                    0x96, 3, 0, 9, 0x2C, 0x01, // push constant 300
                                    0x87, 1, 0, 2, // store register 2
                                    0x00 } },
    { "VuvPackWriter", CataloguePacks, { 2,   0,  0, 0, // packs
                                         'A', 0,  0, 0, 0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 42, 0, 0, 0, // name, offset
                                         'B', 0,  0, 0, 0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 74, 0, 0, 0,
                                         0,   1,  0, 0, 0,   1, // 42: cover
                                         0,   1,  0, 0, 0,   2, // 48: icon
                                         2,   0,  0, 0, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, // three texts
                                         0,   1,  0, 0, 0,   3, // screenshot
                                         0,   1,  0, 0, 0,   4, // 74: cover
                                         1,   48, 0, 0, 0, // icon: a reference
                                         0,   0,  0, 0, 0,   0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,  0, 5 } },
    { "VuvResLibWriter", CatalogueStrings, { 3,   0, 0, 0, 0,   0, 8, 0, 0, 0, 14, 0, 0, 0, // N, offsets
                                             'a', 0, 0, 0, 'b', 0, 0, 0, // texts
                                             2,   0, 4, 0, 8,   0 } }, // K, byte offsets
    { "CarouselDescriptorWriter",
      CarouselDescriptor,
      { 0,   0, 0, 1, 'c', 0, 0, 0, 1, 'a', 0, 0, 0, 1, 'm', 0, 0,    0,    2,    '%',
        'd', // camera, animation, model, format
        0,   0, 0, 7, 0,   0, 0, 1, 0, 0,   0, 2, 0, 0, 0,   3, 0xFF, 0xFF, 0xFF, 0xFF } }, // slots, left, right, top, bottom
    { "WorldListWriter",
      WorldList,
      { 0, 0, 0, 1, 0,   0, 0, 1, 'a', // one area
        0, 0, 0, 1, 's', 0, 0, 0, 0,   0, 0, 0, 1, 'l', 0, 0, 0, 0 } }, // sky, start name, level, last
    { "MusicLibraryWriter",
      SoundtrackList,
      { 0, 0, 0, 1, 0,   0, 0, 63, // one entry of 63 bytes
        0, 0, 0, 1, 0,   0, 0, 1,  'r', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // number, resource name, two texts and a number
        0, 0, 0, 0, 0,   0, 0, 0,  0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0,   0, 0, 0,  0,   0, 0, 0, 0, 2, // nine
        0, 0, 0, 1, 'd', 7 } }, // display name, extra
    { "AreaDescriptorWriter",
      AreaDescriptor,
      { 0, 0, 0, 1, 0, 0, 0, 1, 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // integer 1, texts 1 to 4
        0, 0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // integer 2, texts 5 to 8
        0, 0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0, 0, 0, 0, 0, // texts 9 to 12
        0, 0, 0, 3, 0, 0, 0, 0, 0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // integer 3, texts 13 to 16
        0, 0, 0, 0, 0, 0, 0, 1, 'r' } }, // texts 17, 18
    { "LevelFileWriter", LevelFile, { 0, 0, 0,    2, // records
                                      0, 0, 0,    45, 0,    0,    0, 0, 0, 0,    0, 1, 'o', // size, kind 0, name
                                      0, 1, 0x80, 0,  0xFF, 0xFF, 0, 0, 0, 0,    0, 0, // 1.5, -1, 0 in 16.16
                                      0, 0, 0,    0,  0,    0,    0, 0, 0, 0x5A, 0, 0, // angles 0, 0, 90
                                      0, 0, 0,    0,  0,    0,    0, 0, 0, 0,    0, 0, // unused
                                      0, 0, 0,    4,  0,    0,    0, 6 } }, // size, kind 6
    { "LevelFileWriter, trigger record",
      TriggerRecord,
      { 0,    0,    0,    6, 0,   0, 0, 1,  'g', 0,   0, 0, 1, 'a', // kind 6, name, animation file
        0,    0,    0,    0, 0,   0, 0, 1,  'm', // unused, model file
        0,    0,    0,    1, 0,   0, 0, 2,  0,   0,   0, 3, // position 1, 2, 3
        0,    0,    0,    0, 0,   0, 0, 90, 0,   0,   0, 0, // rotation 0, 90, 0
        0,    0,    0,    0, 0,   0, 0, 0,  0,   0,   0, 0, // unused
        0,    0,    0,    1, 'e', 0, 0, 0,  1,   'i', 0, 0, 0, 1,   'x', 0, 0, 0, 1, 'd', // clips
        0,    1,    0x80, 0, 0,   0, 0, 0,  0,   0,   0, 0, // corner A: 1.5, 0, 0 in 16.16
        0xFF, 0xFF, 0,    0, 0,   0, 0, 0,  0,   0,   0, 0, // corner B: -1, 0, 0
        0,    0,    0,    1, 's', 0, 0, 0,  0,   0,   0, 0, 0 } }, // sounds
    { "VuvWindowWriter", CatalogueWindow, { 2, 0, 0, 0, 1, 2, 0, 0, 0, 0 } },
    { "VuvConfigWriter, vuvdata",
      CatalogueData,
      { 'A', 'B', 0, 0, 0, // game code
        '1', '.', '4', 0, 0, 0, // version
        2, 'E', 'N', 'F', 'R' } }, // languages
    { "VuvConfigWriter, configuration",
      CatalogueConfig,
      { 'v', '1', '.', '4', '.', '0', 1,   0,   0, 0, // version, records
        'C', 0,   0,   0,   'X', 'X', 'X', 'X', // code, demo code
        1,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 2, 0, 0, 0, // priorities
        1,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0, 0,  0, 0, 0, 0, // text lengths
        'a', // texts
        'm', 0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, // MD5
        0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 1, 'u', 1, 'f' } }, // URL, file name
    { "VuvConfigWriter, demodata", CatalogueDemoData, { 1, 0, 0, 0, 1, 0, 0, 0, 'n', 1, 0, 0, 0, 9 } },
    { "WaveWriter, PCM",
      WavePcm,
      { 'R',  'I',  'F', 'F', 50,   0,    0, 0, 'W', 'A', 'V',  'E', // RIFF size, form
        'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,    0, // format 16 bytes: PCM, mono
        0x40, 0x1F, 0,   0,   0x80, 0x3E, 0, 0, 2,   0,   16,   0, // 8000 Hz, 16000 bytes/s, frames of 2, 16 bits
        'L',  'I',  'S', 'T', 1,    0,    0, 0, 'a', 0, // one byte and its pad
        'd',  'a',  't', 'a', 4,    0,    0, 0, 1,   0,   0xFE, 0xFF } },
    { "WaveWriter, song tags",
      WaveInfo,
      { 'R', 'I', 'F', 'F', 62, 0,    0,    0, 'W', 'A',  'V',  'E', 'f', 'm', 't', ' ', 16, 0, 0,
        0,   1,   0,   1,   0,  0x22, 0x56, 0, 0,   0x44, 0xAC, 0,   0,   2,   0,   16,  0, // the default format: PCM, mono, 22050 Hz
        'L', 'I', 'S', 'T', 26, 0,    0,    0, 'I', 'N',  'F',  'O', // 4 + 12 + 10 bytes
        'I', 'N', 'A', 'M', 3,  0,    0,    0, 'A', 'b',  0,    0, // "Ab", its zero and the pad byte
        'I', 'P', 'R', 'D', 2,  0,    0,    0, 'C', 0 } }, // no artist
    { "WaveWriter, IMA ADPCM",
      WaveIma,
      { 'R', 'I', 'F', 'F', 60,   0,    0, 0, 'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',
        20,  0,   0,   0, // format 20 bytes
        17,  0,   1,   0,   0x40, 0x1F, 0, 0, 0xC7, 0x1B, 0,   0, // IMA, mono, 8000 Hz, 8000 x 8 / 9 bytes/s
        8,   0,   4,   0,   2,    0,    9, 0, // blocks of 8, 4 bits, 2 more bytes: 9 frames a block
        'f', 'a', 'c', 't', 4,    0,    0, 0, 3,    0,    0,   0, // 3 frames
        'd', 'a', 't', 'a', 8,    0,    0, 0, 0,    0,    0,   0,   0xB4, 0x90, 0,   0 } }, // state 0, index 0; codes
    { "SwavWriter",
      Swav,
      { 'S',  'W', 'A', 'V', 0x22, 0x56, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, // tag, 22050 Hz, 3 frames, 2 bytes
        0,    0,   0,   0,   0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // to byte 40
        0,    0,   0,   0, // initial state
        0xB4, 0x00 } }, // codes 4, 0xB, 0 and a silent pad
};

TEST(FormatWriters, WriteTheBytesOfTheirFormats)
{
    for (const Case& c : kCases)
        EXPECT_EQ(c.write(), c.expected) << c.writer;
}

} // namespace
