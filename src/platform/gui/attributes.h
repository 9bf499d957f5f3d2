// The mapping table of attribute numbers: what each number means, whether panels or controls
// take it, and its value type.
#pragma once

namespace gui {

enum class AttrType { Int, Double, Text, Value };  // Value: the control's data type decides
enum AttrTarget { kPanel = 1, kControl = 2, kBoth = 3 };

struct AttrInfo {
    int number;
    const char* name;
    int targets;
    AttrType type;
    bool readOnly;
};

// Entry for an attribute number, or nullptr when the layer does not know it.
const AttrInfo* FindAttr(int number);

}  // namespace gui
