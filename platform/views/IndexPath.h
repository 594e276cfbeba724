#pragma once
// A row of a table: its section and its row in the section.

namespace platform {

struct IndexPath
{
    int section = 0;
    int row = 0;

    bool operator==(const IndexPath& o) const { return section == o.section && row == o.row; }
    bool operator!=(const IndexPath& o) const { return !(*this == o); }
};

} // namespace platform
