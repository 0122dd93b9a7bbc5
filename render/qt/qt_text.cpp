// Our UTF-8 texts as Qt strings.
#include "render/qt/qt_text.h"

#include "document/text_encoding.h"

namespace kelvaro {

QString qtString(std::string_view utf8) {
    const std::u16string utf16 = utf8ToUtf16(utf8);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

}  // namespace kelvaro
