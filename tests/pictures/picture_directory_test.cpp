#include "pictures/unit_pos_picture_dir.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/registry.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"

#include <QDir>

namespace velmark::test {
namespace {

using enum blPOSPathType;
using enum PictureDirectorySource;

class PictureDirectories : public testing::Test
{
protected:
    /// Stores a folder of the sandbox as Windows spells it.
    void install(const QString& key, const QString& value, const QString& folder) const
    {
        RegistryKey(RegistryRoot::LocalMachine, "SOFTWARE\\" + key)
            .setValue(value, sandbox.path(folder).replace('/', '\\'));
    }

    PictureDirectory discover(const QString& edition, PictureDirectorySource source)
    {
        return GetPOSPictureDirectory(edition, source, [this](const QString& line) { trace << line; });
    }

    void expectFound(const QString& edition, PictureDirectorySource source, const QString& folder, blPOSPathType type)
    {
        const PictureDirectory found = discover(edition, source);
        EXPECT_EQ(found.path, sandbox.path(folder) + '/') << edition;
        EXPECT_EQ(found.type, type) << edition << " in " << folder;
    }

    Sandbox sandbox;
    QStringList trace;
};

TEST_F(PictureDirectories, EachRmsSourceOutranksTheOneBefore)
{
    expectFound("RMSSO", Rms, "home/Pictures/Brisklane", pathUnknown);
    install(R"(WOW6432Node\Microsoft\Retail Management System\Store Operations\Manager\Path)", "Pictures", "store");
    expectFound("RMSSO", Rms, "store", pathPOS);
    install(R"(Microsoft\Retail Management System\Headquarters\Manager\Path)", "Pictures", "hq");
    expectFound("RMSSO", Rms, "hq", pathPOS);
    install(R"(WOW6432\Brisklane Limited\VEL)", "RMSSOPictureDir", "configured");
    expectFound("RMSSO", Rms, "configured", pathVEL);
    setCustomPictureDirectory("RMSSO", sandbox.path("mine"));
    expectFound("RMSSO", Rms, "mine", pathCustom);

    expectFound("POS", Rms, "hq", pathPOS);
    expectFound("rmshq", Unknown, "home/Pictures/Brisklane", pathUnknown);
}

TEST_F(PictureDirectories, DatabaseEditionsNeedNoneUnlessTheUserChoseOne)
{
    expectFound("POSV3", NotApplicable, "home/Pictures/Brisklane", pathNotApplicable);
    EXPECT_TRUE(QDir(sandbox.path("home/Pictures/Brisklane")).exists());
    setCustomPictureDirectory("POSV3", sandbox.path("mine"));
    expectFound("POSV3", NotApplicable, "mine", pathCustom);
}

TEST_F(PictureDirectories, OnlyTheLastLevelIsCreated)
{
    setCustomPictureDirectory("RMSSO", sandbox.path("unplugged/pictures"));
    expectFound("RMSSO", Rms, "unplugged/pictures", pathCustom);
    EXPECT_FALSE(QDir(sandbox.path("unplugged")).exists());
    EXPECT_TRUE(trace.last().startsWith("ERROR/Exception whilst")) << trace.last();
}

TEST_F(PictureDirectories, RetailProTakesVersion8OrTheFirstVersion9OnDisk)
{
    install(R"(Retail Pro\CE\RPro9\9.1\Inst1)", "INSTALLPATH", "removed");
    expectFound("REPROv9", RetailPro, "home/Pictures/Brisklane", pathUnknown);
    install(R"(Retail Pro\CE\RPro9\9.2\Inst1)", "INSTALLPATH", "program");
    expectFound("REPROv9", RetailPro, "program/Images", pathPOS);
    install(R"(Retail Pro\Retail Pro® 8 Series\8.70\Inst1)", "INSTALLPATH", "eight");
    expectFound("REPROv9", RetailPro, "eight/RPRO/Images/INVEN", pathPOS);
}

TEST_F(PictureDirectories, RetailHeroReadsItsConfigurationFile)
{
    const QString standard = folders::programFiles() + "/Retail Hero/RMH Store Manager/Pictures/";
    EXPECT_EQ(discover("RMH", RetailHero).path, standard);

    QDir().mkpath(sandbox.path("share/RetailHero"));
    const QString file = sandbox.path("share/RetailHero/RMHPOS.config");
    files::write(file, "<configuration><path/></configuration>");
    EXPECT_EQ(discover("RMH", RetailHero).path, standard);
    files::write(file, "<configuration><path pictures='" + sandbox.path("hero").toUtf8() + "\\'/></configuration>");
    expectFound("RMH", RetailHero, "hero", pathPOS);
    files::write(file, "<configuration>");
    EXPECT_THROW(discover("RMH", RetailHero), Error);
}

} // namespace
} // namespace velmark::test
