#pragma once

#include "features/dashboard/dashboard.h"
#include "features/home/dashboard_json.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::l10n {
class AppLocalizations;
}

namespace tavrolo::home {

/// The pre-made dashboards as the pickers list them, for the chosen sources.
struct PremadeChoice
{
    QString trainingSource = QStringLiteral("polar");
    QString recoverySource = QStringLiteral("oura");
    std::optional<int> selected{};
};

struct PremadeEntry
{
    QString displayName;
    std::vector<widget_spec::TavroloWidgetSpecV2> widgets;
};

/// Running, cycling and sleep, with fresh widget ids at every call.
[[nodiscard]] std::vector<PremadeEntry> premadeEntries(const PremadeChoice &choice,
                                                       const l10n::AppLocalizations &texts);
/// "No widgets", "1 widget", "<n> widgets" in the display language.
[[nodiscard]] QString widgetCountText(std::size_t count, const l10n::AppLocalizations &texts);

/// The state of the add-dashboard dialog: a name (Manual) or a pre-made dashboard.
class AddDashboardForm final
{
public:
    enum class Tab { Manual, Premade };

    struct Creation
    {
        QString name;
        std::vector<widget_spec::TavroloWidgetSpecV2> widgets;
        dashboard::DashboardLayoutType layoutType = dashboard::DashboardLayoutType::Grid;
    };

    explicit AddDashboardForm(std::vector<QString> existingNames = {});

    Tab tab = Tab::Manual;
    dashboard::DashboardLayoutType layoutType = dashboard::DashboardLayoutType::Grid;
    PremadeChoice premade;

    [[nodiscard]] const QString &name() const { return m_name; }

    /// The text under the name field.
    [[nodiscard]] const std::optional<QString> &nameError() const { return m_nameError; }

    /// Whether an error shows on the Pre-made tab.
    [[nodiscard]] bool showsPremadeError() const { return m_errorFlag && tab == Tab::Premade; }

    /// The Pre-made tab's error: "Please select a dashboard", or that the chosen dashboard's
    /// name is in use (the home page would ignore it and the dialog would close on nothing).
    [[nodiscard]] QString premadeError(const l10n::AppLocalizations &texts) const;

    /// Clears both errors.
    void editName(QString text);
    /// Clears the error flag; the name's error text stays until the name is edited.
    void switchTab(Tab next);
    void choosePremade(int index);

    /// The dashboard to create; none (with the error shown) when the name is blank or in use,
    /// or no pre-made dashboard is chosen.
    [[nodiscard]] std::optional<Creation> submit(const l10n::AppLocalizations &texts);

private:
    std::vector<QString> m_existingNames;
    QString m_name;
    std::optional<QString> m_nameError;
    bool m_errorFlag = false;
    bool m_premadeNameInUse = false;
};

/// The state of the import dialog: pasted or read JSON, or a pre-made dashboard.
class ImportDashboardForm final
{
public:
    enum class Tab { Json, Premade };

    Tab tab = Tab::Json;
    bool preview = false;
    PremadeChoice premade;

    [[nodiscard]] const QString &jsonText() const { return m_jsonText; }

    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }

    /// A change of the text or its selection, or of the tab, clears the error.
    void editText(QString text);

    void clearError() { m_error.reset(); }

    void switchTab(Tab next);
    void choosePremade(int index);

    /// The file dialog was cancelled.
    void fileNotChosen();
    /// The text of the chosen file, or why it could not be read.
    void fileRead(const common::Result<QString, QString> &content);

    /// The dashboards of the text; none with the error set.
    [[nodiscard]] std::optional<NamedDashboards> importJson();
    /// The chosen pre-made dashboard under its display name; none with the error set.
    [[nodiscard]] std::optional<NamedDashboards> importPremade(const l10n::AppLocalizations &texts);

private:
    QString m_jsonText;
    std::optional<QString> m_error;
};

} // namespace tavrolo::home
