// Font files through Qt's font matching and fontconfig.
#include "output/qt/pdf_font_files.h"

#include <QFontInfo>

#include "output/qt/fontconfig_font_file.h"
#include "render/qt/qt_font.h"

namespace kelvaro {

// Lets Qt match the LOGFONT first, then reads back the family, weight and slant Qt actually chose,
// so the file found is the one drawn with; DemiBold or heavier counts as bold.
std::optional<PdfFontProgram> QtPdfFontSource::fontFor(const LogFont& font) const {
    const QtLogFont qf = qtFontFromLogFont(font);
    const QFontInfo info(qf.font);
    return fontconfigFontProgram(info.family().toStdString(), info.weight() >= QFont::DemiBold,
                                 info.style() != QFont::StyleNormal);
}

}  // namespace kelvaro
