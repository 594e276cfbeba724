// Feeds arbitrary bytes to the readers of the music files: the soundtrack
// list "MusicLibrary.gmap", the master playlist "masterplaylist.sav" (whose
// tracks must survive a save and a second load unchanged) and the music
// library's song file, whose songs then go through every listing and text of
// the media handles. The first byte picks the reader; the rest is the file.
#include "FuzzScratch.h"

#include "IO/Audio/MusicArray.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "platform/music/MusicLibrary.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

SoundManager* s_sounds = nullptr;

void ReadSoundtrack(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile("MusicLibrary.gmap", data, size);
    const MusicArray list(path.c_str());
    for (int i = 0; i < list.GetCount(); ++i)
        list.Find(list.Get(i)->m_resourceName.get());
}

std::string ReadBack(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReadPlaylist(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile(MusicPlayer::kPlaylistFile, data, size);
    // A player loads the file and saves what it read as it goes; a second
    // one must read that back unchanged.
    {
        const MusicPlayer player(*s_sounds);
    }
    const std::string saved = ReadBack(path);
    {
        const MusicPlayer player(*s_sounds);
    }
    if (ReadBack(path) != saved)
        std::abort();
}

// Every listing of every query kind, its texts and ids, and a queue of it.
void BrowseLibrary(const uint8_t* data, size_t size)
{
    platform::MusicLibrary& library = platform::MusicLibrary::defaultLibrary();
    library.clear();
    library.readText(reinterpret_cast<const char*>(data), size);
    MP_Initialize();
    const int player = MP_CreateMusicPlayerController(MP_PLAYER_APPLICATION);
    char text[cMediaPlayer::kTextSize];
    for (int kind = 1; kind <= 9; ++kind) {
        const int query = MP_createQuery(kind);
        const int count = MP_GetCollectionSize(query);
        for (int i = 0; i < count && i < 64; ++i) {
            if (MP_GetCollectionItem(query, i, text) > 255 || std::strlen(text) > 255)
                std::abort();
            MP_GetCollectionItemId(query, i);
        }
        MP_SetQueueWithQuery(player, query);
        MP_Play(player);
        MP_Skip(player, MP_SKIP_NEXT);
        if (MP_GetPlayingItemName(player, text) > 255)
            std::abort();
        if (count > 0 && MP_SetArtist(query, count - 1) == 0)
            MP_GetCollectionItemNoQuery(0, text);
        MP_ReleaseMediaObject(query);
    }
    MP_ShutDown();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FileSystemIPhone::setDocumentsPath(FuzzScratchFolder().c_str());
    // No registry: a table without sounds, which the playlist needs none of.
    s_sounds = new SoundManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 16)
        return 0;
    switch (data[0] % 3) {
    case 0:
        ReadSoundtrack(data + 1, size - 1);
        break;
    case 1:
        ReadPlaylist(data + 1, size - 1);
        break;
    default:
        BrowseLibrary(data + 1, size - 1);
        break;
    }
    return 0;
}
