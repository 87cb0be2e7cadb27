/*
 * Lays out the zone revision page: a title bar with the create button, two filters and a scrolling
 * list of tiles. Input goes to the controller, for create and clone by way of a dialog whose store
 * callback calls it. The controller's change signals then lead back to rebuildList() and
 * syncLastOpened(). The list is thrown away and built anew on each change of the timeline or the
 * loading flag, so m_openIds carries over which tiles were open. The controller is shared through
 * the registry and can outlive the page.
 */
#include "screens/training/zone_revisions/ui/zone_revision_manager_page.h"

#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/training/zone_revisions/ui/zone_revision_dialog.h"
#include "screens/training/zone_revisions/ui/zone_revision_manager_controller.h"
#include "screens/training/zone_revisions/ui/zone_revision_texts.h"
#include "screens/training/zone_revisions/ui/zone_revision_tile.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::zone_revisions {
namespace {

QWidget *divider(QWidget *parent)
{
    return kit::makeFilledDivider(kit::ThemeService::current().app.scheme.outlineVariant, parent);
}

// A controller already registered under the tag is reused, so a page opened again finds the sport,
// zone type and timeline it still holds.
std::shared_ptr<ZoneRevisionManagerController>
registeredController(runtime::ServiceRegistry &registry)
{
    const QString tag = QString::fromLatin1(zoneRevisionManagerTag);
    if (!registry.isRegistered<ZoneRevisionManagerController>(tag)) {
        auto controller = std::make_shared<ZoneRevisionManagerController>(registry);
        registry.put<ZoneRevisionManagerController>(controller, tag);
    }
    return registry.find<ZoneRevisionManagerController>(tag);
}

} // namespace

ZoneRevisionManagerPage::ZoneRevisionManagerPage(QWidget *parent)
    : ZoneRevisionManagerPage(runtime::ServiceRegistry::instance(), parent)
{}

