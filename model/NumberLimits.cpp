/*
 * Gives the numeric range for a kind of quantity and finds the kind from an XML element's name.
 */
#include "model/NumberLimits.h"

#include <cstring>

namespace vandu {

NumberRange rangeOf(Quantity quantity) {
    switch (quantity) {
    case Quantity::Position:
        return NumberRange{1.0e5};  // far outside any terrain
    case Quantity::Gravity:
        return NumberRange{1.0e4};  // a thousand times the earth's
    // These three leave the switch and share the wider range returned after it.
    case Quantity::Mass:
    case Quantity::Torque:
    case Quantity::Coefficient:
        break;
    }
    return NumberRange{1.0e6};
}

// Names must match exactly, including case. An unlisted one such as "brake" becomes Coefficient,
// for which rangeOf gives 1.0e6.
Quantity quantityOfElement(const std::string& name) {
    struct Entry {
        const char* element;
        Quantity quantity;
    };
    static const Entry table[] = {
        {"position", Quantity::Position},  {"gravity", Quantity::Gravity},
        {"mass", Quantity::Mass},          {"mintorque", Quantity::Torque},
        {"maxtorque", Quantity::Torque},
    };
    for (const Entry& entry : table) {
        if (name == entry.element) return entry.quantity;
    }
    return Quantity::Coefficient;
}

}  // namespace vandu
