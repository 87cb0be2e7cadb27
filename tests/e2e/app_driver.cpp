#include "tests/e2e/app_driver.h"

#include "common/system_time_zone.h"
#include "config/app_directory.h"
#include "config/tavrolo_config.h"
#include "navigation/destinations.h"
#include "navigation/sidebar_item_widget.h"
#include "runtime/service_registry.h"
#include "screens/routes/ui/route_list_tile.h"
#include "shell/app_entry.h"
#include "shell/guarded_application.h"
#include "shell/main_window.h"
#include "shell/mobile_tab_bar.h"
#include "shell/tavrolo_app.h"
#include "shell/theme_controller.h"
#include "support/detail_windows.h"
#include "support/file_dialogs.h"
#include "support/loopback_sign_in.h"
#include "support/screenshots.h"
#include "support/wait_for.h"
#include "support/widget_clicks.h"
#include "tests/e2e/e2e_environment.h"
#include "ui_kit/kit/choice/segmented_control_base.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

namespace tavrolo::e2e {

namespace {
QList<QWidget *> shownTopLevels()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            windows << widget;
    }
    return windows;
}

QString widgetText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return {};
}
} // namespace

namespace {
int &startCount()
{
    static int count = 0;
    return count;
}

std::unique_ptr<RunningApp> &runningApp()
{
    static std::unique_ptr<RunningApp> app;
    return app;
}

// The window as the program's first start showed it. The window keeps its geometry across
// restarts, so a journey that narrowed or restored it would hand that shape to the next one.
struct WindowStance
{
    QSize size;
    bool maximized = false;
};

std::optional<WindowStance> &firstStance()
{
    static std::optional<WindowStance> stance;
    return stance;
}

// Before each journey: the window as it first stood, whatever the journey before left.
class FirstWindowStance final : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        if (!runningApp() || !firstStance())
            return;
        QWidget *window = runningApp()->window();
        const WindowStance &stance = *firstStance();
        if (window->isMaximized() == stance.maximized
            && (stance.maximized || window->size() == stance.size))
            return;
        if (stance.maximized) {
            window->showMaximized();
        } else {
            window->showNormal();
            window->resize(stance.size);
        }
        waitUntil([&] {
            return window->isMaximized() == stance.maximized
                   && (stance.maximized || window->size() == stance.size);
        });
        waitForStillScreen();
    }
};
} // namespace

RunningApp &RunningApp::instance()
{
    if (!runningApp())
        runningApp().reset(new RunningApp);
    return *runningApp();
}

void RunningApp::shutDown()
{
    if (!runningApp())
        return;
    shell::shutDownApplication(std::move(runningApp()->m_window));
    runningApp().reset();
}

int RunningApp::starts()
{
    return startCount();
}

RunningApp &RunningApp::restart()
{
    shutDown();
    return instance();
}

RunningApp &RunningApp::firstStart(HomeOnboarding onboarding)
{
    shutDown();
    useFreshHomeFolder(onboarding);
    // The start reads the application folder from the stored settings over the folder it knew:
    // a new home starts from the default one.
    config::setTavroloAppDirectoryOverride({});
    return instance();
}

RunningApp::RunningApp()
    // As main passes them: without the program path.
    : m_window(shell::startApplication(QApplication::arguments().mid(1)))
{
    ++startCount();
    // Watching from the start: the first wait for a still screen knows what was painted before.
    waitForStillScreen(0ms);
    m_window->show();
    const bool started = waitUntil(
        [this] {
            const auto *app = m_window->findChild<shell::TavroloApp *>();
            return app && app->hasStarted();
        },
        60s);
    if (!started)
        qWarning("e2e: the application did not show its first screen within a minute");
    waitForStillScreen();
    if (!firstStance())
        firstStance() = WindowStance{m_window->size(), m_window->isMaximized()};
}

QWidget *RunningApp::window() const
{
    return m_window.get();
}

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    return testing::waitFor(condition, timeout);
}

void idle(std::chrono::milliseconds duration)
{
    QTest::qWait(static_cast<int>(duration.count()));
}

