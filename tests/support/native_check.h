// Only top-level windows have native windows of their own. A native child widget makes its
// ancestors and their siblings native too, and on Wayland each native child is a subsurface that
// does not repaint with its window. Each child widget that has one is a test failure that names
// `what`, the widget and its window.
#pragma once

#include <string>

void ExpectOnlyWindowsNative(const std::string& what);
