// The logo movie "zlogo.m4v" beside "_packMac", where the game's start-up
// looks for it: MPEG-4 video in an MP4 container, drawn by LogoMovieLayout.h
// and encoded by FFmpeg. The movie plays no sound, so it has no sound track.

#include "LogoMovieLayout.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/Mpeg4MovieWriter.h"

void WriteLogoMovieSamples(PackFolder& pack)
{
    std::string error;
    const std::vector<uint8_t> bytes =
        packkit::Mpeg4MovieWriter::bytes(logo_movie::Movie(), logo_movie::DrawFrame, error);
    if (bytes.empty())
        pack.fail("zlogo.m4v: " + error);
    else
        pack.addBesidePack("zlogo.m4v", bytes);
}
