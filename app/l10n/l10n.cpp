#include "l10n/l10n.h"

#include <atomic>

namespace tavrolo::l10n {

namespace {
// Read from worker threads too (formatters), written by the shell on the GUI thread.
constexpr int noLanguage = -1;
std::atomic<int> activeLanguage{noLanguage};
} // namespace

std::optional<AppLocalizations> L10n::active()
{
    const int language = activeLanguage.load(std::memory_order_relaxed);
    if (language == noLanguage) {
        return std::nullopt;
    }
    return AppLocalizations(static_cast<Language>(language));
}

void L10n::setActive(std::optional<AppLocalizations> localizations)
{
    activeLanguage.store(localizations ? static_cast<int>(localizations->language()) : noLanguage,
                         std::memory_order_relaxed);
}

bool L10n::isFinnish()
{
    return activeLanguage.load(std::memory_order_relaxed) == static_cast<int>(Language::Finnish);
}

} // namespace tavrolo::l10n
