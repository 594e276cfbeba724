#pragma once
// The song picker, as the phone's media picker shows the music library: a
// bar with "Cancel" and "Done" over a list of the library's songs, a row a
// song ("title - artist  m:ss"), of which several may be picked: a tap marks
// a song (a tick at the row's end) and a second tap unmarks it. "Done" hands
// the marked songs over as one collection in library order; "Cancel", or
// "Done" with none marked, hands over nothing. The songs are those of the
// library when the picker was made.

#include "platform/music/MediaItem.h"
#include "platform/views/TableView.h"
#include "platform/views/View.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

class MusicLibrary;

class SongPicker : public View, private TableViewDataSource, private TableViewDelegate
{
public:
    static constexpr float BAR_HEIGHT = 44.0f;

    // Null for a cancelled pick. The picker may be taken away from here,
    // not destroyed.
    using Finished = std::function<void(MediaCollectionRef picked)>;

    SongPicker(const ViewFrame& frame, const MusicLibrary& library, Finished finished);

    // What a song's row shows.
    static std::string rowText(const MediaItem& song);
    bool isMarked(int row) const { return m_marked[static_cast<size_t>(row)]; }

private:
    int numberOfRows(TableView& table, int section) override;
    std::unique_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& row) override;
    void didSelectRow(TableView& table, const IndexPath& row) override;
    void finish(bool done);

    std::vector<MediaItemRef> m_songs;
    std::vector<bool> m_marked;
    Finished m_finished;
    TableView* m_table = nullptr;
};

} // namespace platform
