#pragma once

#include "Vector3f.h"

#include <memory>
#include <string>

class wxXmlNode;
class wxString;

namespace vandu {

class MessageSink;

// The small vocabulary shared by the records' XML readers and writers:
// numbers in the project file's format, text elements, vector elements.
namespace xml {

// Six significant digits, shortest of fixed and scientific, independent of
// the process locale ("0.01", "1000", "-9.80665").
std::string formatNumber(float value);

// The longest prefix of text that the C library's string-to-double
// conversion accepts, in the "C" locale; 0 when there is none. Returns false
// (and leaves value alone) when the prefix is not a finite single-precision
// number, such as "nan", "inf" or "1e999": the records feed the physics.
bool parseFloat(const std::string& text, float& value);
// A number truncated toward zero; false when it is not finite or does not
// fit a 32-bit integer.
bool parseInt(const std::string& text, int& value);

std::string toStd(const wxString& text);
wxString toWx(const std::string& text);

// The text of an element (its first text or CDATA child), as UTF-8.
std::string text(const wxXmlNode& element);
bool isElement(const wxXmlNode& node);

// Appends a child element holding text, optionally with a "type" attribute.
wxXmlNode* appendText(wxXmlNode& parent, const char* name, const std::string& content,
                      const char* type = nullptr);
wxXmlNode* appendNumber(wxXmlNode& parent, const char* name, float value);
wxXmlNode* appendInt(wxXmlNode& parent, const char* name, int value);
// Appends a vector element with the children "x", "y", "z".
wxXmlNode* appendVector(wxXmlNode& parent, const char* name, const Vector3f& value);

// Readers of one field. A number that is not usable, or lies outside the
// range of what its element measures (NumberLimits), keeps the field's
// previous value and is reported as "Invalid Number in <record>: <element>".
void readFloat(const wxXmlNode& element, float& field, const char* record, MessageSink* messages);
void readInt(const wxXmlNode& element, int& field, const char* record, MessageSink* messages);
// Matches "x", "y", "z" by name in any order; a missing component keeps its
// previous value, other children are ignored.
void readVector(const wxXmlNode& element, Vector3f& field, const char* record,
                MessageSink* messages);

}  // namespace xml
}  // namespace vandu
