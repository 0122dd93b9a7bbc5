// Reasons of failed writes by errno.
#include "document/file_write_reason.h"

#include <cerrno>

namespace kelvaro {

// A success gives the empty text. Any errno without a sentence of its own falls back to the
// system's text in result.error, which may itself be empty.
std::string fileWriteReason(const FileWriteResult& result) {
    if (result.ok) return {};
    switch (result.errorNumber) {
    case ENOSPC:
    case EDQUOT: return "ディスクの空き容量が足りません。";
    case EACCES:
    case EPERM: return "書き込む権限がありません。";
    case EROFS: return "読み取り専用の場所には保存できません。";
    case ENOENT:
    case ENOTDIR: return "保存先のフォルダが見つかりません。";
    case EISDIR: return "同じ名前のフォルダがあります。";
    case ENAMETOOLONG: return "ファイル名が長すぎます。";
    case EIO: return "書き込み中にエラーが発生しました。";
    default: return result.error;
    }
}

}  // namespace kelvaro
