/*
 * Checks that the snackbar's dismiss button reads "Close" for errors, translated where texts are
 * active, and "OK" otherwise. The resolver and the active texts are global, so the test puts both
 * back at its end.
 */
#include "notifications/snackbar_dismiss_labels.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"

#include <gtest/gtest.h>

namespace tavrolo::notifications {
namespace {

TEST(SnackbarDismissLabelsTest, ErrorsCloseAndTheRestSayOkInEveryLanguage)
{
    struct Case
    {
        const char *name;
        std::optional<l10n::AppLocalizations> texts;
        kit::SnackbarType type;
        const char16_t *label;
    };

    const auto english = l10n::AppLocalizations::english();
    const auto finnish = l10n::AppLocalizations::finnish();
    const std::vector<Case> cases{
        {"English error", english, kit::SnackbarType::Error, u"Close"},
        {"Finnish error", finnish, kit::SnackbarType::Error, u"Sulje"},
        {"no texts, error", std::nullopt, kit::SnackbarType::Error, u"Close"},
        {"English success", english, kit::SnackbarType::Success, u"OK"},
        {"Finnish info", finnish, kit::SnackbarType::Info, u"OK"},
        {"no texts, info", std::nullopt, kit::SnackbarType::Info, u"OK"},
    };
    const auto before = l10n::L10n::active();
    // Called once, before the loop changes the language, so the resolver has to look up the active
    // texts at each call and fall back to English when there are none.
    configureTavroloSnackbarLocalization();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        l10n::L10n::setActive(c.texts);
        EXPECT_EQ(kit::resolveTavroloSnackbarDismissLabel(nullptr, c.type),
                  QString::fromUtf16(c.label));
    }
    // An empty function takes the installed resolver out again, so it does not carry over into
    // later tests.
    kit::setTavroloSnackbarDismissLabelResolver({});
    l10n::L10n::setActive(before);
}

} // namespace
} // namespace tavrolo::notifications
