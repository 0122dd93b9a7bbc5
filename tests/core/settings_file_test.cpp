// The settings file: reading and writing INI files as the Windows profile functions do.
#include "config/settings_file.h"
#include "config/printer_offsets.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "document/text_encoding.h"
#include "settings/graph_settings.h"
#include "scratch_folder.h"

namespace kelvaro {
namespace {

// Every test gets a path to kelvaro.ini inside its own fresh scratch folder. The file does not
// exist until a test writes it.
class SettingsFileTest : public ScratchFileTest {
protected:
    SettingsFileTest() : ScratchFileTest("kelvaro.ini") {}
};

TEST_F(SettingsFileTest, NoFileGivesDefaults) {
    SettingsFile file(path_);
    EXPECT_EQ(file.readSettingInt("Main", "AutoFill", 0), 0);
    EXPECT_EQ(file.readSettingInt("Time2000", "TimeType", 7), 7);
    EXPECT_EQ(file.readSettingText("File", "OpenDir", "/opt/kelvaro/"), "/opt/kelvaro/");
    EXPECT_FALSE(std::filesystem::exists(path_)) << "reading must not create the file";
}

// Section and key names match regardless of case. Rewriting an existing key replaces only its
// value and keeps the spelling already in the file.
TEST_F(SettingsFileTest, NamesMatchWithoutRegardToCase) {
    writeFile("[time2000]\r\nTimeType=2\r\n");
    SettingsFile file(path_);
    EXPECT_EQ(file.readSettingInt("Time2000", "TimeType", 0), 2);
    EXPECT_EQ(file.readSettingInt("TIME2000", "timetype", 0), 2);

    ASSERT_TRUE(file.writeSetting("time2000", "TIMETYPE", "3"));
    EXPECT_EQ(fileBytes(), "[time2000]\r\nTimeType=3\r\n") << "one section, one key, spelled as before";
}

struct ReadCase {
    const char* label;
    std::string file;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: the default "default"
};

// Deriving from the fixture as well gives every parameterised row its own scratch file.
class SettingsFileReadTest : public SettingsFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsFileReadTest, ReadsTheValue) {
    const ReadCase& c = GetParam();
    writeFile(c.file);
    std::string got = SettingsFile(path_).readSettingText(c.section, c.key, "default");
    EXPECT_EQ(got, c.expected ? c.expected : "default");
}

// Values are trimmed of blanks, and a matching pair of quotes is removed. Only the first matching
// section and the first matching key count. Comment lines and keys that come before any section
// are ignored. A value runs past later '=' signs and ends at a NUL. CP932 text is returned and
// matched as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    SettingsFile, SettingsFileReadTest,
    ::testing::Values(
        ReadCase{"CrLf", "[File]\r\nOpenDir=/home/a/\r\n", "File", "OpenDir", "/home/a/"},
        ReadCase{"Lf", "[File]\nOpenDir=/home/a/\n", "File", "OpenDir", "/home/a/"},
        ReadCase{"NoLastLineEnd", "[File]\r\nOpenDir=/x/", "File", "OpenDir", "/x/"},
        ReadCase{"BlanksTrimmed", "  [ File ]  \r\n  OpenDir  =  a b  \t\r\n", "File", "OpenDir", "a b"},
        ReadCase{"QuotesRemoved", "[File]\r\nOpenDir=\"/q/\"\r\n", "File", "OpenDir", "/q/"},
        ReadCase{"LoneQuoteKept", "[File]\r\nOpenDir=\"\r\n", "File", "OpenDir", "\""},
        ReadCase{"EmptyValue", "[File]\r\nOpenDir=\r\n", "File", "OpenDir", ""},
        ReadCase{"KeyOfOtherSection", "[Main]\r\nOpenDir=x\r\n[File]\r\n", "File", "OpenDir", nullptr},
        ReadCase{"FirstSectionWins", "[File]\r\nA=1\r\n[file]\r\nOpenDir=2\r\n", "File", "OpenDir", nullptr},
        ReadCase{"FirstKeyWins", "[File]\r\nopendir=1\r\nOpenDir=2\r\n", "File", "OpenDir", "1"},
        ReadCase{"CommentIsNoKey", "[File]\r\n;OpenDir=1\r\n", "File", "OpenDir", nullptr},
        ReadCase{"KeyBeforeAnySection", "OpenDir=1\r\n[File]\r\n", "File", "OpenDir", nullptr},
        ReadCase{"EqualsInValue", "[File]\r\nOpenDir=a=b\r\n", "File", "OpenDir", "a=b"},
        ReadCase{"EndsAtZero", std::string("[File]\r\nOpenDir=ab\0cd\r\n", 21), "File", "OpenDir", "ab"},
        ReadCase{"Cp932Value", "[File]\r\nOpenDir=/\x83\x66\x81\x5B\x83\x5E/\r\n", "File", "OpenDir", "/データ/"},
        ReadCase{"Cp932SectionWithBracketByte", "[\x83\x5D]\r\nk=v\r\n", "ゾ", "k", "v"}),
    [](const ::testing::TestParamInfo<ReadCase>& row) { return std::string(row.param.label); });