ZoneRevisionManagerPage::ZoneRevisionManagerPage(runtime::ServiceRegistry &registry,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_controller(registeredController(registry))
    , m_list(new QVBoxLayout)
{
    setObjectName(QStringLiteral("zoneRevisionManagerPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title bar and filters use m_controller, which the initializer list has already set.
    column->addWidget(buildTitleBar());
    column->addWidget(buildFilters());
    column->addWidget(divider(this));

    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    // m_list was created without a parent and gets its place here. The stretch that keeps a short
    // list at the top belongs to the outer column, so rebuildList() can empty m_list without
    // losing it.
    contentColumn->addLayout(m_list);
    contentColumn->addStretch(1);
    m_list->setSpacing(0);
    area->setWidget(content);
    column->addWidget(area, 1);

    // The callback is stored in the controller, which may live longer than the page, so it holds a
    // QPointer instead of a bare this.
    const QPointer<ZoneRevisionManagerPage> self(this);
    m_controller->onFailure = [self](const QString &message) {
        if (self)
            kit::showTavroloErrorSnackbar(self, message);
    };
    connect(
        &m_controller->revisions, &runtime::RxNotifier::changed, this, [this] { rebuildList(); });
    // The loading flag needs a rebuild of its own, because it decides between the spinner and the
    // empty text when there are no revisions.
    connect(
        &m_controller->isLoading, &runtime::RxNotifier::changed, this, [this] { rebuildList(); });
    // A new last opened id just updates the existing tiles; nothing is rebuilt for it.
    connect(&m_controller->expandedRevisionId, &runtime::RxNotifier::changed, this, [this] {
        syncLastOpened();
    });
    // A reused controller may have finished loading long ago and send no signal, so the first list
    // is built by hand.
    rebuildList();
}

ZoneRevisionManagerPage::~ZoneRevisionManagerPage()
{
    // The registry may keep the controller, which should not hold on to a callback for a page that
    // is gone.
    m_controller->onFailure = nullptr;
}

QWidget *ZoneRevisionManagerPage::buildTitleBar()
{
    const auto &tokens = kit::ThemeService::current();
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 12, 12);
    row->addWidget(kit::makeStyledLabel(
                       QStringLiteral("Zone Revisions"), tokens.app.text.titleLarge, bar, true),
                   1);
    auto *create = new kit::TavroloIconButton(kit::icons::plus,
                                              kit::IconButtonFrame::Borderless,
                                              {.onPressed = [this] { showCreateDialog(); },
                                               .tooltip = QStringLiteral("New revision"),
                                               .iconSize = 20.0},
                                              bar);
    create->setObjectName(QStringLiteral("zone_revision_create_button"));
    row->addWidget(create);
    return bar;
}

// The dropdowns are tied to the controller in both directions: a choice sets its value, and a
// change of that value from elsewhere is shown in the dropdown. They start from the controller's
// values, since a reused controller may hold an earlier choice.
QWidget *ZoneRevisionManagerPage::buildFilters()
{
    auto *filters = new QWidget(this);
    auto *row = new QHBoxLayout(filters);
    row->setContentsMargins(16, 8, 16, 12);
    row->setSpacing(16);
    auto *sport = new kit::TavroloDropdownButton<SportType>(
        {.value = m_controller->selectedSport(),
         .onChanged = [this](const SportType &value) { m_controller->selectedSport.set(value); },
         .items = {SportType::Running, SportType::Cycling, SportType::Swimming, SportType::Other},
         .itemLabel = &sportLabel,
         .look = {.placeholder = QStringLiteral("Sport"), .label = QStringLiteral("Sport")}},
        filters);
    sport->setObjectName(QStringLiteral("zone_revision_sport"));
    auto *zoneType = new kit::TavroloDropdownButton<ZoneType>(
        {.value = m_controller->selectedZoneType(),
         .onChanged = [this](const ZoneType &value) { m_controller->selectedZoneType.set(value); },
         .items = {ZoneType::HeartRate, ZoneType::Power, ZoneType::Pace, ZoneType::Cadence},
         .itemLabel = &zoneTypeLabel,
         .look = {.placeholder = QStringLiteral("Zone type"),
                  .label = QStringLiteral("Zone type")}},
        filters);
    zoneType->setObjectName(QStringLiteral("zone_revision_zone_type"));
    // The dropdown is the context object, so the connection ends when it is destroyed and the
    // captured pointer is not used after that.
    connect(&m_controller->selectedSport, &runtime::RxNotifier::changed, sport, [this, sport] {
        sport->setValue(m_controller->selectedSport());
    });
    connect(&m_controller->selectedZoneType,
            &runtime::RxNotifier::changed,
            zoneType,
            [this, zoneType] { zoneType->setValue(m_controller->selectedZoneType()); });
    row->addWidget(sport, 1);
    row->addWidget(zoneType, 1);
    return filters;
}

void ZoneRevisionManagerPage::rebuildList()
{
    // This must come before the tiles are discarded, because the open state is read from them. Ids
    // without a tile at the moment keep their entry: a revision left open under Cycling is open
    // again after a switch to Running and back.
    for (ZoneRevisionTile *tile : std::as_const(m_tiles)) {
        if (tile->isExpanded())
            m_openIds.insert(tile->objectName());
        else
            m_openIds.remove(tile->objectName());
    }
    // Cleared together with the widgets, so that no pointer to a discarded tile remains when one
    // of the early returns below is taken.
    m_tiles.clear();
    kit::discardLayoutItems(m_list);
    const auto &revisions = m_controller->revisions();
    // The spinner is for a load with nothing to show. During a reload of a filled list, such as
    // after a delete, the old tiles stay until the new list arrives.
    if (m_controller->isLoading() && revisions.empty()) {
        auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium);
        spinner->setObjectName(QStringLiteral("zone_revision_spinner"));
        m_list->addSpacing(48);
        m_list->addWidget(spinner, 0, Qt::AlignHCenter);
        return;
    }
    if (revisions.empty()) {
        auto *empty = kit::makeStyledLabel(
            QStringLiteral("No revisions yet for this timeline.\nCreate one to start tracking how "
                           "your zones change over time."),
            kit::ThemeService::current().app.text.bodyMedium.withColor(
                kit::ThemeService::current().app.scheme.onSurfaceVariant),
            nullptr);
        empty->setObjectName(QStringLiteral("zone_revision_empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(32, 32, 32, 32);
        m_list->addWidget(empty);
        return;
    }
    const ZoneRevisionTileActions actions{
        .onToggle = [this](const QString &id) { m_controller->toggleExpanded(id); },
        .onClone =
            [this](const ZoneRevision &revision) {
                // A clone of "Base" is offered as "Base (copy)", starting now. The dialog gets its
                // own copy of the timeline, so a later reload does not change what the start date
                // is checked against.
                runtime::fireAndForget(
                    showZoneRevisionDialog(this,
                                           {.kind = ZoneRevisionDialogKind::Clone,
                                            .name = revision.name + QStringLiteral(" (copy)"),
                                            .startDate = common::DateTime::now(),
                                            .timeline = m_controller->revisions(),
                                            .store =
                                                [controller = m_controller, id = revision.id](
                                                    QString name, common::DateTime date) {
                                                    // The callback captures the id and the shared
                                                    // controller by value. The list may be rebuilt while
                                                    // the dialog is open, so the revision reference may
                                                    // not last that long, and the pointer keeps the
                                                    // controller alive for the store.
                                                    return controller->cloneRevision(
                                                        id, std::move(name), date);
                                                }}),
                    QStringLiteral("zone revision clone"));
            },
        .onDelete =
            [this](const QString &id) {
                // The result can be dropped here, because deleteRevision() reports a failure
                // through onFailure and reloads the list after a success.
                runtime::fireAndForget(m_controller->deleteRevision(id),
                                       QStringLiteral("zone revision delete"));
            }};
    for (std::size_t i = 0; i < revisions.size(); ++i) {
        // Dividers go between tiles: three revisions get two.
        if (i > 0)
            m_list->addWidget(divider(nullptr));
        // This has to equal the tile's objectName(), the key under which the loop at the top saves
        // the open state; otherwise open tiles would come back closed.
        const QString name = QStringLiteral("zone_revision_tile_") + revisions[i].id;
        auto *tile = new ZoneRevisionTile(revisions[i], m_openIds.contains(name), actions);
        m_tiles.append(tile);
        m_list->addWidget(tile);
    }
    // The new tiles have not been told the last opened id yet, and a rebuild does not change that
    // id, so no signal would bring it.
    syncLastOpened();
}

void ZoneRevisionManagerPage::syncLastOpened()
{
    // Every tile gets the same id, so the one that was last opened before hears of the change as
    // well.
    for (ZoneRevisionTile *tile : std::as_const(m_tiles))
        tile->setLastOpened(m_controller->expandedRevisionId());
}

void ZoneRevisionManagerPage::showCreateDialog()
{
    runtime::fireAndForget(
        showZoneRevisionDialog(
            this,
            {.kind = ZoneRevisionDialogKind::Create,
             .startDate = common::DateTime::now(),
             .timeline = m_controller->revisions(),
             .store =
                 [controller = m_controller](QString name, common::DateTime date) {
                     // No name is given, so the field starts blank with its hint. The sport and
                     // zone type are not passed either: the controller uses those selected when
                     // the store runs.
                     return controller->createFromCurrentSettings(std::move(name), date);
                 }}),
        QStringLiteral("zone revision create"));
}

} // namespace tavrolo::zone_revisions
