#pragma once
// Writes ActionScript 2 action blocks byte by byte as a movie stores them:
// one code byte, and for codes 0x80 and above a little-endian u16 length and
// the data. Tests state a block in a few lines: every action has its
// mnemonic, Push writes each typed value, the sizes of function bodies, With
// and Try blocks are filled in when the block is closed, and Jump and If
// name their target by a label (forward or backward). Raw bytes write what
// no compiler would.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace packkit {

class ActionAssembler
{
public:
    enum Code : uint8_t
    {
        END = 0x00,
        NEXT_FRAME = 0x04,
        PREV_FRAME = 0x05,
        PLAY = 0x06,
        STOP = 0x07,
        TOGGLE_QUALITY = 0x08,
        STOP_SOUNDS = 0x09,
        ADD = 0x0A,
        SUBTRACT = 0x0B,
        MULTIPLY = 0x0C,
        DIVIDE = 0x0D,
        EQUALS = 0x0E,
        LESS = 0x0F,
        AND = 0x10,
        OR = 0x11,
        NOT = 0x12,
        STRING_EQUALS = 0x13,
        STRING_LENGTH = 0x14,
        STRING_EXTRACT = 0x15,
        POP = 0x17,
        TO_INTEGER = 0x18,
        GET_VARIABLE = 0x1C,
        SET_VARIABLE = 0x1D,
        SET_TARGET2 = 0x20,
        STRING_ADD = 0x21,
        GET_PROPERTY = 0x22,
        SET_PROPERTY = 0x23,
        CLONE_SPRITE = 0x24,
        REMOVE_SPRITE = 0x25,
        TRACE = 0x26,
        START_DRAG = 0x27,
        END_DRAG = 0x28,
        STRING_LESS = 0x29,
        THROW = 0x2A,
        CAST_OP = 0x2B,
        IMPLEMENTS_OP = 0x2C,
        RANDOM_NUMBER = 0x30,
        MB_STRING_LENGTH = 0x31,
        CHAR_TO_ASCII = 0x32,
        ASCII_TO_CHAR = 0x33,
        GET_TIME = 0x34,
        MB_STRING_EXTRACT = 0x35,
        MB_CHAR_TO_ASCII = 0x36,
        MB_ASCII_TO_CHAR = 0x37,
        DELETE = 0x3A,
        DELETE2 = 0x3B,
        DEFINE_LOCAL = 0x3C,
        CALL_FUNCTION = 0x3D,
        RETURN = 0x3E,
        MODULO = 0x3F,
        NEW_OBJECT = 0x40,
        DEFINE_LOCAL2 = 0x41,
        INIT_ARRAY = 0x42,
        INIT_OBJECT = 0x43,
        TYPE_OF = 0x44,
        TARGET_PATH = 0x45,
        ENUMERATE = 0x46,
        ADD2 = 0x47,
        LESS2 = 0x48,
        EQUALS2 = 0x49,
        TO_NUMBER = 0x4A,
        TO_STRING = 0x4B,
        PUSH_DUPLICATE = 0x4C,
        STACK_SWAP = 0x4D,
        GET_MEMBER = 0x4E,
        SET_MEMBER = 0x4F,
        INCREMENT = 0x50,
        DECREMENT = 0x51,
        CALL_METHOD = 0x52,
        NEW_METHOD = 0x53,
        INSTANCE_OF = 0x54,
        ENUMERATE2 = 0x55,
        BIT_AND = 0x60,
        BIT_OR = 0x61,
        BIT_XOR = 0x62,
        BIT_LSHIFT = 0x63,
        BIT_RSHIFT = 0x64,
        BIT_URSHIFT = 0x65,
        STRICT_EQUALS = 0x66,
        GREATER = 0x67,
        STRING_GREATER = 0x68,
        EXTENDS = 0x69,
        GOTO_FRAME = 0x81,
        GET_URL = 0x83,
        STORE_REGISTER = 0x87,
        CONSTANT_POOL = 0x88,
        WAIT_FOR_FRAME = 0x8A,
        SET_TARGET = 0x8B,
        GOTO_LABEL = 0x8C,
        WAIT_FOR_FRAME2 = 0x8D,
        DEFINE_FUNCTION2 = 0x8E,
        TRY = 0x8F,
        WITH = 0x94,
        PUSH = 0x96,
        JUMP = 0x99,
        GET_URL2 = 0x9A,
        DEFINE_FUNCTION = 0x9B,
        IF = 0x9D,
        CALL = 0x9E,
        GOTO_FRAME2 = 0x9F,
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
    ActionAssembler& setVariable() { return action(SET_VARIABLE); }
    ActionAssembler& pop() { return action(POP); }
    ActionAssembler& ret() { return action(RETURN); }
    ActionAssembler& end() { return action(END); }

    // Records with data.
    ActionAssembler& gotoFrame(uint16_t frame);
    ActionAssembler& gotoLabel(const std::string& label);
    // With flag bit 1 set the scene bias follows.
    ActionAssembler& gotoFrame2(uint8_t flags, uint16_t scene_bias = 0);
    ActionAssembler& getUrl(const std::string& url, const std::string& target);
    ActionAssembler& getUrl2(uint8_t method = 0);
    ActionAssembler& setTarget(const std::string& path);

    // A function whose body is what follows, up to endFunction.
    ActionAssembler& defineFunction(const std::string& name, const std::vector<std::string>& args);
    // Arguments as {register (0: a named local), name}.
    ActionAssembler& defineFunction2(const std::string& name, uint8_t register_count, uint16_t flags,
                                     const std::vector<std::pair<uint8_t, std::string>>& args);
    ActionAssembler& endFunction();
    // The With body is what follows, up to endWith; the object is on the stack.
    ActionAssembler& with();
    ActionAssembler& endWith();
    // A try body, then optionally a catch and a finally body, then endTry.
    ActionAssembler& tryBlock();
    ActionAssembler& catchBlock();
    ActionAssembler& finallyBlock();
    ActionAssembler& endTry();

    // Branches to a label, placed before or after the branch.
    ActionAssembler& label(const std::string& name);
    ActionAssembler& jump(const std::string& label);
    ActionAssembler& ifTrue(const std::string& label);

    // One record; data only for codes 0x80 and above.
    ActionAssembler& action(uint8_t code, const std::vector<uint8_t>& data = {});
    ActionAssembler& raw(const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    int size() const { return int(m_bytes.size()); }

private:
    // A u16 size field to fill in: it counts the bytes from start to the
    // position where the block closes.
    struct OpenSize
    {
        int field;
        int start;
    };
    struct OpenTry
    {
        int record;
        int body_start;
        int part; // 0 try, 1 catch, 2 finally
    };
    struct Branch
    {
        int field;
        int record_end;
    };

    ActionAssembler& push(uint8_t type, const std::vector<uint8_t>& data);
    ActionAssembler& branch(uint8_t code, const std::string& label);
    ActionAssembler& open_function(uint8_t code, std::vector<uint8_t> record);
    void put_u16(int offset, int value);
    void close_size(std::vector<OpenSize>* open);
    void close_try_part();

    std::vector<uint8_t> m_bytes;
    std::vector<OpenSize> m_functions;
    std::vector<OpenSize> m_withs;
    std::vector<OpenTry> m_tries;
    std::map<std::string, int> m_labels;
    std::multimap<std::string, Branch> m_pending;
};

} // namespace packkit
