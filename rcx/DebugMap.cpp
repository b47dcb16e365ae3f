/*
 * Turns a debug map into tab-separated text and back, and answers lookups of names and source
 * lines from it. Reading goes from readFor through parse to parseInto, which checks one record at
 * a time and gives up on the first bad one, so a caller gets a whole map or an empty one. The
 * image's size and hash, stored by setImage, are compared in readFor before the map is accepted.
 * Lookups pass through classAt and methodAt, which turn an unknown index into null, and the text
 * builders then leave that part out.
 */
#include "rcx/DebugMap.h"

#include "base/RegularFile.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace vandu {
namespace {

// write puts both on the first line and parseInto compares that line as a whole, so changing
// either one makes existing maps unreadable.
constexpr const char* kMagic = "VANDU-DEBUG-MAP";
constexpr const char* kVersion = "1";
constexpr std::size_t kMaxField = 1024;

// Keeps empty parts, so the number of fields in a record stays fixed even when one is blank:
// "a\t\tb" gives three parts, and empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The whole text must be digits of the base: from_chars takes no leading space or plus sign, and
// the stop == end test refuses trailing characters. Overflow comes back as an error. After a false
// result out may already have been changed.
bool number(const std::string& text, unsigned long limit, unsigned long& out, int base = 10) {
    if (text.empty() || text.size() > 12) return false;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, out, base);
    return error == std::errc() && stop == end && out <= limit;
}

// Names and file names: printable, no separators.
bool plainText(const std::string& text, bool mayBeEmpty) {
    if (text.size() > kMaxField || (text.empty() && !mayBeEmpty)) return false;
    // The unsigned type matters: as signed chars, bytes from 0x80 up would be negative and fail
    // the test, and non-ASCII names would be refused.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool parseLines(const std::string& text, std::vector<std::pair<std::uint16_t, std::uint16_t>>& lines) {
    if (text.empty()) return true;
    // Starting below zero lets the first pair have pc 0. After that each pc must be greater than
    // the last, so "0:10 5:12" passes and "5:12 5:13" fails; lineAt relies on this order to stop
    // early.
    long lastPc = -1;
    for (const std::string& pair : split(text, ' ')) {
        const std::size_t colon = pair.find(':');
        unsigned long pc = 0, line = 0;
        if (colon == std::string::npos || !number(pair.substr(0, colon), 0xFFFF, pc) ||
            !number(pair.substr(colon + 1), 0xFFFF, line) || long(pc) <= lastPc)
            return false;
        lastPc = long(pc);
        lines.emplace_back(std::uint16_t(pc), std::uint16_t(line));
    }
    return true;
}

