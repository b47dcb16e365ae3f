/*
 * Converts between the records' fields and XML elements. Writing turns a value into text and hangs
 * it under the parent as a new child; reading takes an element's text through parseFloat or
 * parseInt, and floats through a range check as well. A field changes only once its number has
 * passed, so a bad file leaves the earlier value standing.
 */
#include "model/XmlFields.h"

#include "model/MessageSink.h"
#include "model/NumberLimits.h"

#include <wx/xml/xml.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <locale.h>
#include <sstream>

namespace vandu::xml {
namespace {

// strtod_l with a "C" locale, so a user's decimal comma never changes what
// a project file means.
locale_t cLocale() {
    // Created once, on the first call, and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// No numeric prefix gives 0, as the C library does.
double parseDouble(const std::string& text) { return strtod_l(text.c_str(), nullptr, cLocale()); }

// Without a message sink the problem goes unreported, but the field still keeps its old value.
void reportInvalid(MessageSink* messages, const char* record, const wxXmlNode& element) {
    if (messages == nullptr) return;
    messages->showMessage(std::string("Invalid Number in ") + record + ": " + toStd(element.GetName()),
                          kMessageCaption);
}

}  // namespace

std::string formatNumber(float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // A float can need nine digits to come back exactly; with six, 1234567 is written as
    // "1.23457e+06" and read as 1234570.
    out.precision(6);
    out << value;
    return out.str();
}

bool parseFloat(const std::string& text, float& value) {
    const double number = parseDouble(text);
    // The limit is tested on the double, before the cast: "1e39" is finite there but too large for
    // a float, and converting it would be undefined.
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return false;
    value = static_cast<float>(number);
    return true;
}

bool parseInt(const std::string& text, int& value) {
    const double number = parseDouble(text);
    if (!std::isfinite(number)) return false;
    // Truncating before the range test lets "2147483647.9" through as 2147483647, while
    // "2147483648" fails. A double holds each 32-bit integer exactly, so nothing is lost on the
    // way.
    const double truncated = std::trunc(number);
    if (truncated < INT_MIN || truncated > INT_MAX) return false;
    value = static_cast<int>(truncated);
    return true;
}

std::string toStd(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

wxString toWx(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

std::string text(const wxXmlNode& element) { return toStd(element.GetNodeContent()); }

bool isElement(const wxXmlNode& node) { return node.GetType() == wxXML_ELEMENT_NODE; }

// The parent owns the child once it is added and deletes it along with itself, so callers must not
// delete the returned pointer. Empty content makes an element without a text node.
wxXmlNode* appendText(wxXmlNode& parent, const char* name, const std::string& content,
                      const char* type) {
    auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    if (type != nullptr) child->AddAttribute("type", type);
    if (!content.empty()) child->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), toWx(content)));
    parent.AddChild(child);
    return child;
}

wxXmlNode* appendNumber(wxXmlNode& parent, const char* name, float value) {
    return appendText(parent, name, formatNumber(value));
}

wxXmlNode* appendInt(wxXmlNode& parent, const char* name, int value) {
    return appendText(parent, name, std::to_string(value));
}

wxXmlNode* appendVector(wxXmlNode& parent, const char* name, const Vector3f& value) {
    auto* vector = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    appendNumber(*vector, "x", value.x);
    appendNumber(*vector, "y", value.y);
    appendNumber(*vector, "z", value.z);
    parent.AddChild(vector);
    return vector;
}

namespace {

void readNumberOf(Quantity quantity, const wxXmlNode& element, float& field, const char* record,
                  MessageSink* messages) {
    // A number can parse and still be out of range, so it goes into a copy first and reaches the
    // field only after both tests.
    float value = field;
    if (!parseFloat(text(element), value) || !rangeOf(quantity).holds(value)) {
        reportInvalid(messages, record, element);
        return;
    }
    field = value;
}

}  // namespace

void readFloat(const wxXmlNode& element, float& field, const char* record, MessageSink* messages) {
    readNumberOf(quantityOfElement(toStd(element.GetName())), element, field, record, messages);
}

void readInt(const wxXmlNode& element, int& field, const char* record, MessageSink* messages) {
    // parseInt writes only on success, so the field can be passed directly. No range is applied
    // beyond that of int.
    if (!parseInt(text(element), field)) reportInvalid(messages, record, element);
}

void readVector(const wxXmlNode& element, Vector3f& field, const char* record,
                MessageSink* messages) {
    // The range comes from the vector's own name, since "x" alone does not tell what is measured.
    // Components are judged separately: a bad y is reported and keeps its value while x and z are
    // still taken.
    const Quantity quantity = quantityOfElement(toStd(element.GetName()));
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!isElement(*child)) continue;
        const wxString& name = child->GetName();
        if (name == "x") readNumberOf(quantity, *child, field.x, record, messages);
        else if (name == "y") readNumberOf(quantity, *child, field.y, record, messages);
        else if (name == "z") readNumberOf(quantity, *child, field.z, record, messages);
    }
}

}  // namespace vandu::xml
