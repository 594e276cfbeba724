#include "packkit/ActionAssembler.h"

#include <cstring>

namespace packkit {

namespace {

void put_u32(std::vector<uint8_t>* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(value >> (8 * i)));
}

} // namespace

ActionAssembler& ActionAssembler::action(uint8_t code, const std::vector<uint8_t>& data)
{
    m_bytes.push_back(code);
    if (code >= 0x80) {
        m_bytes.push_back(uint8_t(data.size()));
        m_bytes.push_back(uint8_t(data.size() >> 8));
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    }
    return *this;
}

ActionAssembler& ActionAssembler::raw(const std::vector<uint8_t>& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

ActionAssembler& ActionAssembler::push(uint8_t type, const std::vector<uint8_t>& data)
{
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
    if (index < 256)
        return push(8, { uint8_t(index) });
    return push(9, { uint8_t(index), uint8_t(index >> 8) });
}

ActionAssembler& ActionAssembler::constantPool(const std::vector<std::string>& strings)
{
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

} // namespace packkit
