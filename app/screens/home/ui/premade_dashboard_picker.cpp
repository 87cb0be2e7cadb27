/*
 * Builds the pre-made dashboard chooser and passes each pick on through the callbacks. The
 * constructor lays out the fixed parts once: heading, two source drop-downs, error line and a
 * scrolled list. The rows in that list are made anew by every sync(), so a pick shows as selected
 * only after the owner has changed its choice and called sync() again.
 */
#include "screens/home/ui/premade_dashboard_picker.h"

#include "features/integrations/integration_names.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "screens/home/ui/choice_row.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/layout_items.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace tavrolo::home {

namespace {

using l10n::L10n;
using SourceDropdown = kit::TavroloDropdownButton<QString>;

SourceDropdown *sourceDropdown(const QString &label,
                               const std::function<QString(const QString &)> &sourceName,
                               std::function<void(const QString &)> onChanged)
{
    return new SourceDropdown(
        {.onChanged = std::move(onChanged),
         .items = integrations::getIntegrationNames(),
         .itemLabel = sourceName,
         .look = {.placeholder = L10n::pick(u"Select integration", u"Valitse integraatio"),
                  .label = label}});
}

} // namespace

PremadeDashboardPicker::PremadeDashboardPicker(PremadePickerLook look,
                                               Callbacks callbacks,
                                               QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
    , m_callbacks(std::move(callbacks))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *heading = new QLabel(
        L10n::pick(u"Select a pre-made dashboard", u"Valitse valmis koontinäyttö"), this);
    column->addWidget(heading);
    auto *sources =
        new QBoxLayout(m_look.stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    sources->setSpacing(12);
    m_training =
        sourceDropdown(m_look.trainingLabel, m_look.sourceName, m_callbacks.trainingChanged);
    m_training->setObjectName(QStringLiteral("premade-training-source"));
    m_recovery =
        sourceDropdown(m_look.recoveryLabel, m_look.sourceName, m_callbacks.recoveryChanged);
    m_recovery->setObjectName(QStringLiteral("premade-recovery-source"));
    sources->addWidget(m_training, 1);
    sources->addWidget(m_recovery, 1);
    column->addLayout(sources);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("premade-error"));
    m_error->setStyleSheet(QStringLiteral("color: #E53935;"));
    column->addWidget(m_error);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(m_look.listHeight);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list has no parent until setWidget() hands it to the scroll area, which then owns it.
    // Its layout is set before that, as QScrollArea needs for the content to show.
    auto *list = new QWidget;
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    scroll->setWidget(list);
    column->addWidget(scroll);
}

void PremadeDashboardPicker::sync(const PremadeChoice &choice, const std::optional<QString> &error)
{
    // The members are plain QWidget pointers, so these casts hold only because both were made by
    // sourceDropdown(). Storing another widget type there would still compile.
    static_cast<SourceDropdown *>(m_training)->setValue(choice.trainingSource);
    static_cast<SourceDropdown *>(m_recovery)->setValue(choice.recoverySource);
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    rebuildRows(choice);
}

// A row's index is its position in premadeEntries() for this choice, and that same index is
// compared with choice.selected and reported by the selected callback. The three must keep the
// same order.
void PremadeDashboardPicker::rebuildRows(const PremadeChoice &choice)
{
    kit::discardLayoutItems(m_rows);
    const auto texts = l10n::AppLocalizations::of().value_or(l10n::AppLocalizations::english());
    const auto entries = premadeEntries(choice, texts);
    for (int index = 0; index < static_cast<int>(entries.size()); ++index) {
        const auto &entry = entries[static_cast<std::size_t>(index)];
        // Queued: the row that reports the choice is rebuilt by it.
        auto onChosen = [this, index] {
            // With the picker as context object, a pick still queued when the picker is destroyed
            // is dropped instead of run.
            QMetaObject::invokeMethod(
                this, [this, index] { m_callbacks.selected(index); }, Qt::QueuedConnection);
        };
        auto *row = new ChoiceRow(entry.displayName,
                                  widgetCountText(entry.widgets.size(), texts),
                                  choice.selected == index,
                                  true,
                                  std::move(onChosen));
        row->setObjectName(QStringLiteral("premade-row"));
        m_rows->addWidget(row);
    }
    // The stretch takes the height left over when there are few rows, so they stay together at the
    // top.
    m_rows->addStretch(1);
}

} // namespace tavrolo::home
