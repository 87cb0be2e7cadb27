#pragma once

#include "core/widget_spec/model_read_error.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace tavrolo::metrics_page {

/// The content of a dialog or sheet in which the user picks the dashboard for a widget someone
/// else holds as a map (the agent chat's rendered widgets). It reports only through `onSave`.
class AddWidgetToDashboardContent final : public QWidget
{
    Q_OBJECT

public:
    using SaveCallback = std::function<void(const widget_spec::Json &, const QString &)>;

    AddWidgetToDashboardContent(widget_spec::Json widget,
                                SaveCallback onSave,
                                std::vector<QString> dashboardNames,
                                bool nativePresentation,
                                QWidget *parent = nullptr);

    /// The dashboard "Add" adds to: the first name until another is picked.
    [[nodiscard]] const QString &chosenDashboard() const { return m_chosen; }

    void choose(const QString &name);
    void add();
    void cancel();

private:
    widget_spec::Json m_widget;
    SaveCallback m_onSave;
    QString m_chosen;
    QPointer<kit::TavroloDropdownButton<QString>> m_dropdown;
};

} // namespace tavrolo::metrics_page
