/*
 * Parses the bytes of a Java class file into a ClassFile, refusing input that is cut short or
 * inconsistent. parseClassFile reads the sections in file order through one Reader, because
 * nothing in the format says where a later section starts. The constant pool comes first, since
 * names, descriptors and attribute names after it are indexes into it. Code attributes go to
 * readCode with a Reader of their own. Failures put a message in error and return false up the
 * chain, and the lookup methods then serve the finished object.
 */
#include "tools/lejos/linker/ClassFile.h"

#include <cstring>

namespace vandu::lejos {

namespace {

constexpr std::uint32_t kClassMagic = 0xCAFEBABE;

// A big-endian reader that refuses to step past the end of its bytes.
class Reader {
public:
    // The bytes are not copied, so they must outlive the reader and the pointers that bytes()
    // hands out.
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // A read that fails moves nothing and leaves v as it was; u2, u4, bytes and skip behave the
    // same way.
    bool u1(std::uint8_t& v) {
        if (!has(1)) return false;
        v = data_[pos_++];
        return true;
    }
    bool u2(std::uint16_t& v) {
        if (!has(2)) return false;
        v = static_cast<std::uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
        pos_ += 2;
        return true;
    }
    bool u4(std::uint32_t& v) {
        if (!has(4)) return false;
        v = static_cast<std::uint32_t>(data_[pos_]) << 24 | static_cast<std::uint32_t>(data_[pos_ + 1]) << 16 |
            static_cast<std::uint32_t>(data_[pos_ + 2]) << 8 | data_[pos_ + 3];
        pos_ += 4;
        return true;
    }
    bool bytes(std::size_t n, const std::uint8_t*& out) {
        if (!has(n)) return false;
        out = data_ + pos_;
        pos_ += n;
        return true;
    }
    bool skip(std::size_t n) {
        if (!has(n)) return false;
        pos_ += n;
        return true;
    }
    bool atEnd() const { return pos_ == size_; }

private:
    // pos_ never exceeds size_, so the subtraction cannot wrap. Writing pos_ + n <= size_ instead
    // could overflow for a huge n taken from the file.
    bool has(std::size_t n) const { return n <= size_ - pos_; }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Decodes the class file's modified UTF-8 into 16-bit code units.
bool decodeUtf8(const std::uint8_t* p, std::size_t n, std::u32string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < n) {
        std::uint8_t a = p[i];
        // A plain zero byte is not allowed in this encoding; the character 0 is written as C0 80,
        // which the next branch decodes.
        if (a < 0x80 && a != 0) {
            out.push_back(a);
            i += 1;
        } else if ((a & 0xE0) == 0xC0 && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            out.push_back(static_cast<char32_t>((a & 0x1F) << 6 | (p[i + 1] & 0x3F)));
            i += 2;
        } else if ((a & 0xF0) == 0xE0 && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            out.push_back(static_cast<char32_t>((a & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F)));
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// Returns false so that a caller can set the message and leave in one statement.
bool fail(std::string& error, const std::string& text) {
    error = text;
    return false;
}

// Works in two passes: the first reads the entries, the second checks the references between them.
// They cannot be merged, because an entry may refer to a later one, such as a Class at 1 whose
// name is at 5.
bool readPool(Reader& in, ClassFile& out, std::string& error) {
    std::uint16_t count = 0;
    // The stored count is one more than the highest index, as entry 0 is never used. A count of 1
    // is therefore an empty pool, and 0 is invalid.
    if (!in.u2(count) || count == 0) return fail(error, "truncated constant pool");
    out.pool.assign(count, CpEntry{});
    for (std::size_t i = 1; i < count; ++i) {
        CpEntry& e = out.pool[i];
        std::uint8_t tag = 0;
        if (!in.u1(tag)) return fail(error, "truncated constant pool");
        e.tag = static_cast<CpTag>(tag);
        bool ok = true;
        switch (e.tag) {
        case CpTag::Utf8: {
            std::uint16_t length = 0;
            const std::uint8_t* p = nullptr;
            ok = in.u2(length) && in.bytes(length, p);
            if (ok && !decodeUtf8(p, length, e.chars)) return fail(error, "malformed text in the constant pool");
            // Both forms are kept: text holds the raw bytes, which names are compared by, and
            // chars the decoded units.
            if (ok) e.text.assign(reinterpret_cast<const char*>(p), length);
            break;
        }
        case CpTag::Integer:
        case CpTag::Float:
            ok = in.u4(e.word);
            break;
        case CpTag::Long:
        case CpTag::Double:
            ok = in.u4(e.word) && in.u4(e.lowWord);
            // The format gives these entries two indexes, so a Long at 3 is followed by entry 5.
            // Slot 4 keeps the blank entry from assign; without this step later indexes would be
            // off by one.
            ++i;  // takes two slots
            break;
        case CpTag::Class:
        case CpTag::String:
        case CpTag::MethodType:
        case CpTag::Module:
        case CpTag::Package:
            ok = in.u2(e.first);
            break;
        case CpTag::Fieldref:
        case CpTag::Methodref:
        case CpTag::InterfaceMethodref:
        case CpTag::NameAndType:
        case CpTag::Dynamic:
        case CpTag::InvokeDynamic:
            ok = in.u2(e.first) && in.u2(e.second);
            break;
        case CpTag::MethodHandle: {
            // u1 needs a byte to write to, while first is 16 bits wide, hence the detour through
            // kind.
            std::uint8_t kind = 0;
            ok = in.u1(kind) && in.u2(e.second);
            e.first = kind;
            break;
        }
        default:
            return fail(error, "unknown constant pool tag " + std::to_string(tag));
        }
        if (!ok) return fail(error, "truncated constant pool");
    }
    // Cross references must name entries of the right kind.
    for (std::size_t i = 1; i < count; ++i) {
        const CpEntry& e = out.pool[i];
        auto is = [&](std::uint16_t index, CpTag tag) {
            // Index 0 and indexes past the pool fail here before the pool is touched.
            return index > 0 && index < count && out.pool[index].tag == tag;
        };
        bool ok = true;
        switch (e.tag) {
        case CpTag::Class:
        case CpTag::String:
        case CpTag::MethodType:
            ok = is(e.first, CpTag::Utf8);
            break;
        case CpTag::Fieldref:
        case CpTag::Methodref:
        case CpTag::InterfaceMethodref:
            ok = is(e.first, CpTag::Class) && is(e.second, CpTag::NameAndType);
            break;
        case CpTag::NameAndType:
            ok = is(e.first, CpTag::Utf8) && is(e.second, CpTag::Utf8);
            break;
        case CpTag::Dynamic:
        case CpTag::InvokeDynamic:
            // first is not checked, because for these two tags it counts into the bootstrap method
            // table and not into the pool.
            ok = is(e.second, CpTag::NameAndType);
            break;
        default:
            break;
        }
        if (!ok) return fail(error, "bad constant pool reference at entry " + std::to_string(i));
    }
    return true;
}

bool utf8At(const ClassFile& cf, std::uint16_t index, std::string& out) {
    const CpEntry* e = cf.entry(index, CpTag::Utf8);
    if (e == nullptr) return false;
    out = e->text;
    return true;
}

// Reads the body of one Code attribute: the limits, the bytecode, the exception table, then nested
// attributes. It checks that offsets lie inside the code but does not look at the instructions
// themselves.
bool readCode(Reader& in, const ClassFile& cf, MethodInfo& m, std::string& error) {
    std::uint32_t codeLength = 0;
    const std::uint8_t* code = nullptr;
    if (!in.u2(m.maxStack) || !in.u2(m.maxLocals) || !in.u4(codeLength)) return fail(error, "truncated code");
    if (codeLength == 0 || codeLength > 65535) return fail(error, "bad code length in " + m.name);
    if (!in.bytes(codeLength, code)) return fail(error, "truncated code");
    m.code.assign(code, code + codeLength);
    std::uint16_t handlers = 0;
    if (!in.u2(handlers)) return fail(error, "truncated exception table");
    for (std::uint16_t i = 0; i < handlers; ++i) {
        ExceptionEntry x;
        if (!in.u2(x.startPc) || !in.u2(x.endPc) || !in.u2(x.handlerPc) || !in.u2(x.catchType))
            return fail(error, "truncated exception table");
        // endPc is exclusive, so it may equal codeLength, while startPc and handlerPc must point
        // at a byte of the code. With 10 bytes of code, a range of 0 to 10 is fine but a handler
        // at 10 is not.
        if (x.startPc >= x.endPc || x.endPc > codeLength || x.handlerPc >= codeLength)
            return fail(error, "exception table entry outside the code of " + m.name);
        // A catch type of 0 stands for a handler that catches everything, as finally uses, so it
        // has no class to look up.
        if (x.catchType != 0 && cf.entry(x.catchType, CpTag::Class) == nullptr)
            return fail(error, "bad catch type in " + m.name);
        m.exceptions.push_back(x);
    }
    std::uint16_t attributes = 0;
    if (!in.u2(attributes)) return fail(error, "truncated code attributes");
    for (std::uint16_t a = 0; a < attributes; ++a) {
        std::uint16_t nameIndex = 0;
        std::uint32_t length = 0;
        const std::uint8_t* body = nullptr;
        // Takes the whole body before looking at the name, so attributes of no interest are
        // stepped over and the reader stands at the next one.
        if (!in.u2(nameIndex) || !in.u4(length) || !in.bytes(length, body)) return fail(error, "truncated code attribute");
        std::string attrName;
        if (!utf8At(cf, nameIndex, attrName)) return fail(error, "bad attribute name");
        if (attrName == "LineNumberTable") {
            Reader lines(body, length);
            std::uint16_t n = 0;
            if (!lines.u2(n)) return fail(error, "truncated line number table");
            for (std::uint16_t i = 0; i < n; ++i) {
                LineNumber ln;
                if (!lines.u2(ln.startPc) || !lines.u2(ln.line)) return fail(error, "truncated line number table");
                // Entries are appended, as a method may have several of these tables. They need
                // not be in order of startPc; lineAt allows for that.
                m.lines.push_back(ln);
            }
        }
    }
    // Set at the very end; parseClassFile uses it to notice a second Code attribute.
    m.hasCode = true;
    return true;
}

}  // namespace

int MethodInfo::lineAt(std::size_t pc) const {
    int line = 0;
    std::size_t best = 0;
    for (const LineNumber& ln : lines) {
        if (ln.startPc <= pc && (line == 0 || ln.startPc >= best)) {
            best = ln.startPc;
            line = ln.line;
        }
    }
    return line;
}

// Without a recorded source file the name is derived from the class: a/b/Outer$Inner gives
// Outer.java, since a nested class is normally written in the file of its outer class.
std::string ClassFile::displayFile() const {
    if (!sourceFile.empty()) return sourceFile;
    std::size_t slash = name.rfind('/');
    std::string simple = slash == std::string::npos ? name : name.substr(slash + 1);
    std::size_t dollar = simple.find('$');
    if (dollar != std::string::npos) simple.resize(dollar);
    return simple + ".java";
}

// The checked way into the pool: null for index 0, an index out of range or an entry of another
// kind. The pointer refers into pool, so it is valid only while pool is unchanged.
const CpEntry* ClassFile::entry(std::size_t index, CpTag tag) const {
    if (index == 0 || index >= pool.size() || pool[index].tag != tag) return nullptr;
    return &pool[index];
}

bool ClassFile::className(std::size_t index, std::string& out) const {
    const CpEntry* e = entry(index, CpTag::Class);
    return e != nullptr && utf8At(*this, e->first, out);
}

// Follows the reference to its Class for the owner and to its NameAndType for the rest. Three tags
// are acceptable here, so entry, which tests for one, cannot do the first step. On failure out may
// be partly filled.
bool ClassFile::memberRef(std::size_t index, MemberRef& out) const {
    if (index == 0 || index >= pool.size()) return false;
    const CpEntry& e = pool[index];
    if (e.tag != CpTag::Fieldref && e.tag != CpTag::Methodref && e.tag != CpTag::InterfaceMethodref) return false;
    const CpEntry* nt = entry(e.second, CpTag::NameAndType);
    return nt != nullptr && className(e.first, out.owner) && utf8At(*this, nt->first, out.name) &&
           utf8At(*this, nt->second, out.descriptor);
}

bool parseClassFile(const std::vector<std::uint8_t>& bytes, ClassFile& out, std::string& error) {
    // Clears what an earlier parse left behind. After a failure out may hold the sections read so
    // far, so it must be used only when the result is true.
    out = ClassFile{};
    Reader in(bytes.data(), bytes.size());
    std::uint32_t magic = 0;
    std::uint16_t minor = 0, major = 0;
    if (!in.u4(magic) || magic != kClassMagic) return fail(error, "not a class file (bad magic number)");
    if (!in.u2(minor) || !in.u2(major)) return fail(error, "truncated class file");
    // Major version 45 is the oldest Java format and 61 is that of Java 17.
    if (major < 45 || major > 61) return fail(error, "unsupported class file version " + std::to_string(major));
    if (!readPool(in, out, error)) return false;
    std::uint16_t thisIndex = 0, superIndex = 0, count = 0;
    if (!in.u2(out.access) || !in.u2(thisIndex) || !in.u2(superIndex)) return fail(error, "truncated class file");
    if (!out.className(thisIndex, out.name)) return fail(error, "bad class name");
    if (superIndex != 0 && !out.className(superIndex, out.superName)) return fail(error, "bad superclass name");
    // Index 0 means no superclass, which is allowed for java/lang/Object alone; its superName
    // stays empty.
    if (superIndex == 0 && out.name != "java/lang/Object") return fail(error, "class without superclass");
    if (!in.u2(count)) return fail(error, "truncated class file");
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t index = 0;
        std::string name;
        if (!in.u2(index) || !out.className(index, name)) return fail(error, "bad interface entry");
        out.interfaces.push_back(name);
    }
    // Steps over the attributes of a field without looking at their names. They still have to be
    // passed one by one, since the next field starts right behind them.
    auto skipAttributes = [&]() {
        std::uint16_t n = 0;
        if (!in.u2(n)) return false;
        for (std::uint16_t a = 0; a < n; ++a) {
            std::uint16_t nameIndex = 0;
            std::uint32_t length = 0;
            if (!in.u2(nameIndex) || !in.u4(length) || !in.skip(length)) return false;
        }
        return true;
    };
    if (!in.u2(count)) return fail(error, "truncated field table");
    for (std::uint16_t i = 0; i < count; ++i) {
        FieldInfo f;
        std::uint16_t nameIndex = 0, descIndex = 0;
        if (!in.u2(f.access) || !in.u2(nameIndex) || !in.u2(descIndex)) return fail(error, "truncated field table");
        if (!utf8At(out, nameIndex, f.name) || !utf8At(out, descIndex, f.descriptor) || f.descriptor.empty())
            return fail(error, "bad field entry");
        if (!skipAttributes()) return fail(error, "truncated field attributes");
        out.fields.push_back(std::move(f));
    }
    if (!in.u2(count)) return fail(error, "truncated method table");
    for (std::uint16_t i = 0; i < count; ++i) {
        MethodInfo m;
        std::uint16_t nameIndex = 0, descIndex = 0, attributes = 0;
        if (!in.u2(m.access) || !in.u2(nameIndex) || !in.u2(descIndex) || !in.u2(attributes))
            return fail(error, "truncated method table");
        if (!utf8At(out, nameIndex, m.name) || !utf8At(out, descIndex, m.descriptor) || m.descriptor.empty() ||
            m.descriptor[0] != '(')
            return fail(error, "bad method entry");
        for (std::uint16_t a = 0; a < attributes; ++a) {
            std::uint16_t attrIndex = 0;
            std::uint32_t length = 0;
            const std::uint8_t* body = nullptr;
            std::string attrName;
            if (!in.u2(attrIndex) || !in.u4(length) || !in.bytes(length, body))
                return fail(error, "truncated method attribute");
            if (!utf8At(out, attrIndex, attrName)) return fail(error, "bad attribute name");
            if (attrName == "Code") {
                // A second Code attribute would append its handlers and lines to those of the
                // first, so it is refused.
                if (m.hasCode) return fail(error, "two Code attributes in " + m.name);
                // A reader limited to this attribute keeps readCode from running into the data
                // behind it, whatever lengths the body claims.
                Reader code(body, length);
                if (!readCode(code, out, m, error)) return false;
            }
        }
        out.methods.push_back(std::move(m));
    }
    std::uint16_t attributes = 0;
    if (!in.u2(attributes)) return fail(error, "truncated class attributes");
    for (std::uint16_t a = 0; a < attributes; ++a) {
        std::uint16_t attrIndex = 0;
        std::uint32_t length = 0;
        const std::uint8_t* body = nullptr;
        std::string attrName;
        if (!in.u2(attrIndex) || !in.u4(length) || !in.bytes(length, body)) return fail(error, "truncated class attribute");
        if (!utf8At(out, attrIndex, attrName)) return fail(error, "bad attribute name");
        // The source file name serves messages only, so an unusable one is not an error:
        // sourceFile stays empty and displayFile falls back on the class name.
        if (attrName == "SourceFile" && length == 2) {
            std::uint16_t source = static_cast<std::uint16_t>(body[0] << 8 | body[1]);
            std::string file;
            if (utf8At(out, source, file)) out.sourceFile = file;
        }
    }
    // Leftover bytes mean that the counts and lengths do not match the file, so it is refused even
    // though each section could be read.
    if (!in.atEnd()) return fail(error, "extra bytes after the class file");
    return true;
}

}  // namespace vandu::lejos
