// Files written in pieces: the pieces land in order, a producer that stops or a failed write
// leaves the old file as it was, and the failure is reported.
#include <gtest/gtest.h>

#include <filesystem>

#include "document/atomic_file.h"
#include "scratch_folder.h"

namespace kelvaro {
namespace {

// Each case gives the pieces the producer passes on, whether it then reports failure, and whether
// the file should end up holding their concatenation.
struct PiecesCase {
    const char* name;
    std::vector<std::string> pieces;
    bool stopsEarly;  // the producer returns false after its pieces
    bool written;
};

class FilePieces : public ::testing::TestWithParam<PiecesCase> {};

// The target already holds "old"; afterwards it must hold every piece in order or still "old", and
// the folder must contain only the target.
TEST_P(FilePieces, LandWholeOrNotAtAll) {
    const PiecesCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder.file("page.svg");
    ScratchFolder::write(path, "old");
    FileWriteResult result = writeFileInPieces(path, [&](const FilePieceWriter& write) {
        for (const std::string& piece : c.pieces)
            if (!write(piece)) return false;
        return !c.stopsEarly;
    });
    EXPECT_EQ(result.ok, c.written) << result.error;
    std::string all;
    for (const std::string& piece : c.pieces) all += piece;
    EXPECT_EQ(ScratchFolder::read(path), c.written ? all : "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file left";
}

// The cases cover a 100000-byte piece between two small ones, no pieces at all, which replaces the
// old text with an empty file, and a producer that gives up after two pieces.
INSTANTIATE_TEST_SUITE_P(
    , FilePieces,
    ::testing::Values(PiecesCase{"ManyPieces", {"<svg>", std::string(100000, 'x'), "</svg>"}, false, true},
                      PiecesCase{"NoPieceAtAll", {}, false, true},
                      PiecesCase{"ProducerStops", {"<svg>", "half"}, true, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Writes to /dev/full fail for lack of space, so the first piece is refused, the whole write fails
// with an error text, and the producer stops at that piece.
TEST(FilePiecesDevice, FailedWriteStopsTheProducer) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    int piecesAfterFailure = 0;
    bool failed = false;
    FileWriteResult result = writeFileInPieces("/dev/full", [&](const FilePieceWriter& write) {
        for (int i = 0; i < 3; ++i) {
            if (failed) ++piecesAfterFailure;
            if (!write(std::string(70000, 'x'))) {
                failed = true;
                return false;
            }
        }
        return true;
    });
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(piecesAfterFailure, 0);
}

}  // namespace
}  // namespace kelvaro
