/*
 * A bar with two buttons sits over a table for which the picker is both data source and delegate.
 * Songs and marks are two vectors of equal length, indexed by table row; a tap flips one mark and
 * has the table ask for its cells again. Both buttons end in finish, which gathers the marked
 * songs and calls the owner.
 */
#include "platform/music/SongPicker.h"

#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/music/MusicLibrary.h"

#include <cmath>

namespace platform {

namespace {

const char* const CELL = "Song";
const char* const TICK = "\xE2\x9C\x93"; // U+2713
constexpr float BUTTON_WIDTH = 80.0f;
constexpr float MARGIN = 6.0f;

Button& AddBarButton(View& bar, const char* title, float x, Button::Action action)
{
    // The margin is kept above and below: 44 less twice 6 leaves a button 32 high.
    Button& button = bar.addSubview(std::make_unique<Button>(
        ButtonType::RoundedRect, ViewFrame{ x, MARGIN, BUTTON_WIDTH, SongPicker::BAR_HEIGHT - 2 * MARGIN }));
    button.setTitle(title);
    button.addTouchUpInside(std::move(action));
    return button;
}

} // namespace

SongPicker::SongPicker(const ViewFrame& frame, const MusicLibrary& library, Finished finished)
    : View(frame), m_songs(library.songs()), m_marked(m_songs.size(), false), m_finished(std::move(finished))
{
    setBackgroundColour(Colour::white());
    View& bar = addSubview(std::make_unique<View>(ViewFrame{ 0, 0, frame.width, BAR_HEIGHT }));
    bar.setBackgroundColour(Colour::bytes(110, 132, 162));
    AddBarButton(bar, "Cancel", MARGIN, [this](Button&) { finish(false); });
    // Placed from the right edge: in a frame 320 wide it starts at 320 - 6 - 80 = 234.
    AddBarButton(bar, "Done", frame.width - MARGIN - BUTTON_WIDTH, [this](Button&) { finish(true); });
    m_table = &addSubview(std::make_unique<TableView>(
        ViewFrame{ 0, BAR_HEIGHT, frame.width, frame.height - BAR_HEIGHT }, TableViewStyle::Plain));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->reloadData();
}

std::string SongPicker::rowText(const MediaItem& song)
{
    std::string text = song.title;
    if (!song.artist.empty())
        text += " - " + song.artist;
    // Rounded before it is split, so 119.6 becomes 120 and reads "2:00", not "1:60"; 185.2 reads
    // "3:05". A length that rounds to zero is left out.
    const long seconds = std::lround(song.duration);
    if (seconds > 0) {
        const long rest = seconds % 60;
        text += "  " + std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
    }
    return text;
}

int SongPicker::numberOfRows(TableView&, int)
{
    return static_cast<int>(m_songs.size());
}

std::unique_ptr<TableViewCell> SongPicker::cellForRow(TableView& table, const IndexPath& row)
{
    std::unique_ptr<TableViewCell> cell = table.dequeueReusableCell(CELL);
    if (!cell)
        cell = std::make_unique<TableViewCell>(CELL);
    const size_t index = static_cast<size_t>(row.row);
    cell->textLabel().setText(rowText(*m_songs[index]));
    cell->textLabel().setTextColour(Colour::black());
    // Small enough for a title, an artist and a length on a row.
    cell->textLabel().setFont(Font::system(14.0f));
    // Stays null for an unmarked song and is still handed to the cell below, because a reused cell
    // may carry the tick of the row it showed before.
    std::unique_ptr<Label> tick;
    if (m_marked[index]) {
        tick = std::make_unique<Label>(ViewFrame{ 0, 0, 24, table.rowHeight() });
        tick->setText(TICK);
        tick->setTextColour(Colour::bytes(50, 79, 133));
    }
    cell->setAccessoryView(std::move(tick));
    return cell;
}

void SongPicker::didSelectRow(TableView& table, const IndexPath& row)
{
    const size_t index = static_cast<size_t>(row.row);
    m_marked[index] = !m_marked[index];
    table.deselectRow(row, false);
    table.reloadData();
}

void SongPicker::finish(bool done)
{
    auto picked = std::make_shared<MediaItemCollection>();
    // A cancelled pick skips the loop, so it ends with an empty collection and hands over null,
    // just as "Done" does with nothing marked.
    for (size_t i = 0; done && i < m_songs.size(); ++i) {
        if (m_marked[i])
            picked->items.push_back(m_songs[i]);
    }
    m_finished(picked->items.empty() ? nullptr : picked);
}

} // namespace platform
