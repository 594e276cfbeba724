#pragma once
// Writes ActionScript 2 action blocks byte by byte as a movie stores them:
// one code byte, and for codes 0x80 and above a little-endian u16 length and
// the data. Tests state a block in a few lines; raw bytes write what no
// compiler would.

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class ActionAssembler
{
public:
    enum Code : uint8_t
    {
        END = 0x00,
        POP = 0x17,
        GET_VARIABLE = 0x1C,
        RETURN = 0x3E,
        STORE_REGISTER = 0x87,
        CONSTANT_POOL = 0x88,
        PUSH = 0x96,
    };

    // Push with one typed entry each (the SWF Push types 0 to 9).
    ActionAssembler& pushString(const std::string& text);
    ActionAssembler& pushFloat(float value);
    ActionAssembler& pushNull();
    ActionAssembler& pushUndefined();
    ActionAssembler& pushRegister(uint8_t reg);
    ActionAssembler& pushBool(bool value);
    ActionAssembler& pushDouble(double value);
    ActionAssembler& pushInt(int32_t value);
    // Type 8 below 256, else type 9.
    ActionAssembler& pushConstant(uint16_t index);

    ActionAssembler& constantPool(const std::vector<std::string>& strings);
    ActionAssembler& storeRegister(uint8_t reg);
    ActionAssembler& getVariable() { return action(GET_VARIABLE); }
    ActionAssembler& pop() { return action(POP); }
    ActionAssembler& ret() { return action(RETURN); }
    ActionAssembler& end() { return action(END); }

    // One record; data only for codes 0x80 and above.
    ActionAssembler& action(uint8_t code, const std::vector<uint8_t>& data = {});
    ActionAssembler& raw(const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    int size() const { return int(m_bytes.size()); }

private:
    ActionAssembler& push(uint8_t type, const std::vector<uint8_t>& data);

    std::vector<uint8_t> m_bytes;
};

} // namespace packkit
