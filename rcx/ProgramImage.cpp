/*
 * Checks a program image held as one byte buffer, and finds methods and class relations in it by
 * offset. validate has to succeed before the lookups are used, because they follow method tables
 * and superclass links without checking them again. Its steps stop at the first fault, returning a
 * status code and a message for the user. programFileProblem runs the same checks on a file and
 * returns only the message, empty when none was found. resetRunState clears the static fields and
 * the initialized marks between runs.
 */
#include "ProgramImage.h"

#include "base/RegularFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vandu {

using namespace image;

ProgramImage::ProgramImage(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    // The real length is taken before the padding is added, so the checks against size_ do not
    // count padding as part of the image.
    size_ = bytes_.size();
    bytes_.resize(size_ + kPadding, kPaddingByte);
}

int ProgramImage::checkMagic(std::string& problem) const {
    // An image of fewer than two bytes has no magic number to compare and passes here; validate
    // then reports it as shorter than its header.
    if (size_ < 2 || u16(header::kMagic) == kMagic) return kLoadOk;
    char line[80];
    std::snprintf(line, sizeof line, "Fatal: bad magic number: 0x%X. Linked for RCX?", unsigned(u16(header::kMagic)));
    problem = line;
    return kLoadBadMagic;
}

std::string programFileProblem(const std::string& path) {
    struct stat status {};
    // Only an empty path or a missing file is answered here. Other stat errors fall through to
    // readRegularFile, whose status gives the message.
    if (path.empty() || (::stat(path.c_str(), &status) != 0 && errno == ENOENT)) return "No such file: " + path;
    std::string text;
    const FileReadStatus read = readRegularFile(path, ProgramImage::kMaxSize, text);
    if (read == FileReadStatus::TooLarge) return "Fatal: bad image: larger than any program image";
    if (read != FileReadStatus::Read) return fileProblem(read, path, ProgramImage::kMaxSize);
    ProgramImage image(std::vector<std::uint8_t>(text.begin(), text.end()));
    std::string problem;
    // validate runs only after the magic number matched. Since an empty result means no problem, a
    // failure that left no text gets a general message.
    if (image.checkMagic(problem) == kLoadOk && image.validate(problem) != kLoadOk && problem.empty())
        problem = "Fatal: bad image";
    return problem;
}

// Looks in class c alone and returns 0 when it has no such method. The search runs from the last
// record back, so of two records with the same signature the later one wins.
std::uint32_t ProgramImage::findMethod(int c, int signatureId) const {
    for (int i = methodCount(c) - 1; i >= 0; --i) {
        std::uint32_t m = methodOffset(c, i);
        if (signature(m) == signatureId) return m;
    }
    return 0;
}

std::uint32_t ProgramImage::findVirtual(int c, int signatureId) const {
    // Chains were checked at load time to end at class 0 without cycles.
    for (;;) {
        // The object's own class is searched before its superclasses, so an overriding method is
        // found first. Class 0 is searched as well before giving up.
        if (std::uint32_t m = findMethod(c, signatureId)) return m;
        if (c == kRootClass) return 0;
        c = superclass(c);
    }
}

bool ProgramImage::isInstance(int objectClass, int target) const {
    // Any object passes for an interface target: the interfaces its class implements are not
    // looked up.
    if (classFlags(target) & classrec::kFlagInterface) return true;
    int c = objectClass;
    for (;;) {
        // The comparison comes before the climb, so a class is an instance of itself and class 0
        // is reached as a target too.
        if (c == target) return true;
        if (c == kRootClass) return false;
        c = superclass(c);
    }
}

void ProgramImage::resetRunState() {
    std::memset(bytes_.data() + staticState(), 0, staticStateBytes());
    // With the mark gone, each class counts as uninitialized in the next run, to match its zeroed
    // statics. The other flags are kept.
    for (int c = 0; c <= lastClass(); ++c) classFlags(c) &= std::uint8_t(~classrec::kFlagInitialized);
}

namespace {
std::string classText(int c) { return "class " + std::to_string(c) + ": "; }
}  // namespace