// Every instance on a path sees what another wrote, through this program or beside it.
TEST_F(SettingsFileTest, InstancesOnOnePathAgree) {
    // The instances hold no cached copy. Each read sees another instance's write, an in-place
    // rewrite, and the file's removal.
    writeFile("[Main]\r\nAutoFill=1\r\n");
    const SettingsFile reader(path_);
    const SettingsFile writer(path_);
    EXPECT_EQ(reader.readSettingInt("Main", "AutoFill", 0), 1);
    ASSERT_TRUE(writer.writeSetting("Main", "AutoFill", "2"));
    EXPECT_EQ(reader.readSettingInt("Main", "AutoFill", 0), 2);
    writeFile("[Main]\r\nAutoFill=33\r\n");  // in place, as an editor may save
    EXPECT_EQ(reader.readSettingInt("Main", "AutoFill", 0), 33);
    std::filesystem::remove(path_);
    EXPECT_EQ(reader.readSettingInt("Main", "AutoFill", 7), 7);
}

// A 16 MB file of short lines is read within a few times its size: in a child whose address space
// is bounded to what it has plus ten times the file.
TEST_F(SettingsFileTest, LargeFileIsReadWithinAFewTimesItsSize) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space bound";
#endif
    // Writing stops once the size reaches kSize - 4096, which leaves room for the final [Main]
    // section.
    constexpr std::size_t kSize = (std::size_t{16} << 20) - 64;
    {
        std::ofstream out(path_, std::ios::binary);
        std::size_t size = 0;
        for (int section = 0; size < kSize - 4096; ++section) {
            const std::string header = "[S" + std::to_string(section) + "]\r\n";
            out << header;
            size += header.size();
            for (int key = 0; key < 2000 && size < kSize - 4096; ++key) {
                const std::string line = "k" + std::to_string(key) + "=" + std::to_string(key % 10) + "\r\n";
                out << line;
                size += line.size();
            }
        }
        // [Main] is last, so finding AutoFill requires scanning the whole file.
        out << "[Main]\r\nAutoFill=3\r\n";
    }
    // Forking confines the address-space limit to the child, so the test program itself is never
    // bounded.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::size_t mappedKb = 0;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0) mappedKb = std::stoul(line.substr(7));
        // VmSize is given in kB. The bound is the child's current address space plus ten times the
        // file size.
        const rlim_t bound = mappedKb * 1024 + 10 * kSize;
        const rlimit limit{bound, bound};
        // Exit code 77 tells the parent that no limit could be set, and the parent then skips the
        // test.
        if (mappedKb == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(77);
        const SettingsFile file(path_);
        // Key k1999 in section S3 holds 1999 % 10 = 9. This checks a key deep inside the file
        // besides the last one.
        const bool read = file.readSettingInt("Main", "AutoFill", 0) == 3 && file.readSettingInt("S3", "k1999", 0) == 9;
        ::_exit(read ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the reader died: it took more than ten times the file";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no address-space bound here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The exact folder bytes to store, and the text expected under File/OpenDir afterwards.
struct FolderCase {
    const char* label;
    std::string folder;  // bytes
    std::string legacy;  // what File/OpenDir holds for older readers (UTF-8)
};

class SettingsFileFolderTest : public SettingsFileTest, public ::testing::WithParamInterface<FolderCase> {};

// The open folder comes back byte for byte; File/OpenDir keeps what CP932 can say of it.
TEST_P(SettingsFileFolderTest, OpenFolderComesBackExactly) {
    const FolderCase& c = GetParam();
    SettingsFile file(path_);
    // The folder is kept exactly as given. The legacy key gets a '?' for each character CP932
    // cannot hold: one for é, three for the Hangul, and two for the FF FE bytes.
    ASSERT_TRUE(file.writeOpenFolder(c.folder));
    EXPECT_EQ(file.readOpenFolder("/default/"), c.folder);
    EXPECT_EQ(file.readSettingText("File", "OpenDir", ""), c.legacy);
}

INSTANTIATE_TEST_SUITE_P(SettingsFile, SettingsFileFolderTest,
                         ::testing::Values(FolderCase{"Cp932", "/home/u/データ/", "/home/u/データ/"},
                                           FolderCase{"CafeAndHangul", "/home/u/café-데이터/",
                                                      "/home/u/caf?-???"
                                                      "/"},
                                           FolderCase{"ShiftJisBytes", "/home/u/\x83\x66\x81\x5B\x83\x5E/",
                                                      "/home/u/データ/"},
                                           FolderCase{"BytesFFFE", "/home/u/\xFF\xFE/",
                                                      "/home/u/??"
                                                      "/"},
                                           FolderCase{"PercentAndBlank", "/home/u/50% off/", "/home/u/50% off/"}),
                         [](const ::testing::TestParamInfo<FolderCase>& row) { return std::string(row.param.label); });

// Without an exact folder entry, readOpenFolder falls back to the legacy key converted to UTF-8.
// With no file at all it returns the default.
TEST_F(SettingsFileTest, OpenFolderOfAnOlderFileIsTheLegacyKey) {
    writeFile("[File]\r\nOpenDir=/home/\x83\x66\x81\x5B\x83\x5E/\r\n");
    EXPECT_EQ(SettingsFile(path_).readOpenFolder("/default/"), "/home/データ/");
    EXPECT_EQ(SettingsFile(folder_.file("none.ini")).readOpenFolder("/default/"), "/default/");
}

// A leading number is read after the blanks, and text that is not a number gives 0. Only an empty
// value or a missing key gives the default. An overflowing number saturates at INT_MAX.
TEST_F(SettingsFileTest, IntegerReading) {
    writeFile("[Main]\r\nA=2\r\nB=abc\r\nC= -12x\r\nD=\r\nE=99999999999\r\n");
    SettingsFile file(path_);
    EXPECT_EQ(file.readSettingInt("Main", "A", 5), 2);
    EXPECT_EQ(file.readSettingInt("Main", "B", 5), 0);
    EXPECT_EQ(file.readSettingInt("Main", "C", 5), -12);
    EXPECT_EQ(file.readSettingInt("Main", "D", 5), 5) << "an empty value gives the default";
    EXPECT_EQ(file.readSettingInt("Main", "E", 5), 2147483647);
    EXPECT_EQ(file.readSettingInt("Main", "F", 5), 5);
}

// The 202-byte folder keeps its first 127 bytes. Each kana is 2 CP932 bytes, so 63 kana fill 126
// bytes. In UTF-8 that is 63 × 3 = 189 bytes.
TEST_F(SettingsFileTest, LongTextIsCutTo127Bytes) {
    SettingsFile file(path_);
    const std::string folder = "/" + std::string(200, 'a') + "/";
    ASSERT_TRUE(file.writeSetting("File", "OpenDir", folder));
    EXPECT_EQ(file.readSettingText("File", "OpenDir", ""), folder.substr(0, 127));

    // 127 bytes would split the 64th double-byte character: it is left out whole.
    std::string kana;
    for (int i = 0; i < 70; ++i) kana += "デ";
    ASSERT_TRUE(file.writeSetting("File", "OpenDir", kana));
    std::string got = file.readSettingText("File", "OpenDir", "");
    EXPECT_EQ(utf8ToCp932(got).size(), 126u);
    EXPECT_EQ(got, kana.substr(0, 63 * 3));
}

// A new key goes after the section's last key, ahead of its trailing comment and blank line. A
// changed line keeps the LF ending of its section. A missing section is appended with CRLF, and
// its value is stored in CP932.
TEST_F(SettingsFileTest, WritingKeepsEverythingElse) {
    const std::string before =
        "; written by hand\r\n"
        "[Foreign]\r\n"
        "Colour = blue \r\n"
        "\r\n"
        "[PrinterSetting]\r\n"
        "Portait_TM=4.5\r\n"
        "; after the keys\r\n"
        "\r\n"
        "[Main]\n"
        "AutoFill=1\n"
        "Other=x\n";
    writeFile(before);
    SettingsFile file(path_);
    ASSERT_TRUE(file.writeSetting("main", "autofill", "2"));
    ASSERT_TRUE(file.writeSetting("PrinterSetting", "Portait_LM", "3.25"));
    ASSERT_TRUE(file.writeSetting("File", "OpenDir", "/home/データ/"));
    EXPECT_EQ(fileBytes(),
              "; written by hand\r\n"
              "[Foreign]\r\n"
              "Colour = blue \r\n"
              "\r\n"
              "[PrinterSetting]\r\n"
              "Portait_TM=4.5\r\n"
              "Portait_LM=3.25\r\n"
              "; after the keys\r\n"
              "\r\n"
              "[Main]\n"
              "AutoFill=2\n"
              "Other=x\n"
              "[File]\r\n"
              "OpenDir=/home/\x83\x66\x81\x5B\x83\x5E/\r\n");
    EXPECT_EQ(file.readSettingText("Foreign", "Colour", ""), "blue");
    EXPECT_EQ(file.readSettingText("file", "opendir", ""), "/home/データ/");
}

// A newly created file gets CRLF lines. An unterminated last line is ended first, so the appended
// key starts a line of its own.
TEST_F(SettingsFileTest, WritingCreatesTheFileAndEndsAnOpenLastLine) {
    SettingsFile file(path_);
    ASSERT_TRUE(file.writeSetting("Main", "AutoFill", "0"));
    EXPECT_EQ(fileBytes(), "[Main]\r\nAutoFill=0\r\n");

    writeFile("[Main]\r\nAutoFill=0");
    ASSERT_TRUE(file.writeSetting("Main", "Extra", "1"));
    EXPECT_EQ(fileBytes(), "[Main]\r\nAutoFill=0\r\nExtra=1\r\n");
}

// A value with a line break, a section with ']', a key with '=', an empty section, and a blank key
// are each refused, and the file stays unchanged byte for byte.
TEST_F(SettingsFileTest, RefusesWhatTheFormatCannotHold) {
    writeFile("[Main]\r\nAutoFill=1\r\n");
    SettingsFile file(path_);
    EXPECT_FALSE(file.writeSetting("Main", "AutoFill", "1\r\n[Evil]"));
    EXPECT_FALSE(file.writeSetting("Ma]in", "AutoFill", "1"));
    EXPECT_FALSE(file.writeSetting("Main", "Auto=Fill", "1"));
    EXPECT_FALSE(file.writeSetting("", "AutoFill", "1"));
    EXPECT_FALSE(file.writeSetting("Main", " ", "1"));
    EXPECT_EQ(fileBytes(), "[Main]\r\nAutoFill=1\r\n");
}

// One write fails because the parent folder is missing, and another because the path is a
// directory. Counting every entry except that directory shows no temporary file was left.
TEST_F(SettingsFileTest, FailedWriteLeavesNoTraces) {
    SettingsFile file((dir_ / "missing-folder" / "kelvaro.ini").string());
    EXPECT_FALSE(file.writeSetting("Main", "AutoFill", "1"));

    std::filesystem::create_directory(dir_ / "a-directory.ini");
    EXPECT_FALSE(SettingsFile((dir_ / "a-directory.ini").string()).writeSetting("Main", "AutoFill", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a-directory.ini"));

    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_)) entries += e.path().filename() != "a-directory.ini";
    EXPECT_EQ(entries, 0) << "no temporary file may stay behind";
}

struct OffsetCase {
    const char* label;
    std::string file;  // empty: no settings file
    std::int16_t landscape;
    float topMm;
    float leftMm;
};

class SettingsFileOffsetTest : public SettingsFileTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(SettingsFileOffsetTest, LoadsTheOffsetsOfTheOrientation) {
    const OffsetCase& c = GetParam();
    if (!c.file.empty()) writeFile(c.file);
    GraphSettings settings;
    settings.orientation = static_cast<PaperOrientation>(c.landscape);
    // The -1 starting values show whether the loader wrote a field at all.
    settings.printerOffsetTopMm = -1.0f;
    settings.printerOffsetLeftMm = -1.0f;
    loadPrinterOffsets(SettingsFile(path_), settings);
    EXPECT_FLOAT_EQ(settings.printerOffsetTopMm, c.topMm);
    EXPECT_FLOAT_EQ(settings.printerOffsetLeftMm, c.leftMm);
}

// The keys are spelled "Portait". "abc" reads as 0, and "4.25mm" reads as its leading 4.25.
const char* const kCalibrated =
    "[PrinterSetting]\r\nPortait_TM=abc\r\nPortait_LM=4.25mm\r\nLandscape_TM=2\r\nLandscape_LM=3.5\r\n";

// With no file, both orientations get 3 mm. Orientation 2 leaves both fields at -1. "Portrait_TM"
// is not read. An out-of-range 1e999 gives 0 and still matches case-insensitively.
INSTANTIATE_TEST_SUITE_P(
    SettingsFile, SettingsFileOffsetTest,
    ::testing::Values(OffsetCase{"NoFilePortrait", "", 0, 3.0f, 3.0f}, OffsetCase{"NoFileLandscape", "", 1, 3.0f, 3.0f},
                      OffsetCase{"Portrait", kCalibrated, 0, 0.0f, 4.25f},
                      OffsetCase{"Landscape", kCalibrated, 1, 2.0f, 3.5f},
                      OffsetCase{"OtherOrientationKeepsOffsets", kCalibrated, 2, -1.0f, -1.0f},
                      OffsetCase{"CorrectlySpelledKeyIsNotRead", "[PrinterSetting]\r\nPortrait_TM=9\r\n", 0, 3.0f,
                                 3.0f},
                      OffsetCase{"BeyondFloatRange", "[printersetting]\r\nportait_tm=1e999\r\n", 0, 0.0f, 3.0f}),
    [](const ::testing::TestParamInfo<OffsetCase>& row) { return std::string(row.param.label); });

// The executable's extension is replaced by ".ini", or ".ini" is appended when there is none. A
// dot in a directory name is not taken as an extension.
TEST(SettingsFilePathTest, BesideTheExecutable) {
    EXPECT_EQ(settingsFilePath("/opt/kelvaro/kelvaro"), "/opt/kelvaro/kelvaro.ini");
    EXPECT_EQ(settingsFilePath("/opt/kelvaro/Kelvaro.bin"), "/opt/kelvaro/Kelvaro.ini");
    EXPECT_EQ(settingsFilePath("/usr/lib/kelvaro.d/kelvaro"), "/usr/lib/kelvaro.d/kelvaro.ini");
}

}  // namespace
}  // namespace kelvaro
