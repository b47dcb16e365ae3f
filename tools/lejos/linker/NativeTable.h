#pragma once

#include <string>
#include <vector>

namespace vandu::lejos {

struct NativeEntry {
    const char* signature;  // name and descriptor
    int id;                 // the virtual machine's native operation
    bool alias;             // a further static signature for an operation listed before
};

// The native methods of the class library and the operations they select.
const std::vector<NativeEntry>& nativeTable();

// The operation of a native method's signature, or -1 when there is none.
int nativeId(const std::string& signature);

}  // namespace vandu::lejos
