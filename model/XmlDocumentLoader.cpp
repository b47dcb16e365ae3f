#include "model/XmlDocumentLoader.h"

#include "base/RegularFile.h"

#include <wx/xml/xml.h>

#include <expat.h>

#include <cstring>
#include <vector>

namespace vandu {
namespace {

// An element being read: its node, its last child so far (children are
// linked in constant time, whatever their number) and the text read since
// its last child started or ended.
struct OpenElement {
    wxXmlNode* node;
    wxXmlNode* lastChild = nullptr;
    bool hasChildElements = false;
    std::string text;
};

bool isWhiteSpace(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Builds the document tree in one pass of the parser over the whole text,
// so the cost grows with the size of the file only. White space between
// elements carries no meaning and makes no nodes; the text of an element
// without children is kept as written, blanks and all. Comments and
// processing instructions are left out.
class TreeBuilder {
public:
    explicit TreeBuilder(XML_Parser parser) : parser_(parser) {}
    ~TreeBuilder() { delete root_; }
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    bool failed() const { return failed_; }
    wxXmlNode* takeRoot() {
        wxXmlNode* root = root_;
        root_ = nullptr;
        return root;
    }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        static_cast<TreeBuilder*>(data)->start(name, attributes);
    }
    static void XMLCALL onEnd(void* data, const XML_Char*) { static_cast<TreeBuilder*>(data)->end(); }
    static void XMLCALL onText(void* data, const XML_Char* text, int length) {
        auto* builder = static_cast<TreeBuilder*>(data);
        if (!builder->open_.empty()) builder->open_.back().text.append(text, static_cast<std::size_t>(length));
    }
    // A project file has no use for entity declarations; refusing them keeps
    // every expansion trick out.
    static void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<TreeBuilder*>(data)->stop();
    }

private:
    void stop() {
        failed_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    void link(OpenElement& parent, wxXmlNode* child) {
        parent.node->InsertChildAfter(child, parent.lastChild);
        parent.lastChild = child;
    }

    void flushText(OpenElement& element, bool closing) {
        if (element.text.empty()) return;
        const bool keep = !isWhiteSpace(element.text) || (closing && !element.hasChildElements);
        if (keep) {
            link(element, new wxXmlNode(wxXML_TEXT_NODE, wxString(),
                                        wxString::FromUTF8(element.text.data(), element.text.size())));
        }
        element.text.clear();
    }

    void start(const XML_Char* name, const XML_Char** attributes) {
        // The tree is freed recursively: its depth is bounded here.
        if (open_.size() >= static_cast<std::size_t>(kMaxXmlDepth)) {
            stop();
            return;
        }
        auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, wxString::FromUTF8(name));
        std::size_t count = 0;
        while (attributes[count] != nullptr) count += 2;
        wxXmlAttribute* first = nullptr;
        for (std::size_t i = count; i > 0; i -= 2) {
            first = new wxXmlAttribute(wxString::FromUTF8(attributes[i - 2]),
                                       wxString::FromUTF8(attributes[i - 1]), first);
        }
        node->SetAttributes(first);
        if (open_.empty()) {
            root_ = node;
        } else {
            OpenElement& parent = open_.back();
            flushText(parent, false);
            parent.hasChildElements = true;
            link(parent, node);
        }
        open_.push_back(OpenElement{node, nullptr, false, std::string()});
    }

    void end() {
        if (open_.empty()) return;
        flushText(open_.back(), true);
        open_.pop_back();
    }

    XML_Parser parser_;
    wxXmlNode* root_ = nullptr;
    std::vector<OpenElement> open_;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<wxXmlDocument> loadXmlText(const std::string& text) {
    if (text.size() > kMaxXmlFileSize) return nullptr;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) return nullptr;
    TreeBuilder builder(parser);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, &TreeBuilder::onStart, &TreeBuilder::onEnd);
    XML_SetCharacterDataHandler(parser, &TreeBuilder::onText);
    XML_SetEntityDeclHandler(parser, &TreeBuilder::onEntity);
    const XML_Status status = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    XML_ParserFree(parser);
    if (status != XML_STATUS_OK || builder.failed()) return nullptr;
    wxXmlNode* root = builder.takeRoot();
    if (root == nullptr) return nullptr;
    auto document = std::make_unique<wxXmlDocument>();
    document->SetVersion("1.0");
    document->SetFileEncoding("UTF-8");
    document->SetRoot(root);
    return document;
}

std::unique_ptr<wxXmlDocument> loadXmlFile(const std::string& path) {
    std::string text;
    if (readRegularFile(path, kMaxXmlFileSize, text) != FileReadStatus::Read) return nullptr;
    return loadXmlText(text);
}

}  // namespace vandu
