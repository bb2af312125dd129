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

TEST(PictureNaming, ANameThatAnotherItemHoldsGivesWayToANumberedOne)
{
    using enum PictureFileOwner;
    const Sandbox sandbox;
    for (const char* name : {"anvil.jpg", "anvil1.jpg", "anvil3.jpg"})
        files::write(sandbox.path("home/") + name, "a picture");
    const QString longName = QString(50, 'x');
    const std::pair<QMap<QString, PictureFileOwner>, QString> cases[] = {
        {{}, "anvil.jpg"},
        {{{"anvil.jpg", ThisItem}}, "anvil.jpg"},
        {{{"anvil.jpg", AnotherItem}}, "anvil2.jpg"},
        {{{"anvil.jpg", AnotherItem}, {"anvil2.jpg", AnotherItem}}, "anvil4.jpg"},
        {{{"anvil.jpg", AnotherItem}, {"anvil2.jpg", AnotherItem}, {"anvil3.jpg", ThisItem}}, "anvil3.jpg"},
        {{{"anvil.jpg", AnotherItem}, {"anvil1.jpg", ThisItem}}, "anvil1.jpg"},
        {{{longName.left(42) + "1.jpg", AnotherItem}}, longName.left(42) + "2.jpg"},
    };
    for (const auto& [ownerList, expected] : cases) {
        const QMap<QString, PictureFileOwner>& owners = ownerList;
        const PictureNaming naming{.description = expected.startsWith('x') ? longName : "Anvil",
                                   .directory = sandbox.path("home"),
                                   .ownerOf = [&](const QString& name) { return owners.value(name, Nobody); }};
        EXPECT_EQ(destinationFileName("a.jpg", velAllowSourceFilename, naming), expected)
            << owners.keys().join(", ").toStdString();
    }
}

} // namespace
} // namespace velmark::test
