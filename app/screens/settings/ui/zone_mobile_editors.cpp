/*
 * Builds a column of widgets from a zone notifier's table and passes the user's edits back to that
 * notifier. The base class draws everything in rebuild(), and the three subclasses differ only in
 * the notifier and texts they pass to its constructor. Edits flow one way: a field, row or button
 * calls the notifier, its changed signal queues another rebuild(), and the column is drawn again
 * from the notifier's state. No widget is therefore updated in place, and none should be kept
 * across a change. Empty texts switch parts of the column off.
 */
#include "screens/settings/ui/zone_mobile_editors.h"

#include "features/settings/zone_notifiers.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

// When texts.valueLabel is set, valued must not be null, because rebuild() then reads it
// unchecked. The subclasses that have a value pass one object as both notifier and valued, so the
// guarded m_notifier also tells whether the plain pointer m_valued is still alive.
ZonesMobileEditor::ZonesMobileEditor(settings::ZoneNotifier *notifier,
                                     settings::ValueZoneNotifier *valued,
                                     ZoneEditorTexts texts,
                                     QWidget *parent)
    : QWidget(parent)
    , m_notifier(notifier)
    , m_valued(valued)
    , m_texts(std::move(texts))
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(8);
    // The first drawing is done directly, since the connection below only reacts to later changes.
    rebuild();
    // Queued: a row's remove button must not be deleted while it runs its press.
    connect(notifier,
            &settings::ZoneNotifier::changed,
            this,
            &ZonesMobileEditor::rebuild,
            Qt::QueuedConnection);
}

// Empties the column and fills it again from top to bottom, so the order of the calls here is the
// order on screen. Runs once from the constructor and then after each change of the notifier.
void ZonesMobileEditor::rebuild()
{
    kit::discardLayoutItems(m_column);
    // With the notifier gone the column stays empty; everything below reads through it.
    if (!m_notifier)
        return;
    const auto &tokens = kit::ThemeService::current().app;
    const auto heading = [&](const QString &text, const QString &name) {
        QLabel *label = kit::makeStyledLabel(
            text, tokens.text.titleMedium.withColor(tokens.scheme.onSurface), this, true);
        label->setObjectName(name);
        m_column->addWidget(label);
    };
    heading(m_texts.heading, QStringLiteral("zone-editor-heading"));
    if (!m_texts.valueLabel.isEmpty()) {
        auto *row = new QWidget(this);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // The callback holds its own guarded pointer and tests it before using valued, which has
        // no guard of its own. An edit that arrives after the notifier was destroyed is dropped.
        const QPointer<settings::ZoneNotifier> notifier = m_notifier;
        settings::ValueZoneNotifier *valued = m_valued;
        auto *field =
            new kit::TavroloDenseTextField({.field = {.text = m_valued->valueText(),
                                                      .label = m_texts.valueLabel,
                                                      .onChanged =
                                                          [notifier, valued](const QString &text) {
                                                              if (notifier)
                                                                  valued->setValueText(text);
                                                          }}},
                                           row);
        field->setObjectName(QStringLiteral("zone-editor-value"));
        line->addWidget(field, 1);
        // Enabled as the editor was built; typing does not rebuild it.
        std::function<void()> act;
        // Left empty when there is nothing to calculate from. The same function object then
        // decides both what a press does and, by testing false below, that the button is disabled.
        if (m_valued->canCalculateZones())
            act = [this] { calculate(); };
        auto *calculateButton = new kit::TavroloOutlinedIconButton(
            kit::icons::sparkles, {.onPressed = act, .label = QStringLiteral("Calculate")}, row);
        calculateButton->setObjectName(QStringLiteral("zone-editor-calculate"));
        calculateButton->setEnabled(static_cast<bool>(act));
        line->addWidget(calculateButton);
        m_column->addWidget(row);
    }
    if (!m_texts.zonesHeading.isEmpty())
        heading(m_texts.zonesHeading, QStringLiteral("zone-editor-zones-heading"));
    if (!m_texts.note.isEmpty()) {
        QLabel *note = kit::makeStyledLabel(
            m_texts.note, tokens.text.bodySmall.withColor(tokens.scheme.onSurfaceVariant), this);
        note->setObjectName(QStringLiteral("zone-editor-note"));
        m_column->addWidget(note);
    }
    // Each row keeps its index by value, which holds only for the table it was built from. The
    // rebuild after a change numbers the rows anew: when a table of three zones shrinks to two,
    // the new rows carry 0 and 1.
    for (std::size_t i = 0; i < m_notifier->table().size(); ++i) {
        const QPointer<settings::ZoneNotifier> notifier = m_notifier;
        m_column->addWidget(new ZoneInputRow({.notifier = m_notifier,
                                              .index = i,
                                              .type = m_texts.type,
                                              .unit = m_texts.unit,
                                              .maximum = m_texts.maximum,
                                              .onRemove =
                                                  [notifier, i] {
                                                      if (notifier)
                                                          notifier->removeZone(i);
                                                  }},
                                             this));
    }
    const QPointer<settings::ZoneNotifier> notifier = m_notifier;
    auto *add = new kit::TavroloOutlinedIconButton(kit::icons::plus,
                                                   {.onPressed =
                                                        [notifier] {
                                                            if (notifier)
                                                                notifier->addNewZone();
                                                        },
                                                    .label = m_texts.addLabel},
                                                   this);
    add->setObjectName(QStringLiteral("zone-editor-add"));
    // Expanding across lets the button fill the width of the column, while its height stays at the
    // size hint.
    add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_column->addWidget(add);
    // Takes up the spare height below the button, so the rows stay together at the top instead of
    // spreading out.
    m_column->addStretch();
}

