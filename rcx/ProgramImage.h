#pragma once

#include "ImageFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vandu {

// An installed program image: the file's bytes, checked once when they are
// installed, then read (and its static area and class flags written) in place.
// Every accessor stays inside the buffer; validate() makes sure the tables the
// interpreter walks lie inside the file, so the hot paths need no checks
// beyond the ones documented at each accessor.
class ProgramImage {
public:
    // Bytes past the end of the file read as an unsupported opcode, so a pc
    // that runs off the end of the code stops the program instead of reading
    // outside the buffer.
    static constexpr std::size_t kPadding = 16;
    static constexpr std::uint8_t kPaddingByte = 0xFF;
    static constexpr std::size_t kMaxSize = 1u << 20;

    ProgramImage() = default;
    explicit ProgramImage(std::vector<std::uint8_t> bytes);

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::uint8_t* data() { return bytes_.data(); }

    // Checks the whole structure. Returns kLoadOk or a status of LoadStatus and
    // fills `problem` with a line that names what is wrong.
    int validate(std::string& problem);
    // Whether the image starts with the magic number of images linked for the
    // RCX: kLoadOk, or kLoadBadMagic with the line that says so.
    int checkMagic(std::string& problem) const;

    // Raw reads; offsets must be below size() + kPadding - 4 (callers check).
    std::uint8_t u8(std::size_t off) const { return bytes_[off]; }
    std::uint16_t u16(std::size_t off) const {
        return static_cast<std::uint16_t>(bytes_[off] | (bytes_[off + 1] << 8));
    }
    std::int32_t be32(std::size_t off) const {
        return static_cast<std::int32_t>((std::uint32_t(bytes_[off]) << 24) | (std::uint32_t(bytes_[off + 1]) << 16) |
                                         (std::uint32_t(bytes_[off + 2]) << 8) | std::uint32_t(bytes_[off + 3]));
    }
    bool contains(std::size_t off, std::size_t len) const { return off <= size_ && len <= size_ - off; }

    // Header.
    int lastClass() const { return u8(image::header::kLastClassIndex); }
    std::uint16_t constantTable() const { return u16(image::header::kConstantTableOffset); }
    std::uint16_t staticFieldTable() const { return u16(image::header::kStaticFieldTableOffset); }
    std::uint16_t staticState() const { return u16(image::header::kStaticStateOffset); }
    std::size_t staticStateBytes() const { return std::size_t(u16(image::header::kStaticStateWords)) * 2; }
    int entryClass() const { return u8(u16(image::header::kEntryClassTableOffset)); }
    bool jvmLongs() const { return (u8(image::header::kFeatures) & image::header::kFeatureJvmLongs) != 0; }

    // Classes (index 0..lastClass()).
    static std::size_t classOffset(int c) { return image::header::kSize + std::size_t(c) * image::classrec::kSize; }
    bool validClass(int c) const { return c >= 0 && c <= lastClass(); }
    int instanceWords(int c) const { return u16(classOffset(c) + image::classrec::kInstanceSize); }
    // Words an instance occupies in the heap: never less than its header.
    int objectBlockWords(int c) const { return instanceWords(c) < 2 ? 2 : instanceWords(c); }
    int methodCount(int c) const { return u8(classOffset(c) + image::classrec::kMethodCount); }
    int superclass(int c) const { return u8(classOffset(c) + image::classrec::kSuperclass); }
    std::uint8_t& classFlags(int c) { return bytes_[classOffset(c) + image::classrec::kFlags]; }
    std::uint8_t classFlags(int c) const { return bytes_[classOffset(c) + image::classrec::kFlags]; }
    std::uint32_t methodOffset(int c, int index) const {
        return std::uint32_t(u16(classOffset(c) + image::classrec::kMethodTableOffset)) +
               std::uint32_t(index) * image::methodrec::kSize;
    }
    // Searches one class from its last method down; 0 when none matches.
    std::uint32_t findMethod(int c, int signature) const;
    // Searches the class and its superclasses; 0 when none has the method.
    std::uint32_t findVirtual(int c, int signature) const;
    bool isInstance(int objectClass, int target) const;

    // Methods, by record offset (one that isMethod() accepts).
    bool isMethod(std::uint32_t m) const { return m < methodMap_.size() && methodMap_[m]; }
    int signature(std::uint32_t m) const { return u16(m + image::methodrec::kSignatureId); }
    std::uint32_t code(std::uint32_t m) const { return u16(m + image::methodrec::kCodeOffset); }
    std::uint32_t exceptionTable(std::uint32_t m) const { return u16(m + image::methodrec::kExceptionTableOffset); }
    int localWords(std::uint32_t m) const { return u8(m + image::methodrec::kLocalWords); }
    int maxOperandWords(std::uint32_t m) const { return u8(m + image::methodrec::kMaxOperandWords); }
    int parameterWords(std::uint32_t m) const { return u8(m + image::methodrec::kParameterWords); }
    int handlerCount(std::uint32_t m) const { return u8(m + image::methodrec::kHandlerCount); }
    std::uint8_t methodFlags(std::uint32_t m) const { return u8(m + image::methodrec::kFlags); }

    // Clears the static area and every initialized flag for a fresh run.
    void resetRunState();

private:
    int validateClasses(std::string& problem);
    int validateStaticArea(std::string& problem) const;
    int validateMethod(int c, int index, std::string& problem);

    std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
    std::vector<bool> methodMap_;  // true at the offset of every method record
};

// Why the file at path would not load as a program image, in the user's
// words ("No such file: <path>", the reader's or the checks' line), or empty
// when it would. Reads the file and touches nothing else.
std::string programFileProblem(const std::string& path);

}  // namespace vandu
