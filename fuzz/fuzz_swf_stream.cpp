// Feeds arbitrary bytes through the SWF stream readers, over the buffered
// file and over the zlib inflater, and through the inflater's seeks.
//
// Each input is read three ways: as a program of reader calls over the raw
// bytes (the bytes choose the calls and are their data), as the same program
// over the inflated bytes, and as a sequence of inflater reads and seeks.

#include "../tests/support/MemoryFile.h"

#include "base/tu_file.h"
#include "base/tu_string.h"
#include "base/zlib_adapter.h"
#include "swfplayer/swfplayer_stream.h"
#include "swfplayer/swfplayer_types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace swfplayer;

namespace {

enum
{
    MAX_STEPS = 500,
    MAX_TAG_DEPTH = 8
};

// One reader call chosen by op; the tag depth keeps open and close paired.
void step(stream* s, int op, int* depth)
{
    tu_string text;
    switch (op % 22) {
    case 0:
        s->read_uint(s->read_u8() % 40);
        break;
    case 1:
        s->read_sint(s->read_u8() % 40);
        break;
    case 2:
        s->read_bool();
        break;
    case 3:
        s->align();
        break;
    case 4:
        s->read_s8();
        break;
    case 5:
        s->read_s16();
        break;
    case 6:
        s->read_u32();
        break;
    case 7:
        s->read_vu32();
        break;
    case 8:
        s->read_fixed();
        break;
    case 9:
        s->read_float();
        break;
    case 10:
        s->read_float16();
        break;
    case 11:
        s->read_double();
        break;
    case 12:
        s->read_string(&text);
        break;
    case 13:
        s->read_string_with_length(&text);
        break;
    case 14:
        s->read_string_with_length(s->read_u32(), &text);
        break;
    case 15:
        if (*depth < MAX_TAG_DEPTH) {
            s->open_tag();
            ++*depth;
        }
        break;
    case 16:
        if (*depth > 0) {
            s->close_tag();
            --*depth;
        }
        break;
    case 17: {
        matrix m;
        m.read(s);
        matrix inv;
        inv.set_inverse(m);
        m.concatenate(inv);
        break;
    }
    case 18: {
        cxform c;
        c.read_rgba(s);
        c.concatenate(c);
        c.clamp();
        break;
    }
    case 19: {
        cxform c;
        c.read_rgb(s);
        c.transform(rgba());
        break;
    }
    case 20: {
        rect r;
        r.read(s);
        matrix::identity.transform(&r);
        break;
    }
    case 21:
        s->set_position(s->get_position() - (s->read_u8() & 15));
        break;
    }
}

void run_program(tu_file* input)
{
    stream s(input);
    int depth = 0;
    // Stops once an op byte no longer comes from the input.
    for (int i = 0; i < MAX_STEPS; i++) {
        const int before = s.get_position();
        const int op = s.read_u8();
        if (s.get_position() == before)
            break;
        step(&s, op, &depth);
    }
    while (depth-- > 0)
        s.close_tag();
}

// A tag loop as the movie reader runs it: it must end by itself.
void run_tag_loop(tu_file* input)
{
    stream s(input);
    for (int i = 0; i < MAX_STEPS; i++) {
        const int code = s.open_tag();
        s.close_tag();
        if (code == 0)
            return;
    }
}

void run_inflater_seeks(const uint8_t* data, size_t size)
{
    testsupport::MemoryFile source(data, size);
    std::unique_ptr<tu_file> inflater(zlib_adapter::make_inflater(source.file()));
    uint8_t buffer[512];
    for (size_t i = 0; i + 1 < size && i < 64; i += 2) {
        const int amount = data[i + 1] * 4;
        if (data[i] & 1)
            inflater->set_position(amount);
        else
            inflater->read_bytes(buffer, amount < int(sizeof buffer) ? amount : int(sizeof buffer));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        testsupport::MemoryFile source(data, size);
        std::unique_ptr<tu_file> buffered(get_buffered_file(source.file()));
        run_program(buffered.get());
    }
    {
        testsupport::MemoryFile source(data, size);
        std::unique_ptr<tu_file> buffered(get_buffered_file(source.file()));
        run_tag_loop(buffered.get());
    }
    {
        testsupport::MemoryFile source(data, size);
        std::unique_ptr<tu_file> inflater(zlib_adapter::make_inflater(source.file()));
        run_program(inflater.get());
    }
    {
        testsupport::MemoryFile source(data, size);
        std::unique_ptr<tu_file> inflater(zlib_adapter::make_inflater(source.file()));
        run_tag_loop(inflater.get());
    }
    run_inflater_seeks(data, size);
    return 0;
}
