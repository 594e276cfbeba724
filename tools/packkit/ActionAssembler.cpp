/*
 * Encodes ActionScript 2 records into one growing byte vector, with action() writing the code,
 * length and data of each record. Body sizes and forward branch offsets are not known when their
 * record is written, so a zero field goes out first, its offset is remembered, and put_u16
 * overwrites it when a later call closes the block or places the label. Functions, With blocks and
 * Try blocks each have their own stack of open entries, so the latest opened closes first. The
 * bytes are complete only once the open blocks are ended and the labels branched to are placed.
 */
#include "packkit/ActionAssembler.h"

#include <cassert>
#include <cstring>

namespace packkit {

namespace {

void put_u32(std::vector<uint8_t>* out, uint32_t value)
{
    // Low byte first: 0x12345678 goes out as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(value >> (8 * i)));
}

void append_u16(std::vector<uint8_t>* out, int value)
{
    out->push_back(uint8_t(value));
    out->push_back(uint8_t(value >> 8));
}

void append_string(std::vector<uint8_t>* out, const std::string& text)
{
    // Strings carry no length here; the zero byte ends them, so the text itself must not contain
    // one.
    out->insert(out->end(), text.begin(), text.end());
    out->push_back(0);
}

// Try flags: which bodies follow the try body.
const uint8_t TRY_HAS_CATCH = 1;
const uint8_t TRY_HAS_FINALLY = 2;

} // namespace

ActionAssembler& ActionAssembler::action(uint8_t code, const std::vector<uint8_t>& data)
{
    m_bytes.push_back(code);
    // Below 0x80 a record is the code byte alone and `data` is dropped. From 0x80 on, action(PUSH,
    // { 2 }) writes 96 01 00 02.
    if (code >= 0x80) {
        m_bytes.push_back(uint8_t(data.size()));
        m_bytes.push_back(uint8_t(data.size() >> 8));
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    }
    return *this;
}

ActionAssembler& ActionAssembler::raw(const std::vector<uint8_t>& bytes)
{
    // These bytes count in size(), so the sizes of enclosing blocks and the branches across them
    // stay right.
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

ActionAssembler& ActionAssembler::push(uint8_t type, const std::vector<uint8_t>& data)
{
    // Each call makes a Push record of its own with a single entry, the type byte leading its
    // value.
    std::vector<uint8_t> entry{ type };
    entry.insert(entry.end(), data.begin(), data.end());
    return action(PUSH, entry);
}

ActionAssembler& ActionAssembler::pushString(const std::string& text)
{
    std::vector<uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return push(0, data);
}

ActionAssembler& ActionAssembler::pushFloat(float value)
{
    uint32_t bits;
    // Copies the bit pattern without converting the value: 1.0f is 0x3F800000 and goes out as 00
    // 00 80 3F.
    std::memcpy(&bits, &value, 4);
    std::vector<uint8_t> data;
    put_u32(&data, bits);
    return push(1, data);
}

ActionAssembler& ActionAssembler::pushNull()
{
    return push(2, {});
}

ActionAssembler& ActionAssembler::pushUndefined()
{
    return push(3, {});
}

ActionAssembler& ActionAssembler::pushRegister(uint8_t reg)
{
    return push(4, { reg });
}

ActionAssembler& ActionAssembler::pushBool(bool value)
{
    return push(5, { uint8_t(value ? 1 : 0) });
}

ActionAssembler& ActionAssembler::pushDouble(double value)
{
    // The SWF double: the high 32-bit word first, each word little-endian.
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    std::vector<uint8_t> data;
    // 1.0 is 0x3FF0000000000000, so it goes out as 00 00 F0 3F, then 00 00 00 00.
    put_u32(&data, uint32_t(bits >> 32));
    put_u32(&data, uint32_t(bits));
    return push(6, data);
}

ActionAssembler& ActionAssembler::pushInt(int32_t value)
{
    std::vector<uint8_t> data;
    put_u32(&data, uint32_t(value));
    return push(7, data);
}

ActionAssembler& ActionAssembler::pushConstant(uint16_t index)
{
    // Index 5 becomes the entry 08 05; index 300 (0x012C) becomes 09 2C 01.
    if (index < 256)
        return push(8, { uint8_t(index) });
    return push(9, { uint8_t(index), uint8_t(index >> 8) });
}

ActionAssembler& ActionAssembler::constantPool(const std::vector<std::string>& strings)
{
    // The u16 count comes first; pushConstant's index is the position in this list, from 0.
    std::vector<uint8_t> data{ uint8_t(strings.size()), uint8_t(strings.size() >> 8) };
    for (const std::string& text : strings) {
        data.insert(data.end(), text.begin(), text.end());
        data.push_back(0);
    }
    return action(CONSTANT_POOL, data);
}

ActionAssembler& ActionAssembler::storeRegister(uint8_t reg)
{
    return action(STORE_REGISTER, { reg });
}

ActionAssembler& ActionAssembler::gotoFrame(uint16_t frame)
{
    std::vector<uint8_t> data;
    append_u16(&data, frame);
    return action(GOTO_FRAME, data);
}

ActionAssembler& ActionAssembler::gotoLabel(const std::string& label)
{
    std::vector<uint8_t> data;
    append_string(&data, label);
    return action(GOTO_LABEL, data);
}

ActionAssembler& ActionAssembler::gotoFrame2(uint8_t flags, uint16_t scene_bias)
{
    std::vector<uint8_t> data{ flags };
    // The field exists only when the bit is set; with it clear, scene_bias is ignored.
    if (flags & 2)
        append_u16(&data, scene_bias);
    return action(GOTO_FRAME2, data);
}

ActionAssembler& ActionAssembler::getUrl(const std::string& url, const std::string& target)
{
    std::vector<uint8_t> data;
    append_string(&data, url);
    append_string(&data, target);
    return action(GET_URL, data);
}

ActionAssembler& ActionAssembler::getUrl2(uint8_t method)
{
    return action(GET_URL2, { method });
}

ActionAssembler& ActionAssembler::setTarget(const std::string& path)
{
    std::vector<uint8_t> data;
    append_string(&data, path);
    return action(SET_TARGET, data);
}

// Blocks whose size is filled in at their end

void ActionAssembler::put_u16(int offset, int value)
{
    // Overwrites bytes already written, so the buffer keeps its length and remembered offsets stay
    // valid. Negative values go out in two's complement: -5 as FB FF.
    m_bytes[offset] = uint8_t(value);
    m_bytes[offset + 1] = uint8_t(value >> 8);
}

void ActionAssembler::close_size(std::vector<OpenSize>* open)
{
    assert(!open->empty());
    // A body that starts at 20 and closes at size 30 gets 10. The last entry is the innermost
    // block, so nested blocks close from the inside out.
    put_u16(open->back().field, size() - open->back().start);
    open->pop_back();
}

ActionAssembler& ActionAssembler::defineFunction(const std::string& name, const std::vector<std::string>& args)
{
    std::vector<uint8_t> data;
    append_string(&data, name);
    append_u16(&data, int(args.size()));
    for (const std::string& arg : args)
        append_string(&data, arg);
    return open_function(DEFINE_FUNCTION, data);
}

ActionAssembler& ActionAssembler::defineFunction2(const std::string& name, uint8_t register_count, uint16_t flags,
                                                  const std::vector<std::pair<uint8_t, std::string>>& args)
{
    std::vector<uint8_t> data;
    append_string(&data, name);
    append_u16(&data, int(args.size()));
    // The register count and flags stand between the argument count and the arguments, and each
    // argument's register precedes its name.
    data.push_back(register_count);
    append_u16(&data, flags);
    for (const auto& arg : args) {
        data.push_back(arg.first);
        append_string(&data, arg.second);
    }
    return open_function(DEFINE_FUNCTION2, data);
}

ActionAssembler& ActionAssembler::open_function(uint8_t code, std::vector<uint8_t> record)
{
    // The body size ends the record; the body follows it.
    append_u16(&record, 0);
    action(code, record);
    // The size field is the record's last two bytes and the body starts right after them. The
    // record's own length leaves the body out, as action() has already written it.
    m_functions.push_back({ size() - 2, size() });
    return *this;
}

ActionAssembler& ActionAssembler::endFunction()
{
    close_size(&m_functions);
    return *this;
}

ActionAssembler& ActionAssembler::with()
{
    action(WITH, { 0, 0 });
    m_withs.push_back({ size() - 2, size() });
    return *this;
}

ActionAssembler& ActionAssembler::endWith()
{
    close_size(&m_withs);
    return *this;
}

ActionAssembler& ActionAssembler::tryBlock()
{
    // Nine data bytes: the flags, three u16 sizes (try, catch, finally) and the catch variable's
    // name "e" with its zero. Counted from the record's code byte, the flags lie at 3 and the
    // sizes at 4, 6 and 8.
    std::vector<uint8_t> data{ 0 };
    for (int i = 0; i < 3; ++i)
        append_u16(&data, 0);
    append_string(&data, "e");
    action(TRY, data);
    // The 3 is the code byte and the u16 length, so this gives the offset of the record's first
    // byte.
    m_tries.push_back({ size() - 3 - int(data.size()), size(), 0 });
    return *this;
}

void ActionAssembler::close_try_part()
{
    assert(!m_tries.empty());
    OpenTry& open = m_tries.back();
    // The part picks the field: 0 writes at 4, 1 at 6, 2 at 8. The next body then starts where
    // this one ended.
    put_u16(open.record + 4 + 2 * open.part, size() - open.body_start);
    open.body_start = size();
}

ActionAssembler& ActionAssembler::catchBlock()
{
    // The try body has to be closed before the part changes, since the part decides which size
    // field is filled.
    close_try_part();
    m_bytes[m_tries.back().record + 3] |= TRY_HAS_CATCH;
    m_tries.back().part = 1;
    return *this;
}

ActionAssembler& ActionAssembler::finallyBlock()
{
    // Closes the catch body, or the try body when there was no catch; in that case the catch size
    // stays 0 and its flag clear.
    close_try_part();
    m_bytes[m_tries.back().record + 3] |= TRY_HAS_FINALLY;
    m_tries.back().part = 2;
    return *this;
}

ActionAssembler& ActionAssembler::endTry()
{
    close_try_part();
    m_tries.pop_back();
    return *this;
}

// Branches

ActionAssembler& ActionAssembler::label(const std::string& name)
{
    // Names are shared by the whole block, functions included. When a name is placed again, later
    // branches go to the new place, while those resolved earlier keep theirs.
    m_labels[name] = size();
    auto range = m_pending.equal_range(name);
    // Offsets count from the end of the branch record: a Jump ending at 10 with its label at 16
    // gets 6.
    for (auto it = range.first; it != range.second; ++it)
        put_u16(it->second.field, size() - it->second.record_end);
    m_pending.erase(range.first, range.second);
    return *this;
}

ActionAssembler& ActionAssembler::branch(uint8_t code, const std::string& target)
{
    action(code, { 0, 0 });
    auto known = m_labels.find(target);
    // A known label lies behind, so the offset is negative: with the label at 0 and a Jump right
    // after it, the five-byte record ends at 5 and gets -5. Otherwise the field stays 0 until
    // label() fills it.
    if (known != m_labels.end())
        put_u16(size() - 2, known->second - size());
    else
        m_pending.insert({ target, { size() - 2, size() } });
    return *this;
}

ActionAssembler& ActionAssembler::jump(const std::string& target)
{
    return branch(JUMP, target);
}

ActionAssembler& ActionAssembler::ifTrue(const std::string& target)
{
    return branch(IF, target);
}

} // namespace packkit
