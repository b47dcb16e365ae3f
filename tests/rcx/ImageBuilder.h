#pragma once

#include "rcx/ImageFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vandu::testing {

// States a program image in a few lines and writes it the way the linker
// does. A fresh builder already holds the 17 classes the engine depends on
// (class 1 large enough for the thread record, class 2 for a string);
// addClass() appends further classes. Offsets are laid out by build().
//
//   ImageBuilder b;
//   int main = b.addClass();
//   b.addMethod(main, {image::kSigMain, 1, 4, 1, 0, code});
//   b.setEntryClass(main);
//   std::vector<std::uint8_t> bytes = b.build();
class ImageBuilder {
public:
    struct Handler {
        std::uint16_t startPc;
        std::uint16_t endPc;
        std::uint16_t handlerPc;
        std::uint8_t catchClass;
    };
    struct Method {
        std::uint16_t signature = 0;
        std::uint8_t localWords = 1;
        std::uint8_t maxOperandWords = 4;
        std::uint8_t parameterWords = 0;
        std::uint8_t flags = 0;  // image::methodrec::kFlagNative, kFlagSynchronized
        std::vector<std::uint8_t> code;
        std::vector<Handler> handlers;
    };
    struct Class {
        std::uint16_t instanceWords = 2;
        std::uint8_t superclass = 0;
        std::uint8_t flags = 0;  // image::classrec::kFlagHasClinit, kFlagInterface
        std::vector<Method> methods;
    };

    ImageBuilder();

    int addClass(std::uint16_t instanceWords = 2, std::uint8_t superclass = 0, std::uint8_t flags = 0);
    Class& classAt(int index) { return classes_.at(std::size_t(index)); }
    // Returns the method's index within its class.
    int addMethod(int classIndex, Method method);
    // A native method: only its signature id and parameter words matter.
    int addNative(int classIndex, std::uint16_t signature, std::uint8_t parameterWords);

    int addInt(std::int32_t value);
    int addFloat(float value);
    int addWide(std::uint32_t first, std::uint32_t second, std::uint8_t length = 8);
    int addString(const std::string& text);
    // A constant record as given, for malformed images.
    int addRawConstant(std::uint16_t valueOffset, std::uint8_t type, std::uint8_t length);
    // Returns the static field index; the value gets the type's size.
    int addStatic(std::uint8_t typeCode);

    void setEntryClass(int classIndex) { entryClass_ = std::uint8_t(classIndex); }
    // The header's feature bits (image::header::kFeature...).
    void setFeatures(std::uint8_t features) { features_ = features; }
    // Every method's code starts on a multiple of `bytes` (switch tables).
    void setCodeAlignment(std::size_t bytes) { codeAlignment_ = bytes; }
    int staticOffset(int field) const { return staticOffsets_.at(std::size_t(field)); }

    std::vector<std::uint8_t> build() const;
    bool writeFile(const std::string& path) const;

    // Where build() put things, for tests that read or corrupt an image.
    struct Layout {
        std::size_t constantTable = 0;
        std::size_t staticFieldTable = 0;
        std::size_t staticState = 0;
        std::size_t entryTable = 0;
        std::vector<std::size_t> methodTables;              // per class
        std::vector<std::vector<std::size_t>> codeOffsets;  // per class, per method
    };
    Layout layout() const;

private:
    std::vector<std::uint8_t> buildWithLayout(Layout& layout) const;

    struct Constant {
        std::uint8_t type;
        std::uint8_t length;
        std::vector<std::uint8_t> value;
        bool raw = false;
        std::uint16_t rawOffset = 0;
    };
    std::vector<Class> classes_;
    std::vector<Constant> constants_;
    std::vector<std::uint8_t> staticTypes_;
    std::vector<int> staticOffsets_;
    int staticBytes_ = 0;
    std::uint8_t entryClass_ = 0;
    std::uint8_t features_ = 0;
    std::size_t codeAlignment_ = 1;
};

// Bytecode with the linker's operand encodings, appended in order.
class Code {
public:
    Code& op(std::uint8_t opcode) { bytes_.push_back(opcode); return *this; }
    Code& u8(std::uint8_t v) { bytes_.push_back(v); return *this; }
    Code& u16(std::uint16_t v) { bytes_.push_back(std::uint8_t(v >> 8)); bytes_.push_back(std::uint8_t(v)); return *this; }
    Code& op1(std::uint8_t opcode, std::uint8_t a) { return op(opcode).u8(a); }
    Code& op2(std::uint8_t opcode, std::uint8_t a, std::uint8_t b) { return op(opcode).u8(a).u8(b); }

