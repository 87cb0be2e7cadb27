/*
 * Holds the state and decisions behind the add and import dialogs, apart from any UI code. User
 * edits and choices go into a form object, whose setters clear errors as they go; a submit or
 * import call then returns finished dashboards, or records an error and returns nothing. Both
 * forms resolve a pre-made choice through one lookup, which builds the entry list anew and picks
 * the selected index. Neither form stores the result, so that is left to the caller.
 */
#include "features/home/dashboard_forms.h"

#include "features/dashboard/premade_dashboards.h"
#include "l10n/app_localizations.h"

#include <algorithm>

namespace tavrolo::home {

std::vector<PremadeEntry> premadeEntries(const PremadeChoice &choice,
                                         const l10n::AppLocalizations &texts)
{
    std::vector<PremadeEntry> entries;
    for (auto &each :
         dashboard::getPremadeDashboards(texts, choice.trainingSource, choice.recoverySource)) {
        // The widgets are moved rather than copied, as the loop does not look at them again.
        entries.push_back({dashboard::premadeTemplateDisplayName(each.templateId, texts),
                           std::move(each.widgets)});
    }
    return entries;
}

QString widgetCountText(std::size_t count, const l10n::AppLocalizations &texts)
{
    if (count == 0)
        return texts.pick(u"No widgets", u"Ei widgettejä");
    // The singular reads the same in both languages, so nothing has to be picked.
    if (count == 1)
        return QStringLiteral("1 widget");
    return QString::number(count) + texts.pick(u" widgets", u" widgettiä");
}

namespace {
// Looks the index up in a list built from the sources as they are now, not as they were when the
// choice was made. No choice and an index outside the list both give none: with three entries, 0
// to 2 pass while -1 and 3 do not.
std::optional<PremadeEntry> chosenEntry(const PremadeChoice &choice,
                                        const l10n::AppLocalizations &texts)
{
    if (!choice.selected)
        return std::nullopt;
    auto entries = premadeEntries(choice, texts);
    const int index = *choice.selected;
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return std::nullopt;
    return std::move(entries[static_cast<std::size_t>(index)]);
}
} // namespace

AddDashboardForm::AddDashboardForm(std::vector<QString> existingNames)
    : m_existingNames(std::move(existingNames))
{}

void AddDashboardForm::editName(QString text)
{
    m_name = std::move(text);
    m_errorFlag = false;
    m_nameError.reset();
}

void AddDashboardForm::switchTab(Tab next)
{
    tab = next;
    m_errorFlag = false;
}

void AddDashboardForm::choosePremade(int index)
{
    premade.selected = index;
    m_errorFlag = false;
    m_premadeNameInUse = false;
}

// Returns a text even when nothing is wrong, so showsPremadeError() has to decide whether it is
// shown.
QString AddDashboardForm::premadeError(const l10n::AppLocalizations &texts) const
{
    return m_premadeNameInUse ? texts.pick(u"A dashboard with this name already exists",
                                           u"Tämän niminen koontinäyttö on jo olemassa")
                              : texts.pick(u"Please select a dashboard", u"Valitse koontinäyttö");
}

std::optional<AddDashboardForm::Creation>
AddDashboardForm::submit(const l10n::AppLocalizations &texts)
{
    if (tab == Tab::Premade) {
        auto entry = chosenEntry(premade, texts);
        // Set on each attempt, so a clash found for an earlier choice does not linger. It is false
        // when there is no entry, which makes premadeError() ask for a selection instead.
        m_premadeNameInUse =
            entry
            && std::find(m_existingNames.begin(), m_existingNames.end(), entry->displayName)
                   != m_existingNames.end();
        if (!entry || m_premadeNameInUse) {
            m_errorFlag = true;
            return std::nullopt;
        }
        return Creation{entry->displayName, std::move(entry->widgets), layoutType};
    }
    // The trimmed name is both checked and returned, while m_name keeps what was typed. "  Run "
    // therefore clashes with an existing "Run", but not with "run", as the comparison is
    // case-sensitive.
    const QString trimmed = m_name.trimmed();
    if (trimmed.isEmpty()) {
        m_errorFlag = true;
        m_nameError =
            texts.pick(u"Dashboard name cannot be empty", u"Koontinäytön nimi ei voi olla tyhjä");
        return std::nullopt;
    }
    // The home page ignores a name in use: saying so here keeps the dialog open for another.
    if (std::find(m_existingNames.begin(), m_existingNames.end(), trimmed)
        != m_existingNames.end()) {
        m_errorFlag = true;
        m_nameError = texts.pick(u"A dashboard with this name already exists",
                                 u"Tämän niminen koontinäyttö on jo olemassa");
        return std::nullopt;
    }
    m_errorFlag = false;
    m_nameError.reset();
    return Creation{trimmed, {}, layoutType};
}

void ImportDashboardForm::editText(QString text)
{
    m_jsonText = std::move(text);
    m_error.reset();
}

void ImportDashboardForm::switchTab(Tab next)
{
    tab = next;
    m_error.reset();
}

void ImportDashboardForm::choosePremade(int index)
{
    premade.selected = index;
    m_error.reset();
}

void ImportDashboardForm::fileNotChosen()
{
    m_error = QStringLiteral("No file received");
}

// A failed read leaves the earlier text in place and sets just the error; a good one goes through
// editText(), which also clears an old error.
void ImportDashboardForm::fileRead(const common::Result<QString, QString> &content)
{
    if (!content) {
        m_error = QStringLiteral("Error reading file: ") + content.error();
        return;
    }
    editText(*content);
}

std::optional<NamedDashboards> ImportDashboardForm::importJson()
{
    auto read = parseDashboardJson(m_jsonText);
    if (!read) {
        m_error = QStringLiteral("Invalid JSON format: ") + read.error();
        return std::nullopt;
    }
    return std::move(*read);
}

std::optional<NamedDashboards>
ImportDashboardForm::importPremade(const l10n::AppLocalizations &texts)
{
    auto entry = chosenEntry(premade, texts);
    if (!entry) {
        m_error = texts.pick(u"Please select a dashboard", u"Valitse koontinäyttö");
        return std::nullopt;
    }
    // A list of one, so a caller can treat it like the result of importJson().
    return NamedDashboards{{entry->displayName, std::move(entry->widgets)}};
}

} // namespace tavrolo::home
