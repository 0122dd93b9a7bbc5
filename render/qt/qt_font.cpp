// LOGFONT to QFont.
#include "render/qt/qt_font.h"

#include "render/font_substitutes.h"
#include "render/qt/qt_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

namespace kelvaro {

void installFontSubstitutions() {
    static const bool installed = [] {
        for (const std::string& face : substitutedFaces()) {
            QStringList families;
            for (const std::string& family : fontSubstitutes(face)) families << QString::fromStdString(family);
            QFont::insertSubstitutions(QString::fromStdString(face), families);
        }
        return true;
    }();
    (void)installed;
}

namespace {

bool familyHasBoldStyle(const QString& family) {
    static std::map<QString, bool> known;
    auto found = known.find(family);
    if (found != known.end()) return found->second;
    bool bold = false;
    for (const QString& style : QFontDatabase::styles(family))
        bold = bold || QFontDatabase::weight(family, style) >= QFont::DemiBold;
    return known.emplace(family, bold).first->second;
}

}  // namespace

QtLogFont qtFontFromLogFont(const LogFont& logFont, double defaultHeight) {
    installFontSubstitutions();
    QString face = qtString(logFont.faceName.c_str());
    // "@" asks Windows for the vertical variant; we draw the horizontal face at the escapement.
    if (face.startsWith(QLatin1Char('@'))) face.remove(0, 1);

    QFont font;
    if (!face.isEmpty()) font.setFamily(face);
    font.setKerning(false);  // TextOut does not kern, and the measurer must agree with the drawing
    int weight = logFont.weight <= 0 ? 400 : std::clamp(logFont.weight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(logFont.italic);
    font.setUnderline(logFont.underline);
    font.setStrikeOut(logFont.strikeOut);

    // Qt takes whole pixel sizes: build the font at a size where that rounding does not matter
    // and carry the rest as a factor.
    auto sizeFont = [&font](double emHeight, QtLogFont& out) {
        int pixels = static_cast<int>(std::lround(std::clamp(emHeight, 8.0, 4096.0)));
        font.setPixelSize(pixels);
        out.unitsPerPixel = emHeight / pixels;
    };
    QtLogFont result;
    double em = defaultHeight > 0 ? defaultHeight : 16.0;
    if (logFont.height < 0) {
        em = -static_cast<double>(logFont.height);
    } else if (logFont.height > 0) {
        // A positive height is the cell (ascent + descent); find the em height that gives it.
        font.setPixelSize(1000);
        QFontMetricsF metrics(font);
        double cell = metrics.ascent() + metrics.descent();
        em = cell > 0 ? logFont.height * 1000.0 / cell : logFont.height;
    }
    sizeFont(em, result);

    if (logFont.width > 0) {
        QFontMetricsF metrics(font);
        double average = metrics.averageCharWidth() * result.unitsPerPixel;
        if (average > 0) {
            double stretch = std::round(logFont.width / average * 100.0);
            font.setStretch(static_cast<int>(std::clamp(stretch, 1.0, 4000.0)));
        }
    }
    if (weight >= QFont::DemiBold && !familyHasBoldStyle(QFontInfo(font).family()))
        result.emboldenPixels = font.pixelSize() / 24.0;
    result.font = font;
    return result;
}

}  // namespace kelvaro
