// LOGFONT to QFont.
#include "render/qt/qt_font.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kelvaro {

void installFontSubstitutions() {
    static const bool installed = [] {
        const QStringList pGothic = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic",
                                     "Droid Sans Fallback"};
        const QStringList gothic = {"IPAGothic", "IPAPGothic", "Noto Sans Mono CJK JP", "VL Gothic",
                                    "Droid Sans Fallback"};
        const QStringList pMincho = {"IPAPMincho", "IPAMincho", "Noto Serif CJK JP", "IPAPGothic"};
        const QStringList mincho = {"IPAMincho", "IPAPMincho", "Noto Serif CJK JP", "IPAGothic"};
        const struct {
            const char* face;
            const QStringList* families;
        } table[] = {
            {"ＭＳ Ｐゴシック", &pGothic}, {"MS PGothic", &pGothic}, {"MS UI Gothic", &pGothic},
            {"ＭＳ ゴシック", &gothic},    {"MS Gothic", &gothic},   {"ＭＳ Ｐ明朝", &pMincho},
            {"MS PMincho", &pMincho},      {"ＭＳ 明朝", &mincho},   {"MS Mincho", &mincho},
        };
        for (const auto& entry : table) QFont::insertSubstitutions(QString::fromUtf8(entry.face), *entry.families);
        return true;
    }();
    (void)installed;
}

QtLogFont qtFontFromLogFont(const LogFont& logFont, double defaultHeight) {
    installFontSubstitutions();
    QString face = QString::fromUtf8(logFont.faceName.c_str());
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
    result.font = font;
    return result;
}

}  // namespace kelvaro
