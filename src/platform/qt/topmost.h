#pragma once
// Puts a top-level widget into or out of the topmost band in place: a shown window keeps its
// native window, place and size (changing the widget's flags would recreate and hide it).
#include <QWidget>
#include <QWindow>

namespace fw::platform {

inline void SetStaysOnTop(QWidget& w, bool on) {
    Qt::WindowFlags flags = w.windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == on) return;
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    w.overrideWindowFlags(flags);
    if (QWindow* native = w.windowHandle()) native->setFlags(flags);
}

}  // namespace fw::platform