void letQueuedEventsRun()
{
    // As a wait's turn of the loop runs them: deferred deletes too, which a plain turn at the
    // top level leaves for later.
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {
// Notes the last moment a widget was painted, asked to be, or asked to lay itself out again. It
// watches for as long as the application lives, so that a screen that has stood still for a
// while is seen as still at once.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QObject *application)
        : QObject(application)
    {
        m_sinceLast.start();
        application->installEventFilter(this);
    }

    [[nodiscard]] std::chrono::milliseconds sinceLastPaint() const
    {
        return std::chrono::milliseconds(m_sinceLast.elapsed());
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Paint || type == QEvent::UpdateRequest
             || type == QEvent::LayoutRequest)
            && watched->isWidgetType())
            m_sinceLast.restart();
        return false;
    }

private:
    QElapsedTimer m_sinceLast;
};

const PaintWatch &paintWatch()
{
    static QPointer<PaintWatch> watch;
    if (!watch)
        watch = new PaintWatch(QCoreApplication::instance());
    return *watch;
}
} // namespace

bool waitForStillScreen(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout)
{
    const PaintWatch &watch = paintWatch();
    // What the last step posted goes first: a widget a layout shows later, a queued relayout or
    // repaint. A screen that stood still before the step would otherwise be taken as still with
    // none of it done (a theme change rebuilds the chat's messages, and their new bodies show
    // only once the loop turns).
    letQueuedEventsRun();
    const QDeadlineTimer deadline(timeout);
    while (watch.sinceLastPaint() < quiet) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

QList<QWidget *> visibleWidgets(const QString &objectName)
{
    QList<QWidget *> found;
    for (QWidget *window : shownTopLevels()) {
        if (window->objectName() == objectName)
            found << window;
        for (QWidget *child : window->findChildren<QWidget *>(objectName)) {
            if (child->isVisible())
                found << child;
        }
    }
    return found;
}

QWidget *visibleWidget(const QString &objectName)
{
    const QList<QWidget *> found = visibleWidgets(objectName);
    return found.isEmpty() ? nullptr : found.constFirst();
}

QWidget *waitForWidget(const QString &objectName, std::chrono::milliseconds timeout)
{
    QWidget *found = nullptr;
    waitUntil([&] { return (found = visibleWidget(objectName)) != nullptr; }, timeout);
    return found;
}

QWidget *visibleButton(const QString &text, QWidget *root)
{
    if (!root)
        root = RunningApp::instance().window();
    for (auto *button : root->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->text() == text)
            return button;
    }
    return nullptr;
}

QStringList visibleTexts(QWidget *root)
{
    QStringList texts;
    for (QWidget *child : root->findChildren<QWidget *>()) {
        const QString text = widgetText(child);
        if (child->isVisible() && !text.isEmpty())
            texts << text;
    }
    return texts;
}

bool showsText(QWidget *root, const QString &text)
{
    return visibleTexts(root).contains(text);
}

void click(QWidget *widget)
{
    if (!widget)
        return;
    // A user clicks what the screen shows: a widget just shown is laid out first, or its middle
    // may miss the part that takes the click.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    letQueuedEventsRun();
}

bool clickBesideDialog(QWidget *inDialog)
{
    QWidget *barrier = inDialog;
    while (barrier && barrier->objectName() != u"overlay-barrier")
        barrier = barrier->parentWidget();
    if (!barrier)
        return false;
    // A corner of the window: beside any dialog, which stands in the middle.
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(4, 4));
    letQueuedEventsRun();
    return true;
}

bool clickWhenShown(const QString &objectName, std::chrono::milliseconds timeout)
{
    // A button may take clicks only once what it needs is in (a typed name, a loaded form).
    QWidget *widget = nullptr;
    const bool ready = waitUntil(
        [&] { return (widget = visibleWidget(objectName)) != nullptr && widget->isEnabled(); },
        timeout);
    click(widget);
    return ready;
}

void dragOnto(QWidget *grabbed, QWidget *target)
{
    if (!grabbed || !target)
        return;
    testing::dragWithHeldMouse(grabbed, target);
    letQueuedEventsRun();
}

