// The Edit menu's options in the settings file: what a file says, and the round trip beside the
// other sections.
#include "config/edit_options.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

struct ReadCase {
    const char* name;
    const char* fileText;  // nullptr: no file
    bool keepStyles;
    bool drawOnChange;
};

class EditOptionsRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(EditOptionsRead, OnlyOneIsOn) {
    const ReadCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder.file("kelvaro.ini");
    if (c.fileText != nullptr) ScratchFolder::write(path, c.fileText);
    // A missing file, a missing section or the keys placed in another section all leave both
    // options off.
    const EditOptions options = readEditOptions(SettingsFile(path));
    EXPECT_EQ(options.keepStylesAfterListEdit, c.keepStyles);
    EXPECT_EQ(options.drawOnChange, c.drawOnChange);
}

// Section and key names match regardless of case, and only the value 1 turns an option on: 2 and
// yes both read as off.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditOptionsRead,
    ::testing::Values(
        ReadCase{"no_file", nullptr, false, false}, ReadCase{"no_section", "[Main]\r\nAutoFill=1\r\n", false, false},
        ReadCase{"both_on", "[EditOptions]\r\nKeepStyles=1\r\nDrawOnChange=1\r\n", true, true},
        ReadCase{"one_on", "[editoptions]\r\nkeepstyles=0\r\ndrawonchange=1\r\n", false, true},
        ReadCase{"other_values_are_off", "[EditOptions]\r\nKeepStyles=2\r\nDrawOnChange=yes\r\n", false, false},
        ReadCase{"keys_of_another_section", "[Main]\r\nKeepStyles=1\r\nDrawOnChange=1\r\n", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditOptionsWrite, RoundTripLeavesTheOtherSectionsAlone) {
    ScratchFolder folder;
    const std::string path = folder.file("kelvaro.ini");
    const std::string before = "[Main]\r\nAutoFill=2\r\n";
    ScratchFolder::write(path, before);
    const SettingsFile file(path);
    // Each pass overwrites the options of the pass before, so the last pass checks that writing
    // both options off reads back off.
    for (const EditOptions options : {EditOptions{true, false}, EditOptions{false, true}, EditOptions{}}) {
        ASSERT_TRUE(writeEditOptions(file, options));
        const EditOptions read = readEditOptions(file);
        EXPECT_EQ(read.keepStylesAfterListEdit, options.keepStylesAfterListEdit);
        EXPECT_EQ(read.drawOnChange, options.drawOnChange);
        // The [Main] text written first stays byte for byte at the front of the file, and its
        // AutoFill value still reads as 2.
        EXPECT_EQ(ScratchFolder::read(path).substr(0, before.size()), before);
        EXPECT_EQ(file.readSettingInt(kMainSection, kAutoFillKey, 0), 2);
    }
}

}  // namespace
}  // namespace kelvaro