// The order of the steps matters, since each one reads data that an earlier one has shown to lie
// inside the file: first the header, then the class records, then the method tables, and last the
// entry method.
int ProgramImage::validate(std::string& problem) {
    if (size_ < std::size_t(header::kSize)) {
        problem = "Fatal: bad image: shorter than its header";
        return kLoadTruncatedHeader;
    }
    if (!contains(classOffset(0), std::size_t(lastClass() + 1) * classrec::kSize)) {
        problem = "Fatal: bad image: class records outside the file";
        return kLoadTruncatedHeader;
    }
    // The engine refers to these classes by fixed index, so their records must exist before the
    // thread and string classes are examined below.
    if (lastClass() < kLastWellKnownClass) {
        problem = "Fatal: bad image: only " + std::to_string(lastClass() + 1) + " classes, the engine needs " +
                  std::to_string(kWellKnownClassCount);
        return kLoadMissingWellKnown;
    }
    if (instanceWords(kThreadClass) < threadrec::kMinInstanceWords) {
        problem = "Fatal: bad image: thread class too small for the thread record";
        return kLoadMissingWellKnown;
    }
    // newString stores a four-byte reference at a fixed offset in each string, so the instances
    // must be large enough to hold it.
    if (instanceWords(kStringClass) < kStringMinInstanceWords) {
        problem = "Fatal: bad image: string class too small for its char array";
        return kLoadMissingWellKnown;
    }
    if (int status = validateClasses(problem); status != kLoadOk) return status;

    // Runs after validateClasses because it walks the method and exception tables, whose bounds
    // are checked there.
    if (int status = validateStaticArea(problem); status != kLoadOk) return status;
    // Only the start of the table is checked, as its length is not known here; executeConstant
    // checks each record it uses.
    if (constantTable() > size_) {
        problem = "Fatal: bad image: constant table outside the file";
        return kLoadBadConstant;
    }
    std::uint16_t entryTable = u16(header::kEntryClassTableOffset);
    if (entryTable >= size_) {
        problem = "Fatal: bad image: entry class table outside the file";
        return kLoadBadEntry;
    }
    int entry = entryClass();
    if (!validClass(entry)) {
        problem = "Fatal: bad image: entry class " + std::to_string(entry) + " does not exist";
        return kLoadBadEntry;
    }
    // The entry method must be in the entry class itself, as superclasses are not searched. A
    // native one is refused because it has no bytecode to start in.
    std::uint32_t main = findMethod(entry, kSigMain);
    if (main == 0 || (methodFlags(main) & methodrec::kFlagNative)) {
        problem = "Fatal: bad image: entry class " + std::to_string(entry) + " has no entry method";
        return kLoadBadEntry;
    }
    return kLoadOk;
}

// The running program writes the static area, so it must not lie over what
// is checked here and then read without checking again: the header, the class
// records, the entry class, the method records and the exception tables.
// Code and constants may lie under it: the interpreter checks them as it
// reads them.
int ProgramImage::validateStaticArea(std::string& problem) const {
    if (!contains(staticState(), staticStateBytes()) || staticFieldTable() > size_) {
        problem = "Fatal: bad image: static area outside the file";
        return kLoadBadStatics;
    }
    const std::size_t start = staticState();
    const std::size_t end = start + staticStateBytes();
    // An empty static area is never written: it overlaps nothing.
    auto overlaps = [start, end](std::size_t at, std::size_t length) {
        // Both ranges exclude their end. For a static area from 100 up to 120, a table at 120 is
        // clear of it, and so is one at 90 with length 10, but length 11 overlaps.
        return length > 0 && start < end && at < end && start < at + length;
    };
    // The offset one past the last class is the end of the class records, so a single range from 0
    // covers the header and all the records.
    if (overlaps(0, classOffset(lastClass() + 1)) || overlaps(u16(header::kEntryClassTableOffset), 1)) {
        problem = "Fatal: bad image: static area overlaps the header, the class records or the entry class";
        return kLoadBadStatics;
    }
    for (int c = 0; c <= lastClass(); ++c) {
        if (overlaps(methodOffset(c, 0), std::size_t(methodCount(c)) * methodrec::kSize)) {
            problem = "Fatal: bad image: " + classText(c) + "static area overlaps the method table";
            return kLoadBadStatics;
        }
        for (int i = 0; i < methodCount(c); ++i) {
            const std::uint32_t m = methodOffset(c, i);
            if (methodFlags(m) & methodrec::kFlagNative) continue;  // its exception table is never read
            if (overlaps(exceptionTable(m), std::size_t(handlerCount(m)) * exceptionrec::kSize)) {
                problem = "Fatal: bad image: " + classText(c) + "method " + std::to_string(i) +
                          ": static area overlaps the exception table";
                return kLoadBadStatics;
            }
        }
    }
    return kLoadOk;
}