void clickAtOnce(QWidget *widget)
{
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void doubleClick(QWidget *widget, QPoint at)
{
    if (!widget)
        return;
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    letQueuedEventsRun();
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = RunningApp::instance().window();
    QTest::keyClick(target, key, modifiers);
    letQueuedEventsRun();
}

namespace {
// Menu rows name themselves for accessibility, dropdown options carry their text as tooltip,
// sheet rows show it in a label.
QString entryLabel(QWidget *entry)
{
    if (!entry->accessibleName().isEmpty())
        return entry->accessibleName();
    if (!entry->toolTip().isEmpty())
        return entry->toolTip();
    const QStringList texts = visibleTexts(entry);
    return texts.isEmpty() ? QString() : texts.constFirst();
}

QList<QWidget *> visibleEntries()
{
    QList<QWidget *> entries;
    for (const char *name : {"menu-item", "menu-action", "menu-tile"})
        entries << visibleWidgets(QString::fromLatin1(name));
    for (QWidget *list : visibleWidgets(QStringLiteral("dropdown-list"))) {
        for (QWidget *option : list->findChildren<QWidget *>()) {
            if (option->isVisible() && option->objectName().startsWith(u"dropdown-option-"))
                entries << option;
        }
    }
    return entries;
}
} // namespace

QWidget *visibleMenuEntry(const QString &label)
{
    for (QWidget *entry : visibleEntries()) {
        if (entryLabel(entry) == label)
            return entry;
    }
    return nullptr;
}

bool pickMenuEntry(const QString &label, std::chrono::milliseconds timeout)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        QWidget *entry = nullptr;
        if (!waitUntil([&] { return (entry = visibleMenuEntry(label)) != nullptr; },
                       attempt == 0 ? timeout : 1s))
            return attempt > 0;
        click(entry);
        if (waitUntil([&label] { return visibleMenuEntry(label) == nullptr; }, 1s))
            return true;
    }
    return false;
}

bool openRowMenuOffering(const std::function<QAbstractItemView *()> &findView,
                         const QString &entry,
                         int column,
                         std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] {
        return std::max(std::chrono::milliseconds(timeout.count() - clock.elapsed()), 0ms);
    };
    while (left() > 0ms) {
        QAbstractItemView *view = nullptr;
        if (!waitUntil(
                [&] {
                    view = findView();
                    return view && view->isVisible() && view->model()
                           && view->model()->rowCount() > 0;
                },
                left()))
            return false;
        const QModelIndex cell = view->model()->index(0, column);
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(cell).center());
        if (waitUntil([&entry] { return visibleMenuEntry(entry) != nullptr; },
                      std::min<std::chrono::milliseconds>(3s, left())))
            return true;
        dismissOverlays();
    }
    return false;
}

QStringList visibleMenuEntries()
{
    QStringList labels;
    for (QWidget *entry : visibleEntries())
        labels << entryLabel(entry);
    return labels;
}

bool chooseFromDropdown(QWidget *dropdown, const QString &label)
{
    click(dropdown);
    QWidget *entry = nullptr;
    if (!waitUntil([&] { return (entry = visibleMenuEntry(label)) != nullptr; }, 3s))
        return false;
    // A long list holds the entry below its fold: scrolled to first, as a user would.
    for (QWidget *at = entry->parentWidget(); at; at = at->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(at)) {
            scroll->ensureWidgetVisible(entry);
            letQueuedEventsRun();
            break;
        }
    }
    // The pick closes the list and deletes its entries.
    const QPointer<QWidget> picked(entry);
    click(entry);
    waitUntil([&picked] { return !picked || !picked->isVisible(); }, 3s);
    return true;
}

bool clickSegment(QWidget *control, const QString &label)
{
    auto *segments = qobject_cast<kit::SegmentedControlBase *>(control);
    if (!segments)
        return false;
    const int index = static_cast<int>(segments->labels().indexOf(label));
    if (index < 0)
        return false;
    // Laid out first: the segments' widths are read from the control's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPointer<kit::SegmentedControlBase> shown(segments);
    const double width = static_cast<double>(control->width()) / segments->labels().size();
    QTest::mouseClick(control,
                      Qt::LeftButton,
                      {},
                      QPoint(static_cast<int>(width * (index + 0.5)), control->height() / 2));
    // The owner swaps what the segments show once the selection moves.
    waitUntil([&] { return !shown || shown->selectedIndex() == index; }, 3s);
    letQueuedEventsRun();
    return true;
}

void typeInto(QWidget *field, const QString &text)
{
    if (!field)
        return;
    // A kit text field holds its line edit inside its frame.
    if (!qobject_cast<QLineEdit *>(field)) {
        if (auto *editor = field->findChild<QLineEdit *>())
            field = editor;
    }
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    letQueuedEventsRun();
}

