#include "ui_kit/kit/notice/snackbar_rules.h"

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

TEST(SnackbarRulesTest, JoinsTitleAndMessage)
{
    struct Case
    {
        const char *title, *message, *expected;
    };

    const Case cases[] = {
        {"Import", "Import failed", "Import failed"},
        {"Update Error", "m", "Update Error: m"},
        {"Error", "Disk full", "Disk full"},
        {"eRRoR", "Disk full", "Disk full"},
        {"Copied", "Path copied", "Path copied"},
        {"  Sync  ", "  2 sessions  ", "Sync: 2 sessions"},
        {"", "Only the message", "Only the message"},
        {"Only the title", "   ", "Only the title"},
        {"", "  ", ""},
        {"import", "IMPORT done", "IMPORT done"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            formatTavroloSnackbarMessage(QString::fromUtf8(c.title), QString::fromUtf8(c.message)),
            QString::fromUtf8(c.expected))
            << c.title << " / " << c.message;
}

TEST(SnackbarRulesTest, DismissLabelFallsBackPerTypeAndPrefersTheResolver)
{
    setTavroloSnackbarDismissLabelResolver({});
    EXPECT_EQ(resolveTavroloSnackbarDismissLabel(nullptr, SnackbarType::Error), "Close");
    EXPECT_EQ(resolveTavroloSnackbarDismissLabel(nullptr, SnackbarType::Success), "OK");
    EXPECT_EQ(resolveTavroloSnackbarDismissLabel(nullptr, SnackbarType::Info), "OK");

    setTavroloSnackbarDismissLabelResolver(
        [](const QWidget *, SnackbarType type) -> std::optional<QString> {
            if (type == SnackbarType::Error)
                return QStringLiteral("Sulje");
            return std::nullopt;
        });
    EXPECT_EQ(resolveTavroloSnackbarDismissLabel(nullptr, SnackbarType::Error), "Sulje");
    EXPECT_EQ(resolveTavroloSnackbarDismissLabel(nullptr, SnackbarType::Success), "OK");
    setTavroloSnackbarDismissLabelResolver({});
}

TEST(SnackbarRulesTest, AccentFollowsTypeAndTheme)
{
    const auto light = ThemeTokens::forBrightness(Brightness::Light);
    const auto dark = ThemeTokens::forBrightness(Brightness::Dark);
    EXPECT_EQ(snackbarAccent(SnackbarType::Error, light).rgba(), 0xFFC62828U);
    EXPECT_EQ(snackbarAccent(SnackbarType::Error, dark).rgba(), 0xFFF87171U);
    EXPECT_EQ(snackbarAccent(SnackbarType::Success, light).rgba(), 0xFF15803DU);
    EXPECT_EQ(snackbarAccent(SnackbarType::Success, dark).rgba(), 0xFF4ADE80U);
    EXPECT_EQ(snackbarAccent(SnackbarType::Info, light).rgba(), 0xFF000000U);
    EXPECT_EQ(snackbarAccent(SnackbarType::Info, dark).rgba(), 0xFFFFFFFFU);
}

} // namespace
} // namespace tavrolo::kit
