#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vandu {

// What the link tool knows about a program image and the image itself does
// not: the names of its classes and methods, their source files and the
// source line of each bytecode offset. The link tool writes it as a small
// text file beside the image (the image's path followed by ".map"); the
// engine reads it to name the place of an uncaught exception.
//
// The file is tab-separated text, one record per line:
//   VANDU-DEBUG-MAP <version 1>
//   image <image size in bytes> <hash of the image bytes, 8 hex digits>
//   class <class index> <dotted class name> <source file, may be empty>
//   method <class index> <method index in the class> <signature id> <name>
//          <descriptor> <pc:line pairs separated by spaces, ascending pc>
// Methods are listed in the order of their class's method table, after
// their class. A map is read as untrusted input: anything malformed, or a
// map of another image, is ignored as a whole.
class DebugMap {
public:
    struct Method {
        int signatureId = 0;
        std::string name;
        std::string descriptor;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> lines;  // (first pc, line), ascending pc
    };
    struct Class {
        std::string name;  // empty when the image has no name for it
        std::string sourceFile;
        std::vector<Method> methods;
    };

    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    static constexpr int kMaxClasses = 256;
    static constexpr int kMaxMethods = 256;

    std::vector<Class> classes;  // by class index
    std::size_t imageSize = 0;
    std::uint32_t imageHash = 0;

    bool empty() const { return classes.empty(); }

    // The hash the map records of its image.
    static std::uint32_t hashImage(const std::uint8_t* bytes, std::size_t size);
    // Ties the map to an image.
    void setImage(const std::uint8_t* bytes, std::size_t size);

    std::string write() const;
    // Parses a map; false (out left empty) for anything malformed.
    static bool parse(const std::string& text, DebugMap& out);
    // Reads the map at path if it is there and belongs to the image; false
    // (out left empty) otherwise.
    static bool readFor(const std::string& path, const std::uint8_t* image, std::size_t imageSize, DebugMap& out);

    // Source line of a bytecode offset of a method, or 0 when unknown.
    int lineAt(int classIndex, int methodIndex, int pc) const;
    // "java.lang.OutOfMemoryError in Chatty.main (Chatty.java:12)" for an
    // exception of class exceptionClass thrown at instruction pc of the
    // method; the parts the map does not know are left out. Empty when it
    // knows neither the exception nor the method.
    std::string describe(int exceptionClass, int classIndex, int methodIndex, int pc) const;
    // "Chatty.main (Chatty.java:12)" for instruction pc of the method, the
    // parts the map does not know left out; empty when it does not know the
    // method.
    std::string describeCall(int classIndex, int methodIndex, int pc) const;
    // The source file and line a line of such a report names: the last
    // "(File.java:LINE)" in it. False when it names none.
    static bool sourcePlace(const std::string& line, std::string& file, int& lineNumber);

private:
    const Class* classAt(int index) const;
    const Method* methodAt(int classIndex, int methodIndex) const;
};

}  // namespace vandu
