#pragma once
// The FILTERLIST of a SWF 8 place record or button record.

namespace swfplayer {

class stream;
struct effect;

// Reads a filter count and that many filters, appending the drop shadows,
// blurs and glows to the effect's filters (earlier entries stay) and reading
// past the other kinds. False, logged, when the list runs past the end of
// its tag: what follows it in the record cannot be trusted.
bool read_filter_list(stream* in, effect& fx);

} // namespace swfplayer