bool parseInto(const std::string& text, DebugMap& map) {
    std::vector<std::string> records = split(text, '\n');
    // The newline that ends the last record leaves one empty part after it. Only that one is
    // dropped; a blank line anywhere else fails as an unknown record.
    if (!records.empty() && records.back().empty()) records.pop_back();
    if (records.size() < 2) return false;
    if (records[0] != std::string(kMagic) + "\t" + kVersion) return false;

    const std::vector<std::string> image = split(records[1], '\t');
    unsigned long size = 0, hash = 0;
    if (image.size() != 3 || image[0] != "image" || !number(image[1], 0xFFFFFFFFul, size) || image[2].size() != 8 ||
        !number(image[2], 0xFFFFFFFFul, hash, 16))
        return false;
    map.imageSize = size;
    map.imageHash = std::uint32_t(hash);

    std::vector<bool> declared;
    for (std::size_t r = 2; r < records.size(); ++r) {
        const std::vector<std::string> f = split(records[r], '\t');
        if (f.size() == 4 && f[0] == "class") {
            unsigned long index = 0;
            if (!number(f[1], DebugMap::kMaxClasses - 1, index) || !plainText(f[2], false) || !plainText(f[3], true))
                return false;
            // Class indices may have gaps or come out of order. Skipped slots stay unnamed and
            // undeclared, and classAt treats them as unknown.
            if (map.classes.size() <= index) {
                map.classes.resize(index + 1);
                declared.resize(index + 1, false);
            }
            if (declared[index]) return false;
            declared[index] = true;
            map.classes[index].name = f[2];
            map.classes[index].sourceFile = f[3];
        } else if (f.size() == 7 && f[0] == "method") {
            unsigned long cls = 0, method = 0, signature = 0;
            if (!number(f[1], DebugMap::kMaxClasses - 1, cls) || cls >= declared.size() || !declared[cls] ||
                !number(f[2], DebugMap::kMaxMethods - 1, method) || !number(f[3], 0xFFFF, signature) ||
                !plainText(f[4], false) || !plainText(f[5], false))
                return false;
            DebugMap::Class& owner = map.classes[cls];
            // The index must equal the count stored so far, so a method's position in the vector
            // is its index: the first must be 0, the next 1. Gaps and duplicates both fail here.
            if (method != owner.methods.size()) return false;
            DebugMap::Method m;
            m.signatureId = int(signature);
            m.name = f[4];
            m.descriptor = f[5];
            if (!parseLines(f[6], m.lines)) return false;
            owner.methods.push_back(std::move(m));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::uint32_t DebugMap::hashImage(const std::uint8_t* bytes, std::size_t size) {
    // FNV-1a: enough to tell a map from the map of another image.
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

void DebugMap::setImage(const std::uint8_t* bytes, std::size_t size) {
    imageSize = size;
    imageHash = hashImage(bytes, size);
}

std::string DebugMap::write() const {
    std::string out = std::string(kMagic) + "\t" + kVersion + "\n";
    char hash[16];
    // The zero padding is needed because parseInto accepts a hash of exactly 8 characters.
    std::snprintf(hash, sizeof hash, "%08x", unsigned(imageHash));
    out += "image\t" + std::to_string(imageSize) + "\t" + hash + "\n";
    for (std::size_t c = 0; c < classes.size(); ++c) {
        const Class& cls = classes[c];
        // An unnamed class is left out with its methods, since the parser refuses an empty name.
        // The others keep their own index, so classes 0 and 2 are still written as 0 and 2.
        if (cls.name.empty()) continue;
        out += "class\t" + std::to_string(c) + "\t" + cls.name + "\t" + cls.sourceFile + "\n";
        for (std::size_t m = 0; m < cls.methods.size(); ++m) {
            const Method& method = cls.methods[m];
            out += "method\t" + std::to_string(c) + "\t" + std::to_string(m) + "\t" +
                   std::to_string(method.signatureId) + "\t" + method.name + "\t" + method.descriptor + "\t";
            for (std::size_t l = 0; l < method.lines.size(); ++l) {
                if (l > 0) out += ' ';
                out += std::to_string(method.lines[l].first) + ":" + std::to_string(method.lines[l].second);
            }
            out += "\n";
        }
    }
    return out;
}

bool DebugMap::parse(const std::string& text, DebugMap& out) {
    out = DebugMap();
    if (text.size() > kMaxFileBytes) return false;
    // Parsing fills a local map, so records accepted before a failure never reach out.
    DebugMap parsed;
    if (!parseInto(text, parsed)) return false;
    out = std::move(parsed);
    return true;
}

bool DebugMap::readFor(const std::string& path, const std::uint8_t* image, std::size_t size, DebugMap& out) {
    out = DebugMap();
    // Only a regular file, read without blocking: a map named like a pipe
    // must not hold up the load of its image.
    std::string text;
    if (readRegularFile(path, kMaxFileBytes, text) != FileReadStatus::Read) return false;
    DebugMap parsed;
    if (!parse(text, parsed) || parsed.imageSize != size || parsed.imageHash != hashImage(image, size)) return false;
    out = std::move(parsed);
    return true;
}

const DebugMap::Class* DebugMap::classAt(int index) const {
    // The negative test comes before the cast, which would otherwise turn -1 into a huge index.
    if (index < 0 || std::size_t(index) >= classes.size() || classes[std::size_t(index)].name.empty()) return nullptr;
    return &classes[std::size_t(index)];
}

const DebugMap::Method* DebugMap::methodAt(int classIndex, int methodIndex) const {
    const Class* cls = classAt(classIndex);
    if (cls == nullptr || methodIndex < 0 || std::size_t(methodIndex) >= cls->methods.size()) return nullptr;
    return &cls->methods[std::size_t(methodIndex)];
}

int DebugMap::lineAt(int classIndex, int methodIndex, int pc) const {
    const Method* method = methodAt(classIndex, methodIndex);
    if (method == nullptr) return 0;
    int line = 0;
    // The last entry starting at or before pc wins. With (0,10) and (5,12), pc 3 gives 10 and pc 7
    // gives 12; a pc before the first entry gives 0.
    for (const auto& [start, number] : method->lines) {
        if (int(start) > pc) break;
        line = number;
    }
    return line;
}

std::string DebugMap::describe(int exceptionClass, int classIndex, int methodIndex, int pc) const {
    const Class* exception = classAt(exceptionClass);
    const std::string call = describeCall(classIndex, methodIndex, pc);
    if (exception == nullptr && call.empty()) return std::string();
    // An unnamed exception class still gets its number when the method is known, as in "exception
    // of class 7 in Chatty.main".
    std::string text = exception != nullptr ? exception->name : "exception of class " + std::to_string(exceptionClass);
    if (call.empty()) return text;
    return text + " in " + call;
}

std::string DebugMap::describeCall(int classIndex, int methodIndex, int pc) const {
    const Class* cls = classAt(classIndex);
    const Method* method = methodAt(classIndex, methodIndex);
    // A method is found only through its class, so cls is not null past this point.
    if (method == nullptr) return std::string();
    std::string text = cls->name + "." + method->name;
    const int line = lineAt(classIndex, methodIndex, pc);
    if (!cls->sourceFile.empty()) {
        text += " (" + cls->sourceFile + (line > 0 ? ":" + std::to_string(line) : std::string()) + ")";
    } else if (line > 0) {
        text += " (line " + std::to_string(line) + ")";
    }
    return text;
}

bool DebugMap::sourcePlace(const std::string& line, std::string& file, int& lineNumber) {
    const std::size_t close = line.rfind(')');
    const std::size_t open = close == std::string::npos ? std::string::npos : line.rfind('(', close);
    if (open == std::string::npos) return false;
    const std::string inside = line.substr(open + 1, close - open - 1);
    const std::size_t colon = inside.rfind(':');
    // Needs a file name before the colon and one to six digits after it, which keeps the number
    // below within an int. Searching from the right leaves earlier colons in the file name.
    if (colon == std::string::npos || colon == 0 || colon + 1 == inside.size() || inside.size() - colon > 7) return false;
    int number = 0;
    for (std::size_t i = colon + 1; i < inside.size(); ++i) {
        if (inside[i] < '0' || inside[i] > '9') return false;
        number = number * 10 + (inside[i] - '0');
    }
    if (number <= 0) return false;
    file = inside.substr(0, colon);
    lineNumber = number;
    return true;
}

}  // namespace vandu
