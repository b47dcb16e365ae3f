#pragma once

#include <string>

namespace vandu::lejos {

// Number of 32-bit words the arguments of a method descriptor take (long and
// double take two), or -1 when the descriptor is malformed.
int argumentWords(const std::string& methodDescriptor);

// The image type code of a field descriptor: 0 for references and arrays,
// 4..11 for the primitive types, -1 when malformed.
int fieldTypeCode(const std::string& fieldDescriptor);

// Element type code of the innermost arrays of an array descriptor such as
// "[[I", and its number of dimensions; false when it is not an array type.
bool arrayElement(const std::string& arrayDescriptor, int& typeCode, int& dimensions);

// "java/lang/String" -> "java.lang.String".
std::string dotted(const std::string& internalName);

}  // namespace vandu::lejos