    Code& iconst(std::int32_t v);  // the shortest push of v (iconst, bipush, sipush)
    Code& ldc(int constant) { return op1(18, std::uint8_t(constant)); }
    Code& ldc2(int constant) { return op(20).u16(std::uint16_t(constant)); }
    Code& load(int local) { return op1(21, std::uint8_t(local)); }
    Code& store(int local) { return op1(54, std::uint8_t(local)); }
    Code& getstatic(int cls, int field) { return op2(178, std::uint8_t(cls), std::uint8_t(field)); }
    Code& putstatic(int cls, int field) { return op2(179, std::uint8_t(cls), std::uint8_t(field)); }
    Code& getfield(int type, int offset) { return field(180, type, offset); }
    Code& putfield(int type, int offset) { return field(181, type, offset); }
    Code& invokevirtual(int argWords, int signature) {
        return op(182).u8(std::uint8_t((argWords << 4) | ((signature >> 8) & 15))).u8(std::uint8_t(signature));
    }
    Code& invokespecial(int cls, int method) { return op2(183, std::uint8_t(cls), std::uint8_t(method)); }
    Code& invokestatic(int cls, int method) { return op2(184, std::uint8_t(cls), std::uint8_t(method)); }
    Code& newObject(int cls) { return op2(187, 0, std::uint8_t(cls)); }
    Code& newarray(int type) { return op1(188, std::uint8_t(type)); }
    Code& checkcast(int cls) { return op2(192, 0, std::uint8_t(cls)); }
    Code& instanceOf(int cls) { return op2(193, 0, std::uint8_t(cls)); }
    // A branch whose target is given as an absolute position in this code.
    Code& branch(std::uint8_t opcode, std::size_t target);
    // A branch to a label placed later with mark().
    Code& branchTo(std::uint8_t opcode, const std::string& label);
    Code& mark(const std::string& label);
    // The position of a label placed with mark().
    std::uint16_t at(const std::string& label) const;

    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t> bytes() const;

private:
    Code& field(std::uint8_t opcode, int type, int offset) {
        return op(opcode).u8(std::uint8_t((type << 4) | ((offset >> 8) & 15))).u8(std::uint8_t(offset));
    }
    std::vector<std::uint8_t> bytes_;
    std::vector<std::pair<std::string, std::size_t>> labels_;
    std::vector<std::pair<std::string, std::size_t>> fixups_;  // label, branch opcode position
};

// Opcode numbers used by the tests.
namespace op {
enum : std::uint8_t {
    nop = 0, aconst_null = 1, iconst_m1 = 2, iconst_0 = 3, iconst_1 = 4, iconst_2 = 5, iconst_3 = 6,
    iconst_4 = 7, iconst_5 = 8, lconst_0 = 9, lconst_1 = 10, fconst_0 = 11, fconst_1 = 12, fconst_2 = 13,
    dconst_0 = 14, dconst_1 = 15, bipush = 16, sipush = 17, ldc = 18, ldc_w = 19, ldc2_w = 20,
    iload = 21, lload = 22, fload = 23, dload = 24, aload = 25, iload_0 = 26, iload_1 = 27,
    iload_2 = 28, iload_3 = 29, aload_0 = 42, aload_1 = 43, iaload = 46, laload = 47, faload = 48,
    daload = 49, aaload = 50, baload = 51, caload = 52, saload = 53, istore = 54, lstore = 55,
    astore = 58, istore_0 = 59, istore_1 = 60, istore_2 = 61, istore_3 = 62, astore_0 = 75,
    astore_1 = 76, iastore = 79, lastore = 80, fastore = 81, dastore = 82, aastore = 83,
    bastore = 84, castore = 85, sastore = 86, pop = 87, pop2 = 88, dup = 89, dup_x1 = 90,
    dup_x2 = 91, dup2 = 92, dup2_x1 = 93, dup2_x2 = 94, swap = 95, iadd = 96, ladd = 97, fadd = 98,
    dadd = 99, isub = 100, fsub = 102, dsub = 103, imul = 104, fmul = 106, dmul = 107, idiv = 108,
    fdiv = 110, ddiv = 111, irem = 112, frem = 114, ineg = 116, fneg = 118, dneg = 119, ishl = 120,
    ishr = 122, iushr = 124, iand = 126, ior = 128, ixor = 130, iinc = 132, i2l = 133, i2f = 134,
    i2d = 135, l2i = 136, l2f = 137, l2d = 138, f2i = 139, f2l = 140, f2d = 141, d2i = 142,
    d2l = 143, d2f = 144, i2b = 145, i2c = 146, i2s = 147, lcmp = 148, fcmpl = 149, fcmpg = 150,
    dcmpl = 151, dcmpg = 152, ifeq = 153, ifne = 154, iflt = 155, ifge = 156, ifgt = 157,
    ifle = 158, if_icmpeq = 159, if_icmpne = 160, if_icmplt = 161, if_icmpge = 162,
    if_icmpgt = 163, if_icmple = 164, if_acmpeq = 165, if_acmpne = 166, goto_ = 167, jsr = 168,
    ret = 169, tableswitch = 170, lookupswitch = 171, ireturn = 172, lreturn = 173, freturn = 174,
    dreturn = 175, areturn = 176, return_ = 177, getstatic = 178, putstatic = 179, getfield = 180,
    putfield = 181, invokevirtual = 182, invokespecial = 183, invokestatic = 184,
    invokeinterface = 185, new_ = 187, newarray = 188, anewarray = 189, arraylength = 190,
    athrow = 191, checkcast = 192, instanceof = 193, monitorenter = 194, monitorexit = 195,
    wide = 196, multianewarray = 197, ifnull = 198, ifnonnull = 199,
    lsub = 101, lmul = 105, ldiv = 109, lrem = 113, drem = 115, lneg = 117, lshl = 121, lshr = 123,
    lushr = 125, land = 127, lor = 129, lxor = 131,
};
}  // namespace op

}  // namespace vandu::testing
