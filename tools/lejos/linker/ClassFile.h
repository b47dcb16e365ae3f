#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vandu::lejos {

// Constant pool tags of the class file format.
enum class CpTag : std::uint8_t {
    None = 0,
    Utf8 = 1,
    Integer = 3,
    Float = 4,
    Long = 5,
    Double = 6,
    Class = 7,
    String = 8,
    Fieldref = 9,
    Methodref = 10,
    InterfaceMethodref = 11,
    NameAndType = 12,
    MethodHandle = 15,
    MethodType = 16,
    Dynamic = 17,
    InvokeDynamic = 18,
    Module = 19,
    Package = 20,
};

struct CpEntry {
    CpTag tag = CpTag::None;
    std::uint16_t first = 0;   // class/string/name index, or class of a reference
    std::uint16_t second = 0;  // descriptor or name-and-type index
    std::uint32_t word = 0;    // int and float bits; high word of long and double
    std::uint32_t lowWord = 0; // low word of long and double
    std::string text;          // Utf8 contents as stored (modified UTF-8)
    std::u32string chars;      // the same text decoded, one 16-bit code unit per element
};

struct MemberRef {
    std::string owner;
    std::string name;
    std::string descriptor;
};

struct ExceptionEntry {
    std::uint16_t startPc = 0;
    std::uint16_t endPc = 0;  // exclusive, as in the class file
    std::uint16_t handlerPc = 0;
    std::uint16_t catchType = 0;  // constant pool index, 0 for any
};

struct LineNumber {
    std::uint16_t startPc = 0;
    std::uint16_t line = 0;
};

struct FieldInfo {
    std::uint16_t access = 0;
    std::string name;
    std::string descriptor;
    bool isStatic() const { return (access & 0x0008) != 0; }
};

struct MethodInfo {
    std::uint16_t access = 0;
    std::string name;
    std::string descriptor;
    bool hasCode = false;
    std::uint16_t maxStack = 0;
    std::uint16_t maxLocals = 0;
    std::vector<std::uint8_t> code;
    std::vector<ExceptionEntry> exceptions;
    std::vector<LineNumber> lines;

    bool isStatic() const { return (access & 0x0008) != 0; }
    bool isNative() const { return (access & 0x0100) != 0; }
    bool isAbstract() const { return (access & 0x0400) != 0; }
    bool isSynchronized() const { return (access & 0x0020) != 0; }
    bool isPrivate() const { return (access & 0x0002) != 0; }
    std::string signature() const { return name + descriptor; }
    // Source line of a code position, or 0 when unknown.
    int lineAt(std::size_t pc) const;
};

// A parsed class file. Every index and length was checked while reading, so
// the accessors below only need to check the kind of entry they are asked for.
class ClassFile {
public:
    std::uint16_t access = 0;
    std::string name;        // internal form, e.g. java/lang/Object
    std::string superName;   // empty for java/lang/Object
    std::vector<std::string> interfaces;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::string sourceFile;  // from the SourceFile attribute, else empty
    std::vector<CpEntry> pool;

    bool isInterface() const { return (access & 0x0200) != 0; }
    // The file name to show in messages: the source file, else the class's own name.
    std::string displayFile() const;

    const CpEntry* entry(std::size_t index, CpTag tag) const;
    bool className(std::size_t index, std::string& out) const;
    bool memberRef(std::size_t index, MemberRef& out) const;
};

// Reads a class file from memory. Returns false with a message on anything
// that is not a well-formed class file; never reads outside the bytes given.
bool parseClassFile(const std::vector<std::uint8_t>& bytes, ClassFile& out, std::string& error);

}  // namespace vandu::lejos