std::string describeVisible(QWidget *root)
{
    if (!root)
        root = RunningApp::instance().window();
    QString lines;
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (!child->isVisible())
            continue;
        lines += QString::fromLatin1(child->metaObject()->className()) + u' ' + child->objectName()
                 + u' ' + widgetText(child).left(60) + u'\n';
    }
    return lines.toStdString();
}

QWidget *sidebarEntry(const QString &label)
{
    // The entry's key or its label in the language shown.
    const QString shown = navigation::shownDestinationLabel(label);
    for (auto *item :
         RunningApp::instance().window()->findChildren<navigation::SidebarItemWidget *>()) {
        if (item->isVisible() && (item->label() == label || item->label() == shown))
            return item;
    }
    return nullptr;
}

QStringList sidebarEntries()
{
    QStringList labels;
    for (auto *item :
         RunningApp::instance().window()->findChildren<navigation::SidebarItemWidget *>()) {
        if (item->isVisible())
            labels << item->label();
    }
    return labels;
}

bool openSidebarPage(const QString &entry, const QString &section)
{
    // An earlier step may have left the sidebar in its narrow form, where sections do not open.
    expandFoldedSidebar();
    // A window that has just started may not show its sidebar yet.
    waitUntil([&] { return sidebarEntry(entry) || (!section.isEmpty() && sidebarEntry(section)); },
              3s);
    QWidget *found = section.isEmpty() ? nullptr : sectionEntry(section, entry);
    if (!found && !waitUntil([&] { return (found = sidebarEntry(entry)) != nullptr; }, 3s))
        return false;
    click(found);
    return true;
}

// Unfolds a sidebar that a narrow window folded (a widened window keeps it folded), as a user
// would with its own button.
void expandFoldedSidebar()
{
    QWidget *home = sidebarEntry(QStringLiteral("Home"));
    if (!home || home->width() >= 100)
        return;
    if (QWidget *toggle = visibleWidget(QStringLiteral("desktop_nav_expand_button"))) {
        click(toggle);
        waitUntil([] {
            QWidget *entry = sidebarEntry(QStringLiteral("Home"));
            return entry && entry->width() >= 100;
        });
    }
}

// An entry of the Explore group. The journeys before may leave the sidebar in its narrow form
// (expanded first: the group opens only in the wide one) and the group open or closed (a click
// toggles it: one that closed it is followed by one that opens it again).
QWidget *exploreGroupEntry(const QString &label)
{
    expandFoldedSidebar();
    return sectionEntry(QStringLiteral("Explore"), label);
}

QWidget *sectionEntry(const QString &section, const QString &label)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (QWidget *entry = sidebarEntry(label))
            return entry;
        QWidget *group = sidebarEntry(section);
        if (!group)
            return nullptr;
        click(group);
        QWidget *entry = nullptr;
        if (waitUntil([&] { return (entry = sidebarEntry(label)); }, 1500ms))
            return entry;
    }
    return nullptr;
}

QWidget *openPalette()
{
    if (QWidget *open = visibleWidget(QStringLiteral("command-palette")))
        return open;
    pressKey(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    return waitForWidget(QStringLiteral("command-palette"), 5s);
}

namespace {
QListView *paletteList()
{
    return qobject_cast<QListView *>(visibleWidget(QStringLiteral("command-palette-list")));
}

QStringList rowTitles(QListView *list)
{
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        rows << list->model()->index(row, 0).data().toString();
    return rows;
}

// The rows of a query come in one go once its search answers, a while after the last key (an
// empty query shows every command at once): read once the list was filled again, or after five
// seconds when the answer left the rows as they were.
void typeAndWaitForRows(QLineEdit *search, QListView *list, const QString &query)
{
    bool filled = false;
    const QMetaObject::Connection refill = QObject::connect(
        list->model(), &QAbstractItemModel::modelReset, [&filled] { filled = true; });
    QTest::keyClicks(search, query);
    if (!query.isEmpty())
        waitUntil([&filled] { return filled; }, 5s);
    QObject::disconnect(refill);
    letQueuedEventsRun();
}

void typeQuery(const QString &query)
{
    auto *search =
        qobject_cast<QLineEdit *>(visibleWidget(QStringLiteral("command-palette-search")));
    if (!search)
        return;
    search->setFocus();
    search->clear();
    if (QListView *list = paletteList())
        typeAndWaitForRows(search, list, query);
    else
        QTest::keyClicks(search, query);
}
} // namespace

QStringList paletteRows(const QString &query)
{
    QStringList rows;
    if (!openPalette())
        return rows;
    typeQuery(query);
    if (QListView *list = paletteList())
        rows = rowTitles(list);
    dismissOverlays();
    return rows;
}

QStringList paletteRowTexts(const QString &query)
{
    QStringList texts;
    if (!openPalette())
        return texts;
    typeQuery(query);
    if (QListView *list = paletteList()) {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            texts << index.data().toString();
            if (const QString second = index.data(Qt::AccessibleDescriptionRole).toString();
                !second.isEmpty())
                texts << second;
        }
    }
    dismissOverlays();
    return texts;
}

