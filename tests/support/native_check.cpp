/*
 * Goes through all widgets of the application, hidden ones included, and reports the children with
 * a native window.
 */
#include "support/native_check.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

void ExpectOnlyWindowsNative(const std::string& what) {
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->isWindow()) continue;
        // internalWinId() only reads the id; winId() would create the very window looked for.
        EXPECT_FALSE(w->testAttribute(Qt::WA_NativeWindow) || w->internalWinId() != 0)
            << what << ": the " << w->metaObject()->className() << " '" << w->objectName().toStdString()
            << "' (" << w->width() << " x " << w->height() << ") in the window '"
            << w->window()->windowTitle().toStdString() << "' has a native window of its own";
    }
}
