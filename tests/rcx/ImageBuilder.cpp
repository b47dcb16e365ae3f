#include "tests/rcx/ImageBuilder.h"

#include <cstring>
#include <fstream>

namespace vandu::testing {

using namespace image;

namespace {
// Stores the low 16 bits of v, high byte first: 0x1234 becomes 12 34. The two bytes must already
// exist in out, because this overwrites and never grows the vector.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::size_t v) {
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}
void appendBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}
}  // namespace

ImageBuilder::ImageBuilder() {
    classes_.resize(kLastWellKnownClass + 1);
    classes_[kThreadClass].instanceWords = threadrec::kMinInstanceWords;
    classes_[kStringClass].instanceWords = kStringMinInstanceWords;
    // Every well-known exception extends Throwable.
    for (int c = kFirstPrebuiltException; c <= kLastWellKnownClass; ++c) classes_[std::size_t(c)].superclass = kThrowableClass;
}

int ImageBuilder::addClass(std::uint16_t instanceWords, std::uint8_t superclass, std::uint8_t flags) {
    Class c;
    c.instanceWords = instanceWords;
    c.superclass = superclass;
    c.flags = flags;
    classes_.push_back(c);
    return int(classes_.size()) - 1;
}

// The index returned is the method's place in its own class, which is what invokestatic() and
// invokespecial() take as their second operand. classAt() throws for a class index that does not
// exist.
int ImageBuilder::addMethod(int classIndex, Method method) {
    auto& methods = classAt(classIndex).methods;
    methods.push_back(std::move(method));
    return int(methods.size()) - 1;
}

// The native flag also keeps buildWithLayout() from adding the default return instruction, so the
// method contributes no code bytes.
int ImageBuilder::addNative(int classIndex, std::uint16_t signature, std::uint8_t parameterWords) {
    Method m;
    m.signature = signature;
    m.parameterWords = parameterWords;
    m.localWords = parameterWords;
    m.flags = methodrec::kFlagNative;
    return addMethod(classIndex, m);
}

int ImageBuilder::addInt(std::int32_t value) {
    Constant c{kConstantInt, 4, {}};
    appendBe32(c.value, std::uint32_t(value));
    constants_.push_back(c);
    return int(constants_.size()) - 1;
}

int ImageBuilder::addFloat(float value) {
    std::uint32_t bits;
    // Copies the bit pattern; a numeric cast would turn 2.5f into 2.
    std::memcpy(&bits, &value, 4);
    Constant c{kConstantFloat, 4, {}};
    appendBe32(c.value, bits);
    constants_.push_back(c);
    return int(constants_.size()) - 1;
}

// The two words are stored in the order given and always take eight bytes. The length goes into
// the record as passed, so a test can declare a length that disagrees with the data.
int ImageBuilder::addWide(std::uint32_t first, std::uint32_t second, std::uint8_t length) {
    Constant c{kLong, length, {}};
    appendBe32(c.value, first);
    appendBe32(c.value, second);
    constants_.push_back(c);
    return int(constants_.size()) - 1;
}

// The record's length field is a single byte, so the text can be at most 255 bytes long for the
// two to agree.
int ImageBuilder::addString(const std::string& text) {
    Constant c{kConstantString, std::uint8_t(text.size()), std::vector<std::uint8_t>(text.begin(), text.end())};
    constants_.push_back(c);
    return int(constants_.size()) - 1;
}

// Marks the record as raw, so the build writes valueOffset unchanged and appends no value bytes
// for it.
int ImageBuilder::addRawConstant(std::uint16_t valueOffset, std::uint8_t type, std::uint8_t length) {
    Constant c{type, length, {}, true, valueOffset};
    constants_.push_back(c);
    return int(constants_.size()) - 1;
}

int ImageBuilder::addStatic(std::uint8_t typeCode) {
    staticTypes_.push_back(typeCode);
    // Fields are packed in the order added, without alignment: a one-byte field followed by a
    // four-byte one gives offsets 0 and 1, and a total of 5. A type whose size is below 1 still
    // takes one byte, so no two fields share an offset.
    staticOffsets_.push_back(staticBytes_);
    staticBytes_ += typeSize(typeCode) < 1 ? 1 : typeSize(typeCode);
    return int(staticTypes_.size()) - 1;
}

std::vector<std::uint8_t> ImageBuilder::build() const {
    Layout layout;
    return buildWithLayout(layout);
}

// Repeats the full build and drops the bytes. The offsets match an image from build() as long as
// nothing is added to the builder between the two calls.
ImageBuilder::Layout ImageBuilder::layout() const {
    Layout layout;
    buildWithLayout(layout);
    return layout;
}

