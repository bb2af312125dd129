#include "workspace/edition/code_traits.h"

#include <gtest/gtest.h>

namespace velmark::test {
namespace {

// The shipped editions are tried whole in editions_test.cpp. These are the codes that VEL.xml may add.
TEST(CodeTraits, AnAddedEditionIsOfTheFamilyThatItsCodeNames)
{
    using enum PictureDirectorySource;
    struct Case
    {
        const char* code;
        PictureDirectorySource directory;
        bool reports;
        bool unicodeAsString;
        bool builtInFilterFields;
        MenuRule spreadsheetImport;
    };
    for (const Case& given : {
             Case{"RMSTEST", Rms, true, true, true, MenuRule::Shown},
             Case{"POS", Rms, false, false, false, MenuRule::Hidden},
             Case{"TESTRMS", Unknown, true, false, true, MenuRule::Shown},
             Case{"RMHTEST", RetailHero, false, false, false, MenuRule::Shown},
             Case{"REPROTEST", RetailPro, false, false, false, MenuRule::ShownInDevelMode},
             Case{"rmshq", Unknown, false, false, false, MenuRule::Hidden},
         }) {
        const CodeTraits traits = codeTraits(given.code);
        EXPECT_EQ(traits.pictures.directory, given.directory) << given.code;
        EXPECT_EQ(traits.menus.generateReports == MenuRule::Shown, given.reports) << given.code;
        EXPECT_EQ(traits.unicodeAsString, given.unicodeAsString) << given.code;
        EXPECT_EQ(traits.builtInFilterFields, given.builtInFilterFields) << given.code;
        EXPECT_EQ(traits.menus.spreadsheetImport, given.spreadsheetImport) << given.code;
    }
}

TEST(CodeTraits, AHandlerIsChosenOnlyByTheExactCode)
{
    EXPECT_EQ(codeTraits("PACRE").pictures.handler, PictureHandlerKind::Cre);
    EXPECT_EQ(codeTraits("pacre").pictures.handler, PictureHandlerKind::Rms);
    EXPECT_EQ(codeTraits("LSNAV").pictures.handler, PictureHandlerKind::Rms);
    EXPECT_EQ(codeTraits("BLTGSv11").version11Edition, "");
    EXPECT_EQ(codeTraits("BLTGS").version11Edition, "BLTGSv11");
}

} // namespace
} // namespace velmark::test
