#pragma once

#include "screens/settings/ui/zone_input_row.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tavrolo::settings {
class HeartRateZoneNotifier;
class PaceZoneNotifier;
class PowerZoneNotifier;
class ValueZoneNotifier;
class ZoneNotifier;
} // namespace tavrolo::settings

namespace tavrolo::settings_ui {

/// What sets the three phone zone editors apart.
struct ZoneEditorTexts
{
    QString heading;
    QString valueLabel;   ///< empty: no value field and no "Calculate"
    QString zonesHeading; ///< empty: none
    QString note;         ///< empty: none
    QString addLabel;
    ZoneInputType type = ZoneInputType::integer;
    QString unit;
    int maximum = 1000;
};

/// A phone zone editor: its heading, the value with "Calculate" when it has one, a row per zone
/// and the add button; rebuilt whenever its notifier notifies. Stores nothing.
class ZonesMobileEditor : public QWidget
{
    Q_OBJECT

protected:
    ZonesMobileEditor(settings::ZoneNotifier *notifier,
                      settings::ValueZoneNotifier *valued,
                      ZoneEditorTexts texts,
                      QWidget *parent);

private:
    void rebuild();
    void calculate();

    QPointer<settings::ZoneNotifier> m_notifier;
    settings::ValueZoneNotifier *m_valued;
    ZoneEditorTexts m_texts;
    QVBoxLayout *m_column;
};

class HeartRateZonesMobileEditor final : public ZonesMobileEditor
{
    Q_OBJECT

public:
    explicit HeartRateZonesMobileEditor(settings::HeartRateZoneNotifier *notifier,
                                        QWidget *parent = nullptr);
};

class PaceZonesMobileEditor final : public ZonesMobileEditor
{
    Q_OBJECT

public:
    explicit PaceZonesMobileEditor(settings::PaceZoneNotifier *notifier, QWidget *parent = nullptr);
};

class PowerZonesMobileEditor final : public ZonesMobileEditor
{
    Q_OBJECT

public:
    explicit PowerZonesMobileEditor(settings::PowerZoneNotifier *notifier,
                                    QWidget *parent = nullptr);
};

} // namespace tavrolo::settings_ui