// Finds the concrete notifier by casting, as calculateAutomaticZones() is called on the heart rate
// and power types. With another type, or a notifier already destroyed, both casts give null and
// nothing happens.
void ZonesMobileEditor::calculate()
{
    try {
        if (auto *heart = qobject_cast<settings::HeartRateZoneNotifier *>(m_notifier.data()))
            heart->calculateAutomaticZones();
        else if (auto *power = qobject_cast<settings::PowerZoneNotifier *>(m_notifier.data()))
            power->calculateAutomaticZones();
    } catch (const std::exception &error) {
        // A calculation that throws is reported here and goes no further, so the exception does
        // not leave the button's press handler and pass into Qt's event loop.
        kit::showTavroloErrorSnackbar(
            this,
            kit::formatTavroloSnackbarMessage(QStringLiteral("Zones"),
                                              QString::fromStdString(error.what())));
    }
}

// The notifier is passed twice, as the source of the zones and as the holder of the value shown in
// the field.
HeartRateZonesMobileEditor::HeartRateZonesMobileEditor(settings::HeartRateZoneNotifier *notifier,
                                                       QWidget *parent)
    : ZonesMobileEditor(notifier,
                        notifier,
                        {.heading = QStringLiteral("Heart Rate Settings"),
                         .valueLabel = QStringLiteral("Max Heart Rate"),
                         .zonesHeading = QStringLiteral("Heart Rate Zones"),
                         .note = {},
                         .addLabel = QStringLiteral("Add zone"),
                         .type = ZoneInputType::integer,
                         .unit = QStringLiteral("bpm"),
                         .maximum = 1000},
                        parent)
{
    setObjectName(QStringLiteral("heart-rate-zones-mobile-editor"));
}

// Pace has no single value to calculate from, so valued is null. That is allowed only because
// valueLabel is empty, which makes rebuild() skip the whole value row; giving this editor a label
// would need a real valued notifier too. The maximum of 60 counts whole minutes, as the picker
// sets only the part before the colon.
PaceZonesMobileEditor::PaceZonesMobileEditor(settings::PaceZoneNotifier *notifier, QWidget *parent)
    : ZonesMobileEditor(notifier,
                        nullptr,
                        {.heading = QStringLiteral("Pace Zones"),
                         .valueLabel = {},
                         .zonesHeading = {},
                         .note = QStringLiteral("Configure your running pace zones. Pace is "
                                                "measured in minutes:seconds per kilometer."),
                         .addLabel = QStringLiteral("Add pace zone"),
                         .type = ZoneInputType::pace,
                         .unit = {},
                         .maximum = 60},
                        parent)
{
    setObjectName(QStringLiteral("pace-zones-mobile-editor"));
}

// Bounds are percentages of the value in the field, not watts, hence the decimal type and a
// maximum of 500: with a value of 200, a bound of 75 stands for 150 watts.
PowerZonesMobileEditor::PowerZonesMobileEditor(settings::PowerZoneNotifier *notifier,
                                               QWidget *parent)
    : ZonesMobileEditor(notifier,
                        notifier,
                        {.heading = QStringLiteral("Power Settings"),
                         .valueLabel = QStringLiteral("FTP (Functional Threshold Power)"),
                         .zonesHeading = QStringLiteral("Power Zones"),
                         .note = QStringLiteral("Power zones are defined as percentages of your "
                                                "FTP. For example, Zone 2 is typically 56-75% of "
                                                "FTP."),
                         .addLabel = QStringLiteral("Add power zone"),
                         .type = ZoneInputType::decimal,
                         .unit = QStringLiteral("%"),
                         .maximum = 500},
                        parent)
{
    setObjectName(QStringLiteral("power-zones-mobile-editor"));
}

} // namespace tavrolo::settings_ui
