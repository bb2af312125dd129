#include "pictures/picture_naming.h"
#include "platform/system/files.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"

namespace velmark::test {
namespace {

using enum ImageNamingConvention;
using enum TVELSourceFilename;

TEST(PictureNaming, FollowsTheConventionAndTheRule)
{
    const std::tuple<TVELSourceFilename, PictureNaming, const char*> cases[] = {
        {velAllowSourceFilename, {Filename, "A1", "Anvil"}, "My Photo.JPG"},
        {velForbidSourceFilename, {Filename, "A1", "Anvil"}, "anvil.jpg"},
        {velForceSourceFilename, {ItemLookupCode, "A1", "Anvil"}, "My Photo.JPG"},
        {velAllowSourceFilename, {ItemLookupCode, " AB/12  x ", "Anvil"}, "ab-12-x.jpg"},
        {velAllowSourceFilename, {ItemDescription, "A1", "--A"}, "a.jpg"},
        {velAllowSourceFilename, {ItemDescription, "A1", "A--\t"}, "a-.jpg"},
        {velAllowSourceFilename, {ItemDescription, "A1", "../Café noir", "7", 2}, "caf-noir-2.jpg"},
        {velAllowSourceFilename, {ItemDescription, "A1", "Чай", "7"}, "a1.jpg"},
        {velAllowSourceFilename, {ItemDescription, "茶", "Чай", "7", 1}, "7-1.jpg"},
        {velAllowSourceFilename, {ItemLookupCode, "", "Anvil", "7"}, "7.jpg"},
    };
    for (const auto& [rule, naming, expected] : cases)
        EXPECT_EQ(destinationFileName("/from.here/My Photo.JPG", rule, naming), expected);
}

TEST(PictureNaming, AShortenedNameIsFreeInThePictureDirectory)
{
    const Sandbox sandbox;
    const auto nameFor = [&](int length) {
        return destinationFileName("a.jpg", velAllowSourceFilename,
                                   {.description = QString(length, 'x'), .directory = sandbox.path("home")});
    };
    EXPECT_EQ(nameFor(46), QString(46, 'x') + ".jpg");
    EXPECT_EQ(nameFor(47), QString(42, 'x') + "1.jpg");
    files::write(sandbox.path("home/" + nameFor(47)), "another item's");
    EXPECT_EQ(nameFor(56), QString(42, 'x') + "2.jpg");
}

} // namespace
} // namespace velmark::test
