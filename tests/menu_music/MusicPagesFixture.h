#pragma once
// A menu over a movie with the music-library pages, a device library of 40
// songs (". Artist A - Song 00" to ". Artist D - Song 39", ids 1000 to 1039,
// four artists in turn, three playlists "Mix 0" to "Mix 2" in turn), an
// empty master playlist and a view that records the activity indicator.
// Tests read what reached the movie from `_root.calls` and the list clip.
#include "Core/Application.h"
#include "Game/Menus/VLRenderFX.h"
#include "IO/Audio/MusicPlayer.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "packkit/MenuMovieKit.h"
#include "platform/music/MusicLibrary.h"
#include "support/MenuHarness.h"
#include "support/QuietView.h"
#include "swfplayer/as_value.h"
#include "swfplayer/character.h"

#include <cstdio>
#include <string>
#include <vector>

namespace musictest {

class IndicatorView : public testsupport::QuietView
{
public:
    void ShowActivityIndicator(bool show) override { shown.push_back(show); }

    std::vector<bool> shown;
};

class MusicPagesTest : public testsupport::MenuHarness
{
protected:
    static constexpr int kSongs = 40;
    static constexpr unsigned long long kFirstId = 1000;

    void SetUp() override
    {
        packkit::MenuMovieKit kit;
        // Once the game has closed the pages, the movie leaves them.
        kit.musicPages(kit.deviceFont("Capture it"),
                       packkit::ActionAssembler()
                           .pushString("_root")
                           .getVariable()
                           .pushString("left")
                           .pushBool(true)
                           .action(packkit::ActionAssembler::SET_MEMBER)
                           .bytes());
        m_extraFiles.push_back({ "music.swf", kit.finish() });
        FillLibrary(platform::MusicLibrary::defaultLibrary());
        MenuHarness::SetUp();
        m_app.SetView(&m_view);
        menu = &makeMenu<testsupport::HarnessMenu>();
        menu->Init("./music.swf");
    }

    void TearDown() override
    {
        MenuHarness::TearDown();
        m_app.SetView(nullptr);
    }

    virtual void FillLibrary(platform::MusicLibrary& library)
    {
        for (int i = 0; i < kSongs; ++i) {
            char title[16];
            std::snprintf(title, sizeof title, "Song %02d", i);
            library.addSong({ kFirstId + i, std::string("Artist ") + char('A' + i % 4), title, "Album",
                              "Mix " + std::to_string(i % 3) });
        }
    }

    static std::string SongText(int i)
    {
        char text[64];
        std::snprintf(text, sizeof text, ". Artist %c - Song %02d", 'A' + i % 4, i);
        return text;
    }

    MusicPlayer& master() { return *m_app.m_musicPlayer; }
    cMediaPlayer& library() { return *m_app.m_musicLibrary; }
    void send(const char* command, const char* args) { menu->OnFSCommand(command, args); }

    // The calls the movie saw since the last take.
    std::vector<std::string> takeCalls()
    {
        std::vector<std::string> lines = calls(menu->movie());
        menu->SetFlashVariable("calls", "");
        return lines;
    }

    // The first `rows` rows a logged root function was handed, from its line.
    static std::vector<std::string> Rows(const std::vector<std::string>& lines, const std::string& function, int rows)
    {
        for (const std::string& line : lines) {
            if (line.rfind(function + "(", 0) != 0)
                continue;
            std::vector<std::string> fields;
            size_t at = function.size() + 1;
            for (size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
                fields.push_back(line.substr(comma + 1, line.find_first_of(",)", comma + 1) - comma - 1));
            fields.resize(static_cast<size_t>(rows));
            return fields;
        }
        return { "(" + function + " not called)" };
    }

    std::string listMember(const char* name)
    {
        swfplayer::as_value value;
        swfplayer::character* list = menu->m_listClip.get_ptr();
        if (!list || !list->get_member(name, &value))
            return "(none)";
        return value.to_string();
    }

    std::vector<std::string> masterTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < master().GetNbOfTrack(); ++i)
            texts.push_back(master().GetTrackName(i));
        return texts;
    }

    void addToMaster(std::initializer_list<int> songs)
    {
        for (int song : songs)
            master().AddTrack(kFirstId + song, SongText(song).c_str());
    }

    IndicatorView m_view;
    testsupport::HarnessMenu* menu = nullptr;
};

} // namespace musictest
