#pragma once
// Writes ActionScript 3 byte-code blocks (the abcFile a DoABC tag carries)
// from a description: the constant pools (entry 0 implicit, so each pool
// lists entries 1 on), methods with their optional values and parameter
// names, metadata, classes (instance and static sides), scripts, and method
// bodies, with traits of every kind. Each part can be written alone and the
// primitives are open, so tests also write blocks that lie.

#include "packkit/SwfWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace packkit {

class AbcWriter
{
public:
    struct Multiname
    {
        uint8_t kind = 0x07;
        uint32_t ns = 0;
        uint32_t name = 0; // of 0x1D, the generic type's multiname
        uint32_t nsSet = 0;
        std::vector<uint32_t> params; // 0x1D only
    };
    struct Method
    {
        std::vector<uint32_t> paramTypes;
        uint32_t returnType = 0;
        uint32_t name = 0;
        uint8_t flags = 0; // 0x08 with options, 0x80 with parameter names
        std::vector<std::pair<uint32_t, uint8_t>> options; // value index, kind
        std::vector<uint32_t> paramNames;
    };
    struct Trait
    {
        uint32_t name = 0;
        uint8_t kind = 0; // low four bits
        uint8_t attributes = 0; // high four bits; 4: metadata follow
        uint32_t id = 0; // slot or dispatch id
        uint32_t index = 0; // type name of slots and constants; else method or class
        uint32_t valueIndex = 0; // slots and constants; the kind byte follows when not 0
        uint8_t valueKind = 0;
        std::vector<uint32_t> metadata;
    };
    struct Metadata
    {
        uint32_t name = 0;
        std::vector<std::pair<uint32_t, uint32_t>> items;
    };
    struct Instance
    {
        uint32_t name = 0;
        uint32_t superName = 0;
        uint8_t flags = 0; // 8: the protected namespace follows
        uint32_t protectedNs = 0;
        std::vector<uint32_t> interfaces;
        uint32_t initializer = 0;
        std::vector<Trait> traits;
    };
    // The static side of a class, or a script.
    struct Initialized
    {
        uint32_t initializer = 0;
        std::vector<Trait> traits;
    };
    struct Exception
    {
        uint32_t from = 0, to = 0, target = 0, type = 0, varName = 0;
    };
    struct Body
    {
        uint32_t method = 0;
        uint32_t maxStack = 1, localCount = 1, initScopeDepth = 0, maxScopeDepth = 1;
        std::vector<uint8_t> code;
        std::vector<Exception> exceptions;
        std::vector<Trait> traits;
    };
    struct Block
    {
        // Pools from entry 1; an empty pool writes this count (0 or 1).
        uint32_t emptyPoolCount = 0;
        std::vector<int32_t> ints;
        std::vector<uint32_t> uints;
        std::vector<double> doubles;
        std::vector<std::string> strings;
        std::vector<std::pair<uint8_t, uint32_t>> namespaces; // kind, name
        std::vector<std::vector<uint32_t>> nsSets;
        std::vector<Multiname> multinames;
        std::vector<Method> methods;
        std::vector<Metadata> metadata;
        std::vector<Instance> instances; // one class each
        std::vector<Initialized> classes;
        std::vector<Initialized> scripts;
        std::vector<Body> bodies;
    };

    // The whole block.
    static std::vector<uint8_t> write(const Block& block);

    // The parts in file order.
    AbcWriter& versionAndPools(const Block& block);
    AbcWriter& methods(const Block& block);
    AbcWriter& metadata(const Block& block);
    AbcWriter& classes(const Block& block);
    AbcWriter& scripts(const Block& block);
    AbcWriter& bodies(const Block& block);

    AbcWriter& u8(uint8_t value);
    AbcWriter& u16(uint16_t value);
    // The variable-length u30, u32 and s32 form.
    AbcWriter& u30(uint32_t value);
    AbcWriter& d64(double value);
    // A u30 byte length and the bytes.
    AbcWriter& string(const std::string& text);
    AbcWriter& trait(const Trait& trait);

    const std::vector<uint8_t>& bytes() const { return m_out.bytes(); }

private:
    // A pool's count (entries + 1, or the empty count) and its entries.
    template <class T, class Write>
    void pool(const std::vector<T>& entries, uint32_t emptyCount, Write write);
    void traits(const std::vector<Trait>& list);
    // Initializers and traits, without a count.
    void initialized(const std::vector<Initialized>& list);

    SwfWriter m_out;
};

// DoABC (82): the flags (1: lazy initialisation), the block's name and the block.
void doAbc(SwfWriter& w, const std::string& name, const std::vector<uint8_t>& block, uint32_t flags = 1);

} // namespace packkit
