#pragma once
// What a table tells its delegate and asks of it: the height of a row (the
// table's row height unless overridden) and the row a tap selected; as the
// table's scroll delegate it also hears of scrolling.

#include "platform/views/IndexPath.h"
#include "platform/views/ScrollViewDelegate.h"

namespace platform {

class TableView;

class TableViewDelegate : public ScrollViewDelegate
{
public:
    virtual float heightForRow(TableView& table, const IndexPath& row);
    virtual void didSelectRow(TableView&, const IndexPath&) { }
};

} // namespace platform
