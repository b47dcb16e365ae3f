#pragma once

#include <cstddef>
#include <memory>
#include <string>

class wxXmlDocument;

namespace vandu {

// Reads an XML file that may come from anywhere (project files, obstacle
// descriptions) into a document, or null when the file is missing, larger
// than kMaxXmlFileSize, nested deeper than kMaxXmlDepth, not well-formed or
// without a root element. Entities are never expanded, and the parser's own
// complaints are kept quiet: callers tell the user in their own words.
constexpr std::size_t kMaxXmlFileSize = 16u * 1024u * 1024u;
constexpr int kMaxXmlDepth = 256;

std::unique_ptr<wxXmlDocument> loadXmlFile(const std::string& path);
// The same checks for a document held in memory.
std::unique_ptr<wxXmlDocument> loadXmlText(const std::string& text);

}  // namespace vandu