bool runPaletteRow(int index)
{
    if (!openPalette())
        return false;
    typeQuery({});
    QListView *list = paletteList();
    if (!list || index >= list->model()->rowCount())
        return false;
    const QModelIndex row = list->model()->index(index, 0);
    list->scrollTo(row);
    letQueuedEventsRun();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    letQueuedEventsRun();
    return true;
}

bool importFileFromThePalette(const QString &path)
{
    return runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                             QStringLiteral("Import training"))
           && testing::waitForFileDialog() && testing::typeIntoFileDialog(path);
}

bool runPaletteCommand(const QString &command, const QString &query)
{
    // On a busy machine late search hits can still move the rows: the row under the pointer is
    // checked just before the click, and a click that left the palette as it was is tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!openPalette())
            return false;
        typeQuery(query.isEmpty() ? command : query);
        QListView *list = paletteList();
        if (!list)
            return false;
        // A search hit may land after the rows first settle: give it a moment to come.
        waitUntil([&] { return rowTitles(list).contains(command); }, 3s);
        const QStringList rows = rowTitles(list);
        const qsizetype found = rows.indexOf(command);
        if (found < 0) {
            dismissOverlays();
            return false;
        }
        const QModelIndex index = list->model()->index(static_cast<int>(found), 0);
        list->scrollTo(index);
        letQueuedEventsRun();
        const QPoint centre = list->visualRect(index).center();
        if (list->indexAt(centre).data().toString() != command)
            continue;
        // The palette may close and delete its list with the click.
        const QPointer<QListView> shown(list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        // A command that ran closes the palette (or fills it anew, as a search command does).
        if (waitUntil([&] { return !shown || !shown->isVisible() || rowTitles(shown) != rows; },
                      1s))
            return true;
        dismissOverlays();
    }
    return false;
}

bool openMyRoutes()
{
    return openSidebarPage(QStringLiteral("My Routes"), QStringLiteral("Explore"))
           && waitForWidget(QStringLiteral("myRoutesListPage")) != nullptr;
}

void closeDetailWindows()
{
    // With none open there is nothing to let settle.
    if (testing::closeAllDetailWindows() == 0) {
        idle(0ms);
        return;
    }
    letQueuedEventsRun();
}

void dismissOverlays()
{
    auto *host = kit::OverlayHost::of(RunningApp::instance().window());
    // With none open there is nothing to let settle.
    if (!host || host->surfaceCount() == 0) {
        idle(0ms);
        return;
    }
    const QPointer<kit::OverlayHost> shown(host);
    host->dismissAll();
    waitUntil([&shown] { return !shown || shown->surfaceCount() == 0; }, 3s);
    letQueuedEventsRun();
}

void closeFileDialogs()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(window); dialog && dialog->isVisible()) {
            dialog->reject();
            letQueuedEventsRun();
        }
    }
}

bool setDarkTheme(bool dark)
{
    const auto theme = runtime::ServiceRegistry::instance().find<shell::ThemeController>();
    if (theme->isDarkMode()() != dark)
        clickWhenShown(QStringLiteral("themeToggle"));
    return waitUntil([&] { return theme->isDarkMode()() == dark; }, 3s);
}

void scrollToTop(QWidget *widget)
{
    if (!widget)
        return;
    for (QWidget *at = widget->parentWidget(); at; at = at->parentWidget()) {
        auto *scroll = qobject_cast<QScrollArea *>(at);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(widget))
            continue;
        const int y = widget->mapTo(scroll->widget(), QPoint(0, 0)).y();
        scroll->verticalScrollBar()->setValue(std::max(0, y - 16));
        letQueuedEventsRun();
        return;
    }
}

void scrollTo(QWidget *widget)
{
    for (QWidget *parent = widget ? widget->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            area->ensureWidgetVisible(widget, 0, 40);
            letQueuedEventsRun();
            return;
        }
    }
}

