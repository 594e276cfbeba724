#pragma once
// What a table asks of its data source: its sections, their rows, and the
// cell of each row it shows. A cell comes from the table's reuse pool
// (dequeueReusableCell with its identifier) or is made new; either way the
// table takes it.

#include "platform/views/IndexPath.h"

#include <memory>

namespace platform {

class TableView;
class TableViewCell;

class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView& table, int section) = 0;
    virtual std::unique_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& row) = 0;
};

} // namespace platform
