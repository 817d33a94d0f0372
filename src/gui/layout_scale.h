#pragma once
// One factor for each window's whole layout. The model's places are pixels for an 8-point system
// font (96 dots per inch): a line 13 pixels high, an average character 6 pixels wide. A larger
// font, or a wider one, grows every place and size by the same factor, so the proportions stay
// and every caption keeps its room; the screen's own scale comes on top through Qt's device
// pixels. The model keeps its numbers.
#include <QFont>
#include <QRect>

namespace fw::app {

double LayoutScale(const QFont& font);
// A design rectangle at that scale, edges rounded so that neighbours stay neighbours.
QRect Scaled(const QRect& design, double scale);
int Scaled(int designPx, double scale);

}  // namespace fw::app
