#include "model/XmlDocumentLoader.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <expat.h>

#include <fstream>
#include <iterator>

namespace vandu {
namespace {

struct DepthCheck {
    XML_Parser parser;
    int depth = 0;
    bool tooDeep = false;
    bool declaresEntities = false;
};

void XMLCALL onStart(void* data, const XML_Char*, const XML_Char**) {
    auto* check = static_cast<DepthCheck*>(data);
    if (++check->depth > kMaxXmlDepth) {
        check->tooDeep = true;
        XML_StopParser(check->parser, XML_FALSE);
    }
}

void XMLCALL onEnd(void* data, const XML_Char*) { --static_cast<DepthCheck*>(data)->depth; }

// A project file has no use for entity declarations; refusing them keeps
// every expansion trick out, whatever the parser below would do.
void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                      const XML_Char*, const XML_Char*, const XML_Char*) {
    auto* check = static_cast<DepthCheck*>(data);
    check->declaresEntities = true;
    XML_StopParser(check->parser, XML_FALSE);
}

// The document tree is freed recursively, so its depth must be bounded
// before it is built.
bool passesChecks(const std::string& text) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) return false;
    DepthCheck check{parser};
    XML_SetUserData(parser, &check);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetEntityDeclHandler(parser, onEntity);
    const XML_Status status = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    XML_ParserFree(parser);
    return status == XML_STATUS_OK && !check.tooDeep && !check.declaresEntities;
}

}  // namespace

std::unique_ptr<wxXmlDocument> loadXmlText(const std::string& text) {
    if (text.size() > kMaxXmlFileSize || !passesChecks(text)) return nullptr;
    wxLogNull quiet;
    wxMemoryInputStream in(text.data(), text.size());
    auto document = std::make_unique<wxXmlDocument>();
    // White space is kept so that a name of blanks reads back as written;
    // the readers look at element children only.
    if (!document->Load(in, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES) || document->GetRoot() == nullptr) {
        return nullptr;
    }
    return document;
}

std::unique_ptr<wxXmlDocument> loadXmlFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxXmlFileSize) return nullptr;
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !in.read(&text[0], size)) return nullptr;
    return loadXmlText(text);
}

}  // namespace vandu
