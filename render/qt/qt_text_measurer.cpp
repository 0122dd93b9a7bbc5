// Qt text measurement.
#include "render/qt/qt_text_measurer.h"

#include <QFontMetricsF>
#include <QString>

#include "render/qt/qt_font.h"

namespace kelvaro {

TextExtent QtTextMeasurer::measure(const LogFont& font, const std::string& utf8Text) const {
    QtLogFont qf = qtFontFromLogFont(font);
    QFontMetricsF metrics(qf.font);
    TextExtent extent;
    extent.width = metrics.horizontalAdvance(QString::fromUtf8(utf8Text.c_str(), static_cast<int>(utf8Text.size()))) *
                   qf.unitsPerPixel;
    extent.height = (metrics.ascent() + metrics.descent()) * qf.unitsPerPixel;
    return extent;
}

double QtTextMeasurer::averageCharWidth(const LogFont& font) const {
    QtLogFont qf = qtFontFromLogFont(font);
    return QFontMetricsF(qf.font).averageCharWidth() * qf.unitsPerPixel;
}

}  // namespace kelvaro
