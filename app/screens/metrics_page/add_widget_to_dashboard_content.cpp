/*
 * Lets the user pick a dashboard by name and hands the held widget and that name to a callback.
 * The choice lives in m_chosen, which starts as the first name and follows the dropdown through
 * choose(). Both add() and cancel() close the surrounding overlay, and only add() calls the
 * callback and gives a result.
 */
#include "screens/metrics_page/add_widget_to_dashboard_content.h"

#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrolo::metrics_page {

// The first name is copied into m_chosen before the body moves the list into the dropdown's
// options; read after that move, the list could be empty.
AddWidgetToDashboardContent::AddWidgetToDashboardContent(widget_spec::Json widget,
                                                         SaveCallback onSave,
                                                         std::vector<QString> dashboardNames,
                                                         bool nativePresentation,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_widget(std::move(widget))
    , m_onSave(std::move(onSave))
    , m_chosen(dashboardNames.empty() ? QString() : dashboardNames.front())
{
    setObjectName(QStringLiteral("add-widget-to-dashboard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    kit::TavroloDropdownOptions<QString> options;
    // No names means no value, so the dropdown is left with its placeholder. This too must precede
    // the move on the next line.
    options.value = dashboardNames.empty() ? std::nullopt : std::optional(m_chosen);
    options.items = std::move(dashboardNames);
    options.itemLabel = [](const QString &name) { return name; };
    options.look.placeholder = QStringLiteral("Select a dashboard");
    options.onChanged = [this](const QString &name) { choose(name); };
    auto *dropdown = new kit::TavroloDropdownButton<QString>(std::move(options));
    dropdown->setObjectName(QStringLiteral("add-widget-dashboard-dropdown"));
    m_dropdown = dropdown;
    column->addWidget(
        new kit::IosSettingsSection({.header = QStringLiteral("Dashboard"),
                                     .children = {new kit::FormRow({.child = dropdown})},
                                     .uppercaseHeader = false}));

    auto *addButton = new kit::TavroloButton(
        QStringLiteral("Add"), {.onPressed = [this] { add(); }, .shrinkWrap = !nativePresentation});
    addButton->setObjectName(QStringLiteral("add-widget-add"));
    // An empty list offers nothing to add to.
    addButton->setEnabled(!m_chosen.isEmpty());
    // The native form gets the Add button alone, directly in the column; the other form puts
    // Cancel and Add at the right end of a row.
    if (nativePresentation) {
        column->addWidget(addButton);
        return;
    }
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancelButton =
        new kit::TavroloTextButton(QStringLiteral("Cancel"), {.onPressed = [this] { cancel(); }});
    cancelButton->setObjectName(QStringLiteral("add-widget-cancel"));
    row->addWidget(cancelButton);
    row->addWidget(addButton);
    column->addLayout(row);
}

// Also sets the dropdown, so a call from code and a pick by the user leave the same state.
void AddWidgetToDashboardContent::choose(const QString &name)
{
    m_chosen = name;
    if (m_dropdown)
        m_dropdown->setValue(name);
}

// An empty choice does nothing and keeps the overlay open, whichever way the call came. Otherwise
// the callback runs first, while this widget and its data still exist, and then the overlay
// finishes with true.
void AddWidgetToDashboardContent::add()
{
    if (m_chosen.isEmpty())
        return;
    // The callback is not awaited: it reports its own outcome.
    if (m_onSave)
        m_onSave(m_widget, m_chosen);
    kit::OverlayHost::finish(this, true);
}

// Finishes without a value, which sets it apart from the true that add() gives.
void AddWidgetToDashboardContent::cancel()
{
    kit::OverlayHost::finish(this);
}

} // namespace tavrolo::metrics_page