void scrollIntoView(QWidget *widget)
{
    scrollTo(widget);
    waitForStillScreen();
}

QWidget *visibleChild(QWidget *root, const QString &objectName)
{
    for (QWidget *child : root->findChildren<QWidget *>(objectName)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

QWidget *childWithToolTip(QWidget *root, const QString &toolTip)
{
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (child->toolTip() == toolTip)
            return child;
    }
    return nullptr;
}

QWidget *findSegmentedControl(QWidget *root)
{
    const auto controls = root->findChildren<kit::SegmentedControlBase *>();
    return controls.isEmpty() ? nullptr : controls.constFirst();
}

QWidget *widgetEditorTypeDropdown()
{
    // The editor's dialog shows before its body holds the selector.
    QWidget *found = nullptr;
    waitUntil(
        [&found] {
            for (QWidget *widget : RunningApp::instance().window()->findChildren<QWidget *>()) {
                if (widget->isVisible()
                    && widget->objectName().startsWith(QLatin1String("widget_type_dropdown_")))
                    return (found = widget) != nullptr;
            }
            return false;
        },
        5s);
    return found;
}

QString shownCalendarTitle()
{
    QWidget *title = visibleWidget(QStringLiteral("calendarTitle"));
    auto *label = qobject_cast<QLabel *>(title);
    return label ? label->text() : QString();
}

bool moveCalendarToShow(std::initializer_list<QDate> days)
{
    const QDate today = QDate::currentDate();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // Only this week, this month and the month before are reached: a later day is never shown.
    const QDate lastReached =
        std::max(QDate(today.year(), today.month(), today.daysInMonth()), monday.addDays(6));
    if (std::ranges::any_of(days, [&](const QDate &day) { return day > lastReached; }))
        return false;
    if (std::ranges::none_of(days, [&](const QDate &day) { return day < monday; }))
        return true;
    const QDate previousMonth = today.addMonths(-1);
    const bool allInPreviousMonth = std::ranges::all_of(days, [&](const QDate &day) {
        return day.year() == previousMonth.year() && day.month() == previousMonth.month();
    });
    std::vector<QString> steps{QStringLiteral("Previous month")};
    if (!allInPreviousMonth)
        steps.push_back(QStringLiteral("Next month"));
    // The calendar is hidden behind a spinner while it loads.
    for (const QString &step : steps) {
        QWidget *button = nullptr;
        if (!waitUntil([&] { return (button = visibleWidget(step)) != nullptr; }, 10s))
            return false;
        const QString before = shownCalendarTitle();
        click(button);
        if (!waitUntil(
                [&] {
                    const QString shown = shownCalendarTitle();
                    return !shown.isEmpty() && shown != before;
                },
                10s))
            return false;
    }
    letQueuedEventsRun();
    return true;
}

routes::RouteListTile *routeTile(const QString &name)
{
    for (auto *tile : RunningApp::instance().window()->findChildren<routes::RouteListTile *>()) {
        if (tile->isVisible() && tile->route().name == name)
            return tile;
    }
    return nullptr;
}

QWidget *pointAtSyncIndicator()
{
    if (QWidget *card = visibleWidget(QStringLiteral("syncProgressCard")))
        return card;
    if (QWidget *indicator = visibleWidget(QStringLiteral("topBarSyncStatus"))) {
        const QPointF inside = QRectF(indicator->rect()).center();
        QEnterEvent enter(
            inside, indicator->mapTo(indicator->window(), inside), indicator->mapToGlobal(inside));
        QApplication::sendEvent(indicator, &enter);
    }
    return nullptr;
}

void leaveSyncIndicator()
{
    if (QWidget *indicator = visibleWidget(QStringLiteral("topBarSyncStatus"))) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(indicator, &leave);
    }
}

bool clickMobileTab(const QString &label)
{
    auto *tabs = qobject_cast<shell::MobileTabBar *>(waitForWidget(QStringLiteral("mobileTabBar")));
    if (!tabs || tabs->count() == 0)
        return false;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->destinations()[static_cast<std::size_t>(i)].label != label)
            continue;
        const int tabWidth = tabs->width() / tabs->count();
        QTest::mouseClick(
            tabs, Qt::LeftButton, {}, QPoint(tabWidth * i + tabWidth / 2, tabs->height() / 2));
        waitForStillScreen();
        return true;
    }
    return false;
}

