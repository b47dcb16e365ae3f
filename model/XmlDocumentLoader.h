#pragma once

#include <cstddef>
#include <memory>
#include <string>

class wxXmlDocument;

namespace vandu {

// Reads an XML file that may come from anywhere (project files, obstacle
// descriptions) into a document, or null when the file is missing, not a
// regular file, larger than kMaxXmlFileSize, nested deeper than
// kMaxXmlDepth, not well-formed or without a root element. Entities are
// never expanded; comments and white space between elements make no nodes.
// The cost grows with the size of the text only.
constexpr std::size_t kMaxXmlFileSize = 16u * 1024u * 1024u;
constexpr int kMaxXmlDepth = 256;

std::unique_ptr<wxXmlDocument> loadXmlFile(const std::string& path);
// The same checks for a document held in memory.
std::unique_ptr<wxXmlDocument> loadXmlText(const std::string& text);

}  // namespace vandu
