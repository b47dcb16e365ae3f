/*
 * Turns a linked program into the flat bytes of an image. The parts are appended in one pass:
 * header, class table, method tables, exception records with code, constants, static field
 * records, static state and the entry class. Tables are reserved as zeros first and filled in once
 * the offsets they hold are known, which is why the header, class and method records are written
 * last. Everything is addressed by its offset from the start of the image, and one size check
 * covers all of those offsets. The caller's image is replaced only on success.
 */
#include "tools/lejos/linker/ImageWriter.h"

#include "rcx/ImageFormat.h"

namespace vandu::lejos {

namespace {

class Buffer {
public:
    std::size_t size() const { return bytes_.size(); }
    void align(std::size_t n) {
        while (bytes_.size() % n != 0) bytes_.push_back(0);
    }
    // Returns an offset and not a pointer, because later appends may move the vector's storage.
    std::size_t reserve(std::size_t n) {
        std::size_t at = bytes_.size();
        bytes_.resize(at + n, 0);
        return at;
    }
    void put(const std::vector<std::uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    void u8At(std::size_t at, std::uint8_t v) { bytes_[at] = v; }
    // Header and record fields go in the host's order, which is little-endian.
    void u16At(std::size_t at, std::size_t v) {
        bytes_[at] = static_cast<std::uint8_t>(v & 0xFF);
        bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
    }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

bool writeImage(const LinkedProgram& program, std::vector<std::uint8_t>& image, std::string& error) {
    namespace img = vandu::image;
    // The last class index goes into one byte of the header, so 256 classes store 255, and an
    // empty program would have no last index.
    if (program.classes.empty() || program.classes.size() > 256) {
        error = "a program needs 1 to 256 classes";
        return false;
    }
    Buffer out;
    out.reserve(img::header::kSize);
    std::size_t classTable = out.reserve(img::classrec::kSize * program.classes.size());

    // Method tables, then each method's exception records and code.
    std::vector<std::size_t> methodTables;
    for (const LinkedClass& c : program.classes) {
        out.align(2);
        methodTables.push_back(out.reserve(img::methodrec::kSize * c.methods.size()));
    }
    // Two entries are pushed per method, in class order and then method order. The record loop at
    // the end must walk in the same order, because it finds them at 2 * methodIndex and 2 *
    // methodIndex + 1.
    std::vector<std::size_t> offsets;  // per method: exception table, code
    for (const LinkedClass& c : program.classes) {
        for (const LinkedMethod& m : c.methods) {
            // The exception records take whole multiples of four bytes, so
            // code that needs four-byte alignment starts on it too.
            out.align(m.alignCode ? 4 : 2);
            std::size_t handlers = out.reserve(img::exceptionrec::kSize * m.handlers.size());
            for (std::size_t i = 0; i < m.handlers.size(); ++i) {
                std::size_t at = handlers + i * img::exceptionrec::kSize;
                out.u16At(at + img::exceptionrec::kStartPc, m.handlers[i].startPc);
                out.u16At(at + img::exceptionrec::kEndPc, m.handlers[i].endPc);
                out.u16At(at + img::exceptionrec::kHandlerPc, m.handlers[i].handlerPc);
                out.u8At(at + img::exceptionrec::kCatchClass, m.handlers[i].catchClass);
            }
            std::size_t code = out.size();
            out.put(m.code);
            offsets.push_back(handlers);
            // Offset 0 marks a method without code, such as a native one. It cannot be mistaken
            // for real code, since the header lies there.
            offsets.push_back(m.code.empty() ? 0 : code);
        }
    }

    out.align(2);
    std::size_t constantTable = out.reserve(img::constantrec::kSize * program.constants.size());
    for (std::size_t i = 0; i < program.constants.size(); ++i) {
        const LinkedConstant& k = program.constants[i];
        // Strings are single bytes and are packed without padding; numbers start on an even
        // offset.
        if (k.type != img::kConstantString) out.align(2);
        std::size_t value = out.size();
        out.put(k.value);
        std::size_t at = constantTable + i * img::constantrec::kSize;
        out.u16At(at + img::constantrec::kValueOffset, value);
        out.u8At(at + img::constantrec::kType, k.type);
        // The length is one byte, which the linker respects by refusing strings of more than 255
        // characters.
        out.u8At(at + img::constantrec::kLength, static_cast<std::uint8_t>(k.value.size()));
    }

    out.align(2);
    std::size_t staticTable = out.reserve(img::kStaticFieldRecordSize * program.statics.size());
    for (std::size_t i = 0; i < program.statics.size(); ++i) {
        out.u16At(staticTable + img::kStaticFieldRecordSize * i,
                  img::staticFieldRecord(program.statics[i].typeCode, program.statics[i].offset));
    }
    out.align(4);
    // The static area is counted in two-byte words and rounded up: 5 bytes take 3 words, so 6
    // bytes are reserved. The area starts out as zeros, which are the default values of Java's
    // static fields.
    std::size_t staticWords = (program.staticBytes + 1u) / 2u;
    std::size_t staticState = out.reserve(staticWords * 2);
    std::size_t entryTable = out.reserve(1);
    out.u8At(entryTable, program.entryClass);
    // Each offset noted so far is at most the final size, so this one test also catches those
    // already written through u16At.
    if (out.size() > 0xFFFF) {
        error = "the program is too large for a program image (" + std::to_string(out.size()) +
                " bytes, at most 65535)";
        return false;
    }

    out.u16At(img::header::kMagic, img::kMagic);
    out.u16At(img::header::kConstantTableOffset, constantTable);
    out.u16At(img::header::kStaticFieldTableOffset, staticTable);
    out.u16At(img::header::kStaticStateOffset, staticState);
    out.u16At(img::header::kStaticStateWords, staticWords);
    out.u16At(img::header::kEntryClassTableOffset, entryTable);
    out.u8At(img::header::kFeatures, program.features);
    out.u8At(img::header::kLastClassIndex, static_cast<std::uint8_t>(program.classes.size() - 1));

    // Runs on across classes, unlike mi, which starts again for each class's own method table.
    std::size_t methodIndex = 0;
    for (std::size_t ci = 0; ci < program.classes.size(); ++ci) {
        const LinkedClass& c = program.classes[ci];
        std::size_t at = classTable + ci * img::classrec::kSize;
        out.u16At(at + img::classrec::kInstanceSize, c.instanceWords);
        out.u16At(at + img::classrec::kMethodTableOffset, methodTables[ci]);
        out.u8At(at + img::classrec::kMethodCount, static_cast<std::uint8_t>(c.methods.size()));
        out.u8At(at + img::classrec::kSuperclass, c.superclass);
        out.u8At(at + img::classrec::kFlags, c.flags);
        for (std::size_t mi = 0; mi < c.methods.size(); ++mi, ++methodIndex) {
            const LinkedMethod& m = c.methods[mi];
            std::size_t rec = methodTables[ci] + mi * img::methodrec::kSize;
            out.u16At(rec + img::methodrec::kSignatureId, m.signatureId);
            out.u16At(rec + img::methodrec::kExceptionTableOffset, offsets[2 * methodIndex]);
            out.u16At(rec + img::methodrec::kCodeOffset, offsets[2 * methodIndex + 1]);
            out.u8At(rec + img::methodrec::kLocalWords, m.localWords);
            out.u8At(rec + img::methodrec::kMaxOperandWords, m.maxOperandWords);
            out.u8At(rec + img::methodrec::kParameterWords, m.parameterWords);
            out.u8At(rec + img::methodrec::kHandlerCount, static_cast<std::uint8_t>(m.handlers.size()));
            out.u8At(rec + img::methodrec::kFlags, m.flags);
        }
    }
    image = std::move(out.bytes());
    return true;
}

}  // namespace vandu::lejos
