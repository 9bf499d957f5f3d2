// Inner hooks through which the control core reaches the graph, strip-chart and table kinds and the
// attributes that only some kinds take. Only src/platform/gui uses this header.
#pragma once

#include <string>

#include "platform/gui/gui_internal.h"

namespace gui {

// A value handed to or from an extension attribute: kind 0 int, 1 double, 2 text.
struct ExtValue {
    int kind = 0;
    int i = 0;
    double d = 0.0;
    std::string s;
};

// Widget of a graph, strip chart or table; nullptr for any other style.
QWidget* CreateExtWidget(Panel& panel, Control& ctrl);
// Brings an extension widget in line with the record (dimmed, visible, colours).
void SyncExtWidget(Control& ctrl);
// Attributes that the core table does not hold. Return UIE_BAD_ATTRIBUTE for a number that the
// control does not take, UIE_BAD_VALUE for a value of the wrong type or range.
int ExtSetCtrlAttr(Panel& panel, Control& ctrl, int attribute, const ExtValue& value);
int ExtGetCtrlAttr(Panel& panel, Control& ctrl, int attribute, int wantKind, ExtValue* out);

}  // namespace gui