int ProgramImage::validateClasses(std::string& problem) {
    // One flag per byte of the image. validateMethod sets those at which a method record starts,
    // and clearing them first makes a repeated validation start afresh.
    methodMap_.assign(size_, false);
    const int last = lastClass();
    for (int c = 0; c <= last; ++c) {
        std::size_t table = u16(classOffset(c) + classrec::kMethodTableOffset);
        if (!contains(table, std::size_t(methodCount(c)) * methodrec::kSize)) {
            problem = "Fatal: bad image: " + classText(c) + "method table outside the file";
            return kLoadBadClass;
        }
        if (c != kRootClass) {
            int steps = 0;
            int s = c;
            // The step limit ends a cycle. With last = 2 and classes 1 and 2 naming each other,
            // the loop stops after three steps without having reached class 0, and the image is
            // refused.
            while (s != kRootClass && steps <= last) {
                s = superclass(s);
                // Checked on every step, because the next one reads the record of s.
                if (!validClass(s)) {
                    problem = "Fatal: bad image: " + classText(c) + "superclass " + std::to_string(s) + " does not exist";
                    return kLoadBadClass;
                }
                ++steps;
            }
            if (s != kRootClass) {
                problem = "Fatal: bad image: " + classText(c) + "superclass chain does not end at class 0";
                return kLoadBadClass;
            }
        }
        for (int i = 0; i < methodCount(c); ++i) {
            if (int status = validateMethod(c, i, problem); status != kLoadOk) return status;
        }
        // The initializer must be in the class that carries the flag; an inherited one does not
        // count.
        if ((classFlags(c) & classrec::kFlagHasClinit) && findMethod(c, kSigClinit) == 0) {
            problem = "Fatal: bad image: " + classText(c) + "static initializer missing";
            return kLoadBadClass;
        }
    }
    return kLoadOk;
}

int ProgramImage::validateMethod(int c, int index, std::string& problem) {
    std::uint32_t m = methodOffset(c, index);
    // The index is within the map because validateClasses has checked the whole method table.
    // Native methods are marked as well, before they return below.
    methodMap_[m] = true;
    std::string where = classText(c) + "method " + std::to_string(index) + ": ";
    if (methodFlags(m) & methodrec::kFlagNative) return kLoadOk;
    // Only the first byte of the code has to be inside the file here; the rest is checked by the
    // interpreter as it reads.
    if (code(m) >= size_) {
        problem = "Fatal: bad image: " + where + "code outside the file";
        return kLoadBadMethod;
    }
    if (handlerCount(m) == 0) return kLoadOk;
    if (!contains(exceptionTable(m), std::size_t(handlerCount(m)) * exceptionrec::kSize)) {
        problem = "Fatal: bad image: " + where + "exception table outside the file";
        return kLoadBadMethod;
    }
    for (int h = 0; h < handlerCount(m); ++h) {
        std::size_t rec = exceptionTable(m) + std::size_t(h) * exceptionrec::kSize;
        // The handler position counts from the start of the method's code: code at 200 with
        // handler 30 needs an image of at least 231 bytes.
        if (code(m) + u16(rec + exceptionrec::kHandlerPc) >= size_) {
            problem = "Fatal: bad image: " + where + "handler outside the file";
            return kLoadBadMethod;
        }
        // isInstance reads the flags of its target class without checking the index, so a catch
        // class must be known to exist beforehand.
        if (!validClass(u8(rec + exceptionrec::kCatchClass))) {
            problem = "Fatal: bad image: " + where + "catch class does not exist";
            return kLoadBadMethod;
        }
    }
    return kLoadOk;
}

}  // namespace vandu
