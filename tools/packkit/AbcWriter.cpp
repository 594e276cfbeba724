/*
 * Turns a Block of ActionScript bytecode tables into the byte layout of an ABC file, and wraps
 * such bytes in an SWF tag. The sections go out in one fixed order, each appending to the shared
 * output m_out, so the order of calls is the file format itself. Counts, flags and kind bytes tell
 * a reader what follows, as the sections carry no overall length. Indices are written just as the
 * Block gives them, so the caller must keep them consistent across tables.
 */
#include "packkit/AbcWriter.h"

#include <cstring>

namespace packkit {

std::vector<uint8_t> AbcWriter::write(const Block& block)
{
    AbcWriter w;
    w.versionAndPools(block).methods(block).metadata(block).classes(block).scripts(block).bodies(block);
    return w.bytes();
}

// Entry 0 of a pool is implied and not written, so the count is one more than the entries: three
// ints give a count of 4 and take indices 1 to 3. An empty pool writes emptyCount instead.
template <class T, class Write>
void AbcWriter::pool(const std::vector<T>& entries, uint32_t emptyCount, Write write)
{
    u30(entries.empty() ? emptyCount : uint32_t(entries.size() + 1));
    for (const T& entry : entries)
        write(entry);
}

AbcWriter& AbcWriter::versionAndPools(const Block& b)
{
    u16(16).u16(46);
    // The cast keeps the bit pattern, so -1 is written as 0xFFFFFFFF.
    pool(b.ints, b.emptyPoolCount, [this](int32_t v) { u30(uint32_t(v)); });
    pool(b.uints, b.emptyPoolCount, [this](uint32_t v) { u30(v); });
    pool(b.doubles, b.emptyPoolCount, [this](double v) { d64(v); });
    pool(b.strings, b.emptyPoolCount, [this](const std::string& s) { string(s); });
    pool(b.namespaces, b.emptyPoolCount,
         [this](const std::pair<uint8_t, uint32_t>& ns) { u8(ns.first).u30(ns.second); });
    pool(b.nsSets, b.emptyPoolCount, [this](const std::vector<uint32_t>& set) {
        // Unlike a pool's count, this is the exact number of namespaces.
        u30(uint32_t(set.size()));
        for (uint32_t ns : set)
            u30(ns);
    });
    pool(b.multinames, b.emptyPoolCount, [this](const Multiname& m) {
        u8(m.kind);
        // The kind alone tells a reader which fields follow, and their order varies: the namespace
        // precedes the name in a QName, but the set follows it in a Multiname.
        switch (m.kind) {
        case 0x07: // QName, QNameA
        case 0x0D:
            u30(m.ns).u30(m.name);
            break;
        case 0x0F: // RTQName, RTQNameA
        case 0x10:
            u30(m.name);
            break;
        case 0x09: // Multiname, MultinameA
        case 0x0E:
            u30(m.name).u30(m.nsSet);
            break;
        case 0x1B: // MultinameL, MultinameLA
        case 0x1C:
            u30(m.nsSet);
            break;
        case 0x1D: // a generic type and its parameters
            u30(m.name).u30(uint32_t(m.params.size()));
            for (uint32_t param : m.params)
                u30(param);
            break;
        default: // RTQNameL, RTQNameLA: nothing
            break;
        }
    });
    return *this;
}

AbcWriter& AbcWriter::methods(const Block& b)
{
    u30(uint32_t(b.methods.size()));
    for (const Method& m : b.methods) {
        u30(uint32_t(m.paramTypes.size())).u30(m.returnType);
        for (uint32_t type : m.paramTypes)
            u30(type);
        u30(m.name).u8(m.flags);
        // Options are written only under this flag; without it, any in the Method are dropped.
        if (m.flags & 0x08) {
            u30(uint32_t(m.options.size()));
            for (const auto& option : m.options)
                u30(option.first).u8(option.second);
        }
        // No count precedes the names, so paramNames must hold one entry for each of paramTypes.
        if (m.flags & 0x80) {
            for (uint32_t name : m.paramNames)
                u30(name);
        }
    }
    return *this;
}

AbcWriter& AbcWriter::metadata(const Block& b)
{
    u30(uint32_t(b.metadata.size()));
    for (const Metadata& m : b.metadata) {
        u30(m.name).u30(uint32_t(m.items.size()));
        for (const auto& item : m.items)
            u30(item.first).u30(item.second);
    }
    return *this;
}

AbcWriter& AbcWriter::classes(const Block& b)
{
    u30(uint32_t(b.instances.size()));
    for (const Instance& i : b.instances) {
        u30(i.name).u30(i.superName).u8(i.flags);
        if (i.flags & 0x08)
            u30(i.protectedNs);
        u30(uint32_t(i.interfaces.size()));
        for (uint32_t name : i.interfaces)
            u30(name);
        u30(i.initializer);
        traits(i.traits);
    }
    // The class list has no count of its own: b.classes must match b.instances in number and
    // order.
    initialized(b.classes);
    return *this;
}

AbcWriter& AbcWriter::scripts(const Block& b)
{
    u30(uint32_t(b.scripts.size()));
    initialized(b.scripts);
    return *this;
}

AbcWriter& AbcWriter::bodies(const Block& b)
{
    u30(uint32_t(b.bodies.size()));
    for (const Body& body : b.bodies) {
        u30(body.method).u30(body.maxStack).u30(body.localCount).u30(body.initScopeDepth).u30(body.maxScopeDepth);
        u30(uint32_t(body.code.size()));
        m_out.raw(body.code);
        u30(uint32_t(body.exceptions.size()));
        for (const Exception& e : body.exceptions)
            u30(e.from).u30(e.to).u30(e.target).u30(e.type).u30(e.varName);
        traits(body.traits);
    }
    return *this;
}

AbcWriter& AbcWriter::trait(const Trait& t)
{
    // Attributes fill the high four bits and the kind the low four: attributes 4 with kind 1 gives
    // 0x41.
    u30(t.name).u8(uint8_t((t.attributes << 4) | (t.kind & 0x0F)));
    const bool slot = t.kind == 0 || t.kind == 6;
    if (t.kind <= 6)
        u30(t.id).u30(t.index);
    if (slot) {
        u30(t.valueIndex);
        // Index 0 means no initial value, and the kind byte is then left out.
        if (t.valueIndex != 0)
            u8(t.valueKind);
    }
    if (t.attributes & 0x4) {
        u30(uint32_t(t.metadata.size()));
        for (uint32_t index : t.metadata)
            u30(index);
    }
    return *this;
}

void AbcWriter::traits(const std::vector<Trait>& list)
{
    u30(uint32_t(list.size()));
    for (const Trait& t : list)
        trait(t);
}

// Writes no count, because scripts need one and classes do not; the caller writes it where
// required.
void AbcWriter::initialized(const std::vector<Initialized>& list)
{
    for (const Initialized& each : list) {
        u30(each.initializer);
        traits(each.traits);
    }
}

AbcWriter& AbcWriter::u8(uint8_t value)
{
    m_out.u8(value);
    return *this;
}

AbcWriter& AbcWriter::u16(uint16_t value)
{
    m_out.u16(value);
    return *this;
}

AbcWriter& AbcWriter::u30(uint32_t value)
{
    m_out.encodedU32(value);
    return *this;
}

AbcWriter& AbcWriter::d64(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Shifting sends the lowest byte first whatever the host's byte order: 1.0 becomes six zero
    // bytes, then F0 and 3F.
    for (int i = 0; i < 8; ++i)
        m_out.u8(uint8_t(bits >> (8 * i)));
    return *this;
}

AbcWriter& AbcWriter::string(const std::string& text)
{
    // The length counts bytes, not characters, and no terminator follows.
    u30(uint32_t(text.size()));
    m_out.raw(std::vector<uint8_t>(text.begin(), text.end()));
    return *this;
}

void doAbc(SwfWriter& w, const std::string& name, const std::vector<uint8_t>& block, uint32_t flags)
{
    SwfWriter body;
    body.u32(flags).string(name).raw(block);
    w.tag(82, body);
}

} // namespace packkit
