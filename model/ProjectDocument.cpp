/*
 * Converts between a simulation's settings and its XML project file. For writing,
 * buildProjectDocument makes the node tree and writeProjectDocument serializes it, first to memory
 * and then to disk. Reading from a file or from text ends in readDocument, which hands the root's
 * children to their readers by element name. Only a missing document or a wrong root makes a read
 * fail; what is met below the root is at most reported to the MessageSink.
 */
#include "model/ProjectDocument.h"

#include "base/AtomicFile.h"
#include "model/MessageSink.h"
#include "model/NumberLimits.h"
#include "model/XmlDocumentLoader.h"
#include "model/XmlFields.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>


namespace vandu {
namespace {

// Robots and obstacles past the limits are not read: one message per kind
// says so and names the limit.
void tooMany(const char* what, std::size_t limit, bool& told, MessageSink& messages) {
    if (told) return;
    told = true;
    messages.showMessage(std::string("Too many ") + what + " in the project file: only the first " +
                             std::to_string(limit) + " are read",
                         kMessageCaption);
}

// Ids go on from nextId, which moves past the ids given: a second "robots"
// element never hands out an id again.
void readRobots(const wxXmlNode& element, std::int64_t& nextId, bool& toldTooMany,
                MessageSink& messages, ProjectContents& contents) {
    // Looks for a child element of any name, since an element's children can also be text or
    // comments. A list holding only elements other than "robot" therefore passes without the
    // message.
    bool hasChildren = false;
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr && !hasChildren;
         child = child->GetNext()) {
        hasChildren = xml::isElement(*child);
    }
    if (!hasChildren) {
        messages.showMessage("No Robots in Project Files", kMessageCaption);
        return;
    }
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!xml::isElement(*child) || child->GetName() != "robot") continue;
        // Counts what contents already holds, so the limit covers all "robots" elements of the
        // document together, not each one alone.
        if (contents.robots.size() >= kMaxRobots) {
            tooMany("robots", kMaxRobots, toldTooMany, messages);
            return;
        }
        // With firstRobotId 5, three robots get the ids "5", "6" and "7", and a second "robots"
        // element goes on at "8". The id comes from this count and is fixed before fromXml runs.
        auto robot = std::make_unique<RobotSettings>(std::to_string(nextId++));
        robot->fromXml(*child, messages);
        contents.robots.push_back(std::move(robot));
    }
}

// Unlike readRobots, says nothing about an empty list: a world without obstacles is ordinary.
void readObstacles(const wxXmlNode& element, bool& toldTooMany, MessageSink& messages,
                   ProjectContents& contents) {
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!xml::isElement(*child) || child->GetName() != "obstacle") continue;
        if (contents.obstacles.size() >= kMaxObstacles) {
            tooMany("obstacles", kMaxObstacles, toldTooMany, messages);
            return;
        }
        auto obstacle = std::make_unique<Obstacle>();
        obstacle->readProjectXml(*child, messages);
        contents.obstacles.push_back(std::move(obstacle));
    }
}

bool readDocument(const wxXmlDocument* document, std::int64_t firstRobotId, MessageSink& messages,
                  ProjectContents& contents) {
    // Any other XML file read as an empty world could later be saved over
    // as a project: it is no document of ours.
    if (document == nullptr || document->GetRoot()->GetName() != "vandusimulation") {
        messages.showMessage("The Document is not valid.", kMessageCaption);
        return false;
    }
    // Everything is gathered in a local object and moved out at the end, so a refused document
    // leaves the caller's contents untouched. The world is made up front, so a document without a
    // "world" element still yields a WorldSettings with its initial values.
    ProjectContents read;
    read.world = std::make_unique<WorldSettings>();
    std::int64_t nextRobotId = firstRobotId;
    bool toldTooManyRobots = false;
    bool toldTooManyObstacles = false;
    for (const wxXmlNode* child = document->GetRoot()->GetChildren(); child != nullptr;
         child = child->GetNext()) {
        if (!xml::isElement(*child)) continue;
        const wxString& name = child->GetName();
        // buildProjectDocument writes this element into each document, so it has to be passed over
        // here or each saved project would be reported as holding an unknown element.
        if (name == "uistate") continue;
        if (name == "world") read.world->fromXml(*child, messages);
        else if (name == "robots") readRobots(*child, nextRobotId, toldTooManyRobots, messages, read);
        else if (name == "obstacles") readObstacles(*child, toldTooManyObstacles, messages, read);
        else messages.showMessage("Unknown Element in Document" + xml::toStd(name), kMessageCaption);
    }
    contents = std::move(read);
    return true;
}

}  // namespace

std::unique_ptr<wxXmlDocument> buildProjectDocument(const WorldSettings& world,
                                                    const std::vector<const RobotSettings*>& robots,
                                                    const std::vector<const Obstacle*>& obstacles) {
    // The tree is built with raw pointers because wxWidgets nodes own their children: AddChild
    // takes over each released node, and SetRoot below gives the whole tree to the document.
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "vandusimulation");
    root->AddAttribute("xmlns", kProjectNamespace);
    root->AddAttribute("xmlns:xsi", kSchemaInstanceNamespace);
    root->AddAttribute("xsi:schemaLocation", std::string(kProjectNamespace) + " file:./vandu-simulation.xsd");

    wxXmlNode* uistate = xml::appendText(*root, "uistate", std::string());
    xml::appendText(*uistate, "selectedrobot", "000");
    root->AddChild(world.toXml().release());
    wxXmlNode* robotList = xml::appendText(*root, "robots", std::string());
    // The pointers in both lists must not be null. The order of the list is the order in the file,
    // and so decides which ids readRobots gives out when the file is read again.
    for (const RobotSettings* robot : robots) robotList->AddChild(robot->toXml().release());
    wxXmlNode* obstacleList = xml::appendText(*root, "obstacles", std::string());
    for (const Obstacle* obstacle : obstacles) obstacleList->AddChild(obstacle->toXml().release());

    auto document = std::make_unique<wxXmlDocument>();
    document->SetVersion("1.0");
    document->SetFileEncoding("UTF-8");
    document->SetRoot(root);
    return document;
}

bool writeProjectDocument(const wxXmlDocument& document, const std::string& path) {
    wxMemoryOutputStream buffer;
    // Serializing to memory first means that a failed Save returns before anything is done to the
    // file at path.
    if (!document.Save(buffer)) return false;
    std::string text(buffer.GetSize(), '\0');
    // CopyTo fills the string in place, so the string must already have the buffer's full size; an
    // empty one has nothing to copy.
    if (!text.empty()) buffer.CopyTo(&text[0], text.size());

    return writeFileAtomically(path, text);
}

bool readProjectFile(const std::string& path, std::int64_t firstRobotId, MessageSink& messages,
                     ProjectContents& contents) {
    const std::unique_ptr<wxXmlDocument> document = loadXmlFile(path);
    // A null document, from a file that did not load, is passed on as it is: readDocument tells
    // the user and returns false, the same as for a wrong root.
    return readDocument(document.get(), firstRobotId, messages, contents);
}

bool readProjectText(const std::string& text, std::int64_t firstRobotId, MessageSink& messages,
                     ProjectContents& contents) {
    const std::unique_ptr<wxXmlDocument> document = loadXmlText(text);
    return readDocument(document.get(), firstRobotId, messages, contents);
}

}  // namespace vandu
