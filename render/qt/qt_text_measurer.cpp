// Qt text measurement.
#include "render/qt/qt_text_measurer.h"

#include <QFontMetricsF>
#include <QString>

#include "render/qt/qt_font.h"
#include "render/qt/qt_text.h"

namespace kelvaro {

struct QtTextMeasurer::Cache {
    bool valid = false;
    LogFont logFont;
    QtLogFont font;
    QFontMetricsF metrics{QFont()};
};

QtTextMeasurer::QtTextMeasurer() : cache_(std::make_unique<Cache>()) {}
QtTextMeasurer::~QtTextMeasurer() = default;

// Rebuilds the Qt font and its metrics only when the requested LOGFONT differs from the cached
// one. The cache is changed even through const methods, and the returned reference sees the next
// call's font, so each caller reads what it needs before measuring in another font.
QtTextMeasurer::Cache& QtTextMeasurer::metricsFor(const LogFont& font) const {
    if (!cache_->valid || !(cache_->logFont == font)) {
        cache_->logFont = font;
        cache_->font = qtFontFromLogFont(font);
        cache_->metrics = QFontMetricsF(cache_->font.font);
        cache_->valid = true;
    }
    return *cache_;
}

TextExtent QtTextMeasurer::measure(const LogFont& font, const std::string& utf8Text) const {
    Cache& c = metricsFor(font);
    TextExtent extent;
    const QString text = qtString(utf8Text);
    // Qt measures in the built font's whole pixels; multiplying by unitsPerPixel returns to
    // LOGFONT units.
    extent.width = c.metrics.horizontalAdvance(text) * c.font.unitsPerPixel;
    extent.height = (c.metrics.ascent() + c.metrics.descent()) * c.font.unitsPerPixel;
    return extent;
}

double QtTextMeasurer::averageCharWidth(const LogFont& font) const {
    Cache& c = metricsFor(font);
    return c.metrics.averageCharWidth() * c.font.unitsPerPixel;
}

FontLineMetrics QtTextMeasurer::lineMetrics(const LogFont& font) const {
    Cache& c = metricsFor(font);
    const double k = c.font.unitsPerPixel;
    // The em height is the pixel size scaled back: for lfHeight -4 the font is built at 8 pixels
    // with a factor of 0.5, which gives 4.
    return FontLineMetrics{c.font.font.pixelSize() * k, c.metrics.ascent() * k, c.metrics.descent() * k};
}

}  // namespace kelvaro
