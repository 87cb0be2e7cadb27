#pragma once

#include "features/settings/zone_table.h"
#include "navigation/unsaved_edits.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
template<typename T>
class TavroloSegmentedControl;
} // namespace tavrolo::kit

namespace tavrolo::settings {
class AthleteSettingsController;
enum class AthleteTextField;
enum class SpeedUnit;
} // namespace tavrolo::settings

namespace tavrolo::settings_ui {

/// The desktop athlete settings card: thresholds, the three zone tables, the speed unit and
/// the zone revisions, every control calling the registered AthleteSettingsController. Each
/// time it is put on screen it reloads the stored settings into the form; its unsaved edits
/// are what the settings ask about before the card is left.
class AthleteSettingsView final : public QWidget, public navigation::UnsavedEditsHolder
{
    Q_OBJECT

public:
    /// The controller is the registry's; "Manage" opens the zone revisions over the registry.
    explicit AthleteSettingsView(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);

    [[nodiscard]] settings::AthleteSettingsController &controller() const { return *m_controller; }

    // What is typed and not saved yet: put back by the next showing of the card unless it is
    // saved or discarded first.
    [[nodiscard]] bool hasUnsavedEdits() const override;
    QCoro::Task<bool> saveUnsavedEdits() override;
    void discardUnsavedEdits() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildCard();
    QWidget *buildContent();
    void addZoneList(QVBoxLayout *column, settings::ZoneKind kind);
    void addHeartRateSection(QVBoxLayout *column, QWidget *content);
    void addPowerSection(QVBoxLayout *column, QWidget *content);
    void addSpeedAndPaceSection(QVBoxLayout *column, QWidget *content);
    void addThresholdsSection(QVBoxLayout *column, QWidget *content);
    void addZoneRevisionsSection(QVBoxLayout *column, QWidget *content);
    kit::TavroloDenseTextField *addField(settings::AthleteTextField field,
                                         const QString &objectName,
                                         const QString &label,
                                         const QString &hint,
                                         QWidget *parent);
    void fillFields();
    void rebuildZoneLists();
    void rebuildZoneList(settings::ZoneKind kind);
    QWidget *zoneRow(settings::ZoneKind kind, std::size_t index, QWidget *parent);

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<settings::AthleteSettingsController> m_controller;
    QWidget *m_card = nullptr;
    std::vector<std::pair<settings::AthleteTextField, QPointer<kit::TavroloDenseTextField>>>
        m_fields;
    QVBoxLayout *m_zoneLists[3] = {};
    kit::TavroloSegmentedControl<settings::SpeedUnit> *m_speedUnit = nullptr;
};

} // namespace tavrolo::settings_ui
