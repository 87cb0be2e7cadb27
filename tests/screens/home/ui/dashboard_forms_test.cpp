/*
 * Drives the two dialog forms behind adding and importing dashboards directly, with no window: a
 * test edits text, switches tabs or picks a pre-made entry, then submits and checks an optional
 * result against an error. A refused submit returns nothing and leaves an error for the dialog to
 * show, and a later edit or choice clears it. One form goes through several steps in a test, so
 * the order of the steps matters: each starts from the text, choice or error left by the one
 * before.
 */
#include "features/home/dashboard_forms.h"

#include "l10n/app_localizations.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using dashboard::DashboardLayoutType;
const auto english = l10n::AppLocalizations::english();

TEST(AddDashboardForm, NamesAreTrimmedAndBlankOrUsedNamesKeepTheDialogOpen)
{
    AddDashboardForm form({QStringLiteral("Run")});
    // Spaces alone count as blank, and " Run " below collides with "Run", so both checks have to
    // work on the trimmed name.
    form.editName(QStringLiteral("   "));
    EXPECT_FALSE(form.submit(english));
    EXPECT_EQ(form.nameError(), QStringLiteral("Dashboard name cannot be empty"));
    form.editName(QStringLiteral(" Run "));
    EXPECT_FALSE(form.submit(english));
    EXPECT_EQ(form.nameError(), QStringLiteral("A dashboard with this name already exists"));
    form.editName(QStringLiteral("  Ride  "));
    EXPECT_FALSE(form.nameError());
    const auto created = form.submit(english);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->name, QStringLiteral("Ride"));
    EXPECT_TRUE(created->widgets.empty());
    EXPECT_EQ(created->layoutType, DashboardLayoutType::Grid);
}

TEST(AddDashboardForm, APremadeDashboardTakesTheLayoutChosenOnTheManualTab)
{
    struct Case
    {
        l10n::AppLocalizations texts;
        DashboardLayoutType layout;
        const char16_t *name;
    };

    const Case cases[] = {
        {english, DashboardLayoutType::Grid, u"Sleep dashboard"},
        {l10n::AppLocalizations::finnish(), DashboardLayoutType::Lane, u"Unen koontinäyttö"},
    };
    for (const auto &[texts, layout, name] : cases) {
        AddDashboardForm form;
        // Grid is what an untouched form yields, so the Lane case is the one that tells a kept
        // layout from the default.
        form.layoutType = layout;
        form.switchTab(AddDashboardForm::Tab::Premade);
        EXPECT_FALSE(form.submit(texts)) << "nothing chosen";
        EXPECT_TRUE(form.showsPremadeError());
        form.switchTab(AddDashboardForm::Tab::Manual);
        // Leaving the tab drops its error, and coming back does not revive it. The name error
        // behaves differently and survives a switch.
        EXPECT_FALSE(form.showsPremadeError());
        form.switchTab(AddDashboardForm::Tab::Premade);
        form.choosePremade(2);
        EXPECT_FALSE(form.showsPremadeError());
        const auto created = form.submit(texts);
        ASSERT_TRUE(created);
        EXPECT_EQ(created->name, QString::fromUtf16(name));
        EXPECT_EQ(created->widgets.size(), 4U);
        EXPECT_EQ(created->layoutType, layout);
    }
}

// The home page ignores a name in use, so a pre-made dashboard whose name is taken would close
// the dialog on nothing: the tab says so and keeps it open.
TEST(AddDashboardForm, APremadeDashboardWhoseNameIsInUseKeepsTheDialogOpen)
{
    AddDashboardForm form({QStringLiteral("Sleep dashboard")});
    form.switchTab(AddDashboardForm::Tab::Premade);
    form.choosePremade(2);
    EXPECT_FALSE(form.submit(english));
    EXPECT_TRUE(form.showsPremadeError());
    EXPECT_EQ(form.premadeError(english),
              QStringLiteral("A dashboard with this name already exists"));
    // Another choice clears the error at once, and its name is free, so the same form now submits.
    form.choosePremade(0);
    EXPECT_FALSE(form.showsPremadeError());
    EXPECT_TRUE(form.submit(english));

    AddDashboardForm unchosen;
    unchosen.switchTab(AddDashboardForm::Tab::Premade);
    EXPECT_FALSE(unchosen.submit(english));
    EXPECT_EQ(unchosen.premadeError(english), QStringLiteral("Please select a dashboard"));
}

TEST(AddDashboardForm, ATabSwitchKeepsTheNameErrorUntilTheNameIsEdited)
{
    AddDashboardForm form;
    // An untouched form has an empty name, which is enough to raise the name error.
    EXPECT_FALSE(form.submit(english));
    form.switchTab(AddDashboardForm::Tab::Premade);
    form.switchTab(AddDashboardForm::Tab::Manual);
    EXPECT_TRUE(form.nameError());
    form.editName(QStringLiteral("x"));
    EXPECT_FALSE(form.nameError());
}

TEST(ImportDashboardForm, ShowsWhyNothingWasImported)
{
    QTemporaryDir folder;
    const QString bigFile = folder.filePath(QStringLiteral("big.json"));
    {
        QFile file(bigFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Growing the file needs no data: one byte over the limit is enough, and the error must
        // quote that size.
        ASSERT_TRUE(file.resize(maxImportFileBytes + 1));
    }
    const QString badUtf8 = folder.filePath(QStringLiteral("latin1.json"));
    {
        QFile file(badUtf8);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 0xE4 is "ä" in Latin-1, but in UTF-8 it opens a three-byte sequence, which the "i" after
        // it breaks.
        file.write("{\"P\xe4iv\xe4\": []}");
    }
    const QString good = folder.filePath(QStringLiteral("good.json"));
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text starts with a UTF-8 byte order mark, which must not reach the JSON parser as
        // content.
        file.write("\xEF\xBB\xBF{\"Run\": []}");
    }

    ImportDashboardForm form;
    EXPECT_FALSE(form.importJson());
    EXPECT_EQ(form.error(), QStringLiteral("Invalid JSON format: Please enter JSON data"));
    form.editText(QStringLiteral("{}"));
    EXPECT_FALSE(form.error());
    // An empty object is valid JSON, so the result is present but holds no dashboards, whereas
    // empty text is an error.
    const auto nothing = form.importJson();
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->empty());

    form.fileNotChosen();
    EXPECT_EQ(form.error(), QStringLiteral("No file received"));
    form.fileRead(readDashboardFile(bigFile));
    ASSERT_TRUE(form.error());
    EXPECT_TRUE(form.error()->startsWith(QStringLiteral("Error reading file: ")));
    EXPECT_TRUE(form.error()->contains(QString::number(maxImportFileBytes + 1)));
    form.fileRead(readDashboardFile(badUtf8));
    EXPECT_TRUE(form.error()->contains(QStringLiteral("UTF-8")));
    form.fileRead(readDashboardFile(good));
    EXPECT_FALSE(form.error());
    const auto read = form.importJson();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->front().first, QStringLiteral("Run"));

    form.switchTab(ImportDashboardForm::Tab::Premade);
    EXPECT_FALSE(form.importPremade(english));
    EXPECT_EQ(form.error(), QStringLiteral("Please select a dashboard"));
    form.choosePremade(0);
    const auto premade = form.importPremade(english);
    ASSERT_TRUE(premade);
    EXPECT_EQ(premade->front().first, QStringLiteral("Running dashboard"));
    EXPECT_EQ(premade->front().second.size(), 8U);
}

} // namespace
} // namespace tavrolo::home