std::vector<std::uint8_t> ImageBuilder::buildWithLayout(Layout& layout) const {
    std::vector<std::uint8_t> out(header::kSize + classes_.size() * classrec::kSize, 0);
    put16(out, header::kMagic, kMagic);
    out[header::kLastClassIndex] = std::uint8_t(classes_.size() - 1);
    out[header::kFeatures] = features_;

    layout.methodTables.assign(classes_.size(), 0);
    layout.codeOffsets.assign(classes_.size(), {});
    // Method tables first, filled in once code and handler offsets are known.
    for (std::size_t c = 0; c < classes_.size(); ++c) {
        layout.methodTables[c] = out.size();
        out.resize(out.size() + classes_[c].methods.size() * methodrec::kSize, 0);
    }
    for (std::size_t c = 0; c < classes_.size(); ++c) {
        const Class& cls = classes_[c];
        std::size_t rec = classrec::kSize * c + header::kSize;
        put16(out, rec + classrec::kInstanceSize, cls.instanceWords);
        put16(out, rec + classrec::kMethodTableOffset, layout.methodTables[c]);
        out[rec + classrec::kMethodCount] = std::uint8_t(cls.methods.size());
        out[rec + classrec::kSuperclass] = cls.superclass;
        out[rec + classrec::kFlags] = cls.flags;
        for (std::size_t i = 0; i < cls.methods.size(); ++i) {
            const Method& m = cls.methods[i];
            // Handler records are 8 bytes each: aligning before them aligns the code.
            while (out.size() % codeAlignment_ != 0) out.push_back(0);
            std::size_t handlers = out.size();
            for (const Handler& h : m.handlers) {
                std::size_t at = out.size();
                out.resize(at + exceptionrec::kSize, 0);
                put16(out, at + exceptionrec::kStartPc, h.startPc);
                put16(out, at + exceptionrec::kEndPc, h.endPc);
                put16(out, at + exceptionrec::kHandlerPc, h.handlerPc);
                out[at + exceptionrec::kCatchClass] = h.catchClass;
            }
            std::size_t code = out.size();
            out.insert(out.end(), m.code.begin(), m.code.end());
            if (m.code.empty() && !(m.flags & methodrec::kFlagNative)) out.push_back(177);  // return
            layout.codeOffsets[c].push_back(code);
            std::size_t mrec = layout.methodTables[c] + i * methodrec::kSize;
            put16(out, mrec + methodrec::kSignatureId, m.signature);
            put16(out, mrec + methodrec::kExceptionTableOffset, handlers);
            put16(out, mrec + methodrec::kCodeOffset, code);
            out[mrec + methodrec::kLocalWords] = m.localWords;
            out[mrec + methodrec::kMaxOperandWords] = m.maxOperandWords;
            out[mrec + methodrec::kParameterWords] = m.parameterWords;
            out[mrec + methodrec::kHandlerCount] = std::uint8_t(m.handlers.size());
            out[mrec + methodrec::kFlags] = m.flags;
        }
    }

    layout.constantTable = out.size();
    out.resize(out.size() + constants_.size() * constantrec::kSize, 0);
    for (std::size_t i = 0; i < constants_.size(); ++i) {
        const Constant& k = constants_[i];
        std::size_t rec = layout.constantTable + i * constantrec::kSize;
        std::size_t value = k.raw ? k.rawOffset : out.size();
        if (!k.raw) out.insert(out.end(), k.value.begin(), k.value.end());
        put16(out, rec + constantrec::kValueOffset, value);
        out[rec + constantrec::kType] = k.type;
        out[rec + constantrec::kLength] = k.length;
    }

    layout.staticFieldTable = out.size();
    for (std::size_t i = 0; i < staticTypes_.size(); ++i) {
        out.push_back(0);
        out.push_back(0);
        put16(out, out.size() - 2, (std::size_t(staticTypes_[i]) << 12) | std::size_t(staticOffsets_[i]));
    }
    layout.staticState = out.size();
    int stateWords = (staticBytes_ + 1) / 2;
    out.resize(out.size() + std::size_t(stateWords) * 2, 0);
    layout.entryTable = out.size();
    out.push_back(entryClass_);

    put16(out, header::kConstantTableOffset, layout.constantTable);
    put16(out, header::kStaticFieldTableOffset, layout.staticFieldTable);
    put16(out, header::kStaticStateOffset, layout.staticState);
    put16(out, header::kStaticStateWords, std::size_t(stateWords));
    put16(out, header::kEntryClassTableOffset, layout.entryTable);
    return out;
}

bool ImageBuilder::writeFile(const std::string& path) const {
    std::vector<std::uint8_t> bytes = build();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

Code& Code::iconst(std::int32_t v) {
    // The opcodes for -1 to 5 are consecutive, with 0 at opcode 3, so -1 maps to 2 and 5 to 8.
    // Above 127 the two-byte form is needed, as a single byte would read back negative. Values
    // beyond 16 bits lose their upper half here and belong in addInt() with ldc().
    if (v >= -1 && v <= 5) return op(std::uint8_t(3 + v));
    if (v >= -128 && v <= 127) return op1(16, std::uint8_t(v));
    return op(17).u16(std::uint16_t(v));
}

Code& Code::branch(std::uint8_t opcode, std::size_t target) {
    std::size_t at = bytes_.size();
    // Offsets count from the branch opcode itself, not from the next instruction: a branch at 10
    // to position 3 stores -7, or 0xFFF9.
    return op(opcode).u16(std::uint16_t(std::int64_t(target) - std::int64_t(at)));
}

Code& Code::branchTo(std::uint8_t opcode, const std::string& label) {
    // Records the position before the opcode is appended, because the offset is measured from
    // there. The zero operand only holds the space until bytes() fills it.
    fixups_.emplace_back(label, bytes_.size());
    return op(opcode).u16(0);
}

Code& Code::mark(const std::string& label) {
    labels_.emplace_back(label, bytes_.size());
    return *this;
}

// Returns the first position marked with that name, or 0xFFFF if the label was never placed.
std::uint16_t Code::at(const std::string& label) const {
    for (const auto& [name, position] : labels_) {
        if (name == label) return std::uint16_t(position);
    }
    return 0xFFFF;
}

std::vector<std::uint8_t> Code::bytes() const {
    // Patches a copy, so the Code object can still be extended and converted again. A branch whose
    // label was never marked keeps offset 0, and a label marked twice resolves to its last
    // position.
    std::vector<std::uint8_t> out = bytes_;
    for (const auto& [label, at] : fixups_) {
        for (const auto& [name, target] : labels_) {
            if (name != label) continue;
            auto offset = std::uint16_t(std::int64_t(target) - std::int64_t(at));
            out[at + 1] = std::uint8_t(offset >> 8);
            out[at + 2] = std::uint8_t(offset);
        }
    }
    return out;
}

}  // namespace vandu::testing
