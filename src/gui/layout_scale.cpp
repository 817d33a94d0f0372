#include "gui/layout_scale.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace fw::app {
namespace {

constexpr double kDesignLineHeightPx = 13.0;
constexpr double kDesignCharWidthPx = 6.0;
// Capitals and small letters, as the average character width is taken on desktops.
constexpr const char* kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

double LayoutScale(const QFont& font) {
    const QFontMetricsF m(font);
    const double byHeight = m.height() / kDesignLineHeightPx;
    const double byWidth = m.horizontalAdvance(QString::fromLatin1(kAlphabet)) / 52.0 / kDesignCharWidthPx;
    // Never smaller than designed: the pictures and fields keep at least their design size.
    return std::max(1.0, std::max(byHeight, byWidth));
}

int Scaled(int designPx, double scale) {
    return static_cast<int>(std::lround(designPx * scale));
}

QRect Scaled(const QRect& design, double scale) {
    const int left = Scaled(design.left(), scale), top = Scaled(design.top(), scale);
    const int right = Scaled(design.left() + design.width(), scale);
    const int bottom = Scaled(design.top() + design.height(), scale);
    return {left, top, right - left, bottom - top};
}

}  // namespace fw::app