void goBackPages(int pages)
{
    for (int step = 0; step < pages; ++step) {
        const QList<QWidget *> backs = visibleWidgets(QStringLiteral("pageBackButton"));
        if (backs.isEmpty())
            return;
        click(backs.back());
        waitForStillScreen();
    }
}

QString shoot(const QString &name)
{
    waitForStillScreen();
    QDir(testing::screenshotDir()).mkpath(QStringLiteral("e2e"));
    const QImage image = RunningApp::instance().window()->grab().toImage();
    return testing::saveScreenshot(image, QStringLiteral("e2e/") + name + QStringLiteral(".png"));
}

ResizedWindow::ResizedWindow(QSize size)
    : m_size(RunningApp::instance().window()->size())
    , m_least(RunningApp::instance().window()->minimumSize())
    , m_maximized(RunningApp::instance().window()->isMaximized())
{
    QWidget *window = RunningApp::instance().window();
    window->setMinimumSize(QSize(0, 0));
    if (m_maximized)
        window->showNormal();
    // The platform takes the window out of its maximized state after the call, and the wide
    // layout holds the window at its own least width until the narrow one replaces it: the size
    // is asked for again until the window stands at it.
    for (int attempt = 0; attempt < 5 && window->size() != size; ++attempt) {
        window->resize(size);
        waitUntil([&] { return window->size() == size; }, 1s);
    }
    waitForStillScreen();
}

ResizedWindow::~ResizedWindow()
{
    QWidget *window = RunningApp::instance().window();
    window->setMinimumSize(m_least);
    if (m_maximized)
        window->showMaximized();
    // The offscreen platform keeps the last size asked for: asked for again.
    window->resize(m_size);
    waitForStillScreen();
    expandFoldedSidebar();
}

class NoticeRecorder::Filter final : public QObject
{
public:
    Filter() { QApplication::instance()->installEventFilter(this); }

    ~Filter() override { QApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show
            && watched->objectName() == QLatin1String("toast-message")) {
            if (auto *label = qobject_cast<QLabel *>(watched)) {
                notices << label->text();
                // An error's toast is closed with "Close"; every other one with "OK" or its
                // own action.
                QWidget *action = label->parentWidget()
                                      ? label->parentWidget()->findChild<QWidget *>(
                                          QStringLiteral("toast-action"))
                                      : nullptr;
                const QString actionText = !action ? QString()
                                           : action->accessibleName().isEmpty()
                                               ? widgetText(action)
                                               : action->accessibleName();
                if (actionText == QLatin1String("Close") || actionText == QLatin1String("Sulje"))
                    errors << label->text();
            }
        }
        return false;
    }

    QStringList notices;
    QStringList errors;
};

NoticeRecorder::NoticeRecorder()
    : m_filter(std::make_unique<Filter>())
{}

NoticeRecorder::~NoticeRecorder() = default;

QStringList NoticeRecorder::notices() const
{
    return m_filter->notices;
}

QStringList NoticeRecorder::errorNotices() const
{
    return m_filter->errors;
}

bool NoticeRecorder::waitFor(const QString &text, std::chrono::milliseconds timeout) const
{
    return waitUntil([this, &text] { return m_filter->notices.contains(text); }, timeout);
}

bool NoticeRecorder::waitForStoredSession(std::chrono::milliseconds timeout) const
{
    return waitUntil(
        [this] {
            return std::ranges::any_of(m_filter->notices, [](const QString &notice) {
                return notice.startsWith(QStringLiteral("Session imported successfully"))
                       || notice.startsWith(QStringLiteral("This session is already imported"));
            });
        },
        timeout);
}

int runJourneys(int &argc, char **argv)
{
    common::pinSystemTimeZone();
    shell::GuardedApplication app(argc, argv);
    shell::prepareApplication();
    ::testing::InitGoogleMock(&argc, argv);
    config::setApiBaseUrlOverride(QString::fromLatin1(testing::loopbackBackend));
    config::setMapTileUrlTemplateOverride(QString::fromLatin1(testing::loopbackMapTiles));
    const LoopbackOnlyNetwork network;
    ::testing::AddGlobalTestEnvironment(new NothingBeyondLoopback);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FirstWindowStance);
    const int code = RUN_ALL_TESTS();
    RunningApp::shutDown();
    return code;
}

} // namespace tavrolo::e2e
