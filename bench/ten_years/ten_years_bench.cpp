// Ten years of history in the assembled application: the start-up main does (the early
// registrations, the start-up table, the main window), offscreen, over a home folder that
// holds 3,650 one-hour sessions with heart rate, speed, power and positions every second (and
// the 12-hour recorded run when the fixtures are given) and the running and cycling premade
// dashboards. Reports per phase its time, the longest stall of the window's thread (the
// longest gap between the ticks of a 2 ms timer, and the most processor time the thread spent
// in one such gap) and the resident memory after it. After the dashboards and the session pages
// come the Sessions list and the Metrics page, opened from the navigation and widened to the
// ten years.
//   ten_years_bench [--home=DIR] [--session-pages] [--fill-only]
// With --session-pages the dashboard switches are left out (start-up, session pages, metrics).
// With --fill-only the run ends once the folder is filled: a copy of it taken then gives every
// measured run the cold first start after filling.
// The home folder (default: <temp>/tavrolo-ten-years) is filled once, through the save use
// case and the home page controller, and kept between runs; the first run then starts again
// on the filled folder. TAVROLO_FIXTURES_DIR names the folder of the recorded files. With
// TAVROLO_TEN_YEARS_STALLS set, every stall above 40 ms (or above the number of milliseconds it
// holds) is listed on stderr with its start and end on the monotonic clock, and so is the end of
// each phase.
#include "bench/support/generated_session.h"
#include "common/date_time.h"
#include "common/system_time_zone.h"
#include "config/tavrolo_config.h"
#include "data/database/tavrolo_database.h"
#include "features/home/dashboard_forms.h"
#include "features/home/home_page_controller.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/model/training_session.h"
#include "l10n/app_localizations.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/pages.h"
#include "navigation/session_openers.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/explorer/training/session_explorer_page.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "shell/app_entry.h"
#include "shell/guarded_application.h"
#include "shell/main_window.h"
#include "shell/tavrolo_app.h"
#include "tests/support/detail_windows.h"
#include "tests/support/private_home.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QNetworkProxy>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <sched.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace tavrolo;
using common::DateTime;

constexpr int sessionCount = 3'650;
constexpr int sessionsPerImport = 50;
const QString readyMarker = QStringLiteral("ten-years-ready");
const QString fixtureIdFile = QStringLiteral("ten-years-fixture-id");
const QString runningDashboard = QStringLiteral("Running dashboard");
const QString cyclingDashboard = QStringLiteral("Cycling dashboard");

QString homeFromArguments(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QStringLiteral("--home=")))
            return argument.mid(7);
    }
    return QDir::tempPath() + QStringLiteral("/tavrolo-ten-years");
}

bool hasFlag(int argc, char **argv, const QString &flag)
{
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == flag)
            return true;
    }
    return false;
}

// As the e2e environment does: the application's folder, preferences and logs below `home`.
void prepareHomeFolder(const QString &home)
{
    QDir().mkpath(home + QStringLiteral("/run"));
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    tavrolo::testing::useHomeFolder(home);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home) + "/run");
    // One desktop screen of 1440 x 900, as the e2e journeys use.
    const QString screens = home + QStringLiteral("/offscreen-screens.json");
    QFile file(screens);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1440,
                      "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    }
    // Past the first run: the window opens on the home, not on the first-run wizard.
    platform::SettingsPreferencesStore(platform::defaultPreferencesFilePath())
        .setValue(config::namespacedStorageName(QStringLiteral("onboarding_completed")), true);
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

/// The longest gap between the ticks of a 2 ms timer on the window's thread since reset().
class StallProbe final
{
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_timer.start();
    }

    void reset()
    {
        if (m_listStalls)
            std::fprintf(stderr, "begin %.6f\n", monotonicSeconds());
        m_last = m_clock.nsecsElapsed();
        m_lastCpu = threadCpuNs();
        m_longest = 0;
        m_longestCpu = 0;
    }

    [[nodiscard]] double longestMs()
    {
        tick();
        return static_cast<double>(m_longest) / 1e6;
    }

    /// The most processor time the window's thread spent between two ticks: the stall less
    /// what other processes on a busy machine took from it.
    [[nodiscard]] double longestCpuMs()
    {
        tick();
        return static_cast<double>(m_longestCpu) / 1e6;
    }

    /// Lists the end of a phase beside the stalls, on the same clock.
    void listPhaseEnd(const QString &name) const
    {
        if (!m_listStalls)
            return;
        std::fprintf(stderr, "phase %.6f %s\n", monotonicSeconds(), qPrintable(name));
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        if (m_lastCpu > 0)
            m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
        m_lastCpu = cpu;
        if (m_last > 0) {
            m_longest = std::max(m_longest, now - m_last);
            if (m_listStalls && now - m_last > m_stallListedNs)
                listStall(now - m_last);
        }
        m_last = now;
    }

    // On the monotonic clock a profiler can be told to use (perf record -k CLOCK_MONOTONIC), so
    // that its samples inside a stall can be picked out.
    static double monotonicSeconds()
    {
        timespec at{};
        clock_gettime(CLOCK_MONOTONIC, &at);
        return static_cast<double>(at.tv_sec) + static_cast<double>(at.tv_nsec) / 1e9;
    }

    static void listStall(qint64 lengthNs)
    {
        const double end = monotonicSeconds();
        std::fprintf(stderr,
                     "stall %.6f %.6f %.1f ms\n",
                     end - static_cast<double>(lengthNs) / 1e9,
                     end,
                     static_cast<double>(lengthNs) / 1e6);
    }

    static qint64 threadCpuNs()
    {
        timespec spent{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        return qint64{spent.tv_sec} * 1'000'000'000 + spent.tv_nsec;
    }

    const bool m_listStalls = qEnvironmentVariableIsSet("TAVROLO_TEN_YEARS_STALLS");
    const qint64 m_stallListedNs = listedStallNs();

    static qint64 listedStallNs()
    {
        bool number = false;
        const int ms = qEnvironmentVariableIntValue("TAVROLO_TEN_YEARS_STALLS", &number);
        return qint64{number && ms > 0 ? ms : 40} * 1'000'000;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_lastCpu = 0;
    qint64 m_longestCpu = 0;
};

/// When each dashboard card was first painted without a spinner in it (its value shown).
class TilePaints final : public QObject
{
public:
    explicit TilePaints(const QElapsedTimer &clock)
        : m_clock(clock)
    {
        qApp->installEventFilter(this);
    }

    ~TilePaints() override { qApp->removeEventFilter(this); }

    /// Milliseconds on the clock, or none while the card has not been painted filled.
    [[nodiscard]] std::optional<qint64> filledAt(QWidget *card) const
    {
        const auto found = m_filled.constFind(card);
        if (found == m_filled.constEnd())
            return std::nullopt;
        return *found;
    }

    [[nodiscard]] std::optional<qint64> firstFilled() const { return m_first; }

    /// A card scrolled out of the dashboard's view gets no paint, and one with only a strip in
    /// view none where its content changes: it counts as filled once it holds no spinner, at
    /// the time that is first seen.
    void noteUnpaintedCard(QWidget *card)
    {
        const bool wholeInView = QRegion(card->rect()).subtracted(card->visibleRegion()).isEmpty();
        if (!m_filled.contains(card) && !wholeInView && !showsSpinner(card)) {
            m_filled.insert(card, m_clock.elapsed());
            ++m_unpainted;
        }
    }

    /// How many cards counted as filled out of view since the last forget().
    [[nodiscard]] int unpaintedCount() const { return m_unpainted; }

    [[nodiscard]] QString firstTitle() const { return m_firstTitle; }

    void forget()
    {
        m_filled.clear();
        m_first.reset();
        m_unpainted = 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        for (QWidget *widget = static_cast<QWidget *>(watched); widget;
             widget = widget->parentWidget()) {
            if (widget->objectName() != QLatin1String("homeDashboardCard"))
                continue;
            if (!m_filled.contains(widget) && !showsSpinner(widget)) {
                const qint64 now = m_clock.elapsed();
                m_filled.insert(widget, now);
                if (!m_first) {
                    m_first = now;
                    if (auto *title =
                            widget->findChild<QLabel *>(QStringLiteral("widgetTileTitle")))
                        m_firstTitle = title->text();
                }
            }
            break;
        }
        return false;
    }

private:
    static bool showsSpinner(QWidget *card)
    {
        for (auto *spinner : card->findChildren<kit::TavroloSpinner *>()) {
            if (spinner->isVisible())
                return true;
        }
        return false;
    }

    const QElapsedTimer &m_clock;
    QHash<QWidget *, qint64> m_filled;
    std::optional<qint64> m_first;
    QString m_firstTitle;
    int m_unpainted = 0;
};

/// One pass of the loop, as the application's own loop makes it: outside exec() the loop never
/// runs deferred deletions, so what deleteLater() hands it (a closed page, a replaced card, a
/// checkbox of a row scrolled away) is deleted here. Left for later, a scroll's worth of them
/// would fall due at once in the next phase.
void loopPass(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
{
    QCoreApplication::processEvents(flags);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > timeout.count())
            return false;
        loopPass(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

/// Counts the paint events of a widget and of the widgets in it.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *root)
        : m_root(root)
    {
        qApp->installEventFilter(this);
    }

    [[nodiscard]] int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && (widget == m_root || m_root->isAncestorOf(widget)))
                ++m_paints;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_root;
    int m_paints = 0;
};

/// One scroll step as a user's frame shows it: the loop runs until the scrolled viewport painted
/// (at most a second), then once more for what the step left for its next pass. A paint forced
/// right after the scroll would come before an item view's delayed layout of the rows in view,
/// and that layout paints the viewport a second time.
void passUntilPainted(const PaintCounter &counter)
{
    const int before = counter.paints();
    waitUntil([&] { return counter.paints() > before; }, std::chrono::seconds(1));
    loopPass();
}

template<typename T>
T await(QCoro::Task<T> task)
{
    std::optional<T> result;
    bool done = false;
    auto runner =
        [](QCoro::Task<T> inner, std::optional<T> &out, bool &finished) -> QCoro::Task<void> {
        out.emplace(co_await std::move(inner));
        finished = true;
    }(std::move(task), result, done);
    waitUntil([&] { return done; }, std::chrono::hours(2));
    return std::move(*result);
}

void await(QCoro::Task<void> task)
{
    bool done = false;
    auto runner = [](QCoro::Task<void> inner, bool &finished) -> QCoro::Task<void> {
        co_await std::move(inner);
        finished = true;
    }(std::move(task), done);
    waitUntil([&] { return done; }, std::chrono::hours(2));
}

std::shared_ptr<home::HomePageController> homeController()
{
    return runtime::ServiceRegistry::instance().tryFind<home::HomePageController>();
}

QList<QWidget *> visibleNamed(const QString &name)
{
    QList<QWidget *> found;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == name)
            found << top;
        for (QWidget *child : top->findChildren<QWidget *>(name)) {
            if (child->isVisible())
                found << child;
        }
    }
    return found;
}

/// One hour of running or riding with heart rate, speed, power and positions every second.
training::TrainingSession generatedSession(int index, const QDate &day)
{
    const bool ride = index % 2 == 1;
    const QString type = ride ? QStringLiteral("cycling") : QStringLiteral("running");
    return bench::generatedHourOfTraining(
        {.id = QStringLiteral("ten-years-%1").arg(index),
         .start = DateTime::local(day.year(), day.month(), day.day(), 7).toUtc(),
         .lapType = type,
         .subSessionType = type,
         .sessionType = type,
         .totalDistance = ride ? 28'800.0 : 10'800.0,
         .heartRateAt = [index](int i) -> std::int64_t { return 125 + (i / 60 + index) % 35; },
         .speedAt = [ride,
                     index](int i) { return (ride ? 8.0 : 3.0) + std::sin((i + index) / 100.0); },
         .powerAt = [ride](int i) { return (ride ? 200.0 : 250.0) + 40.0 * std::sin(i / 50.0); }});
}

bool succeeded(const training::SaveTrainingSessionUseCase::Outcome &outcome)
{
    return outcome.when([] { return true; },
                        [](const training::SaveTrainingSessionFailure &) { return false; });
}

QString twelveHourFixture()
{
    const QString folder = qEnvironmentVariable("TAVROLO_FIXTURES_DIR");
    if (folder.isEmpty())
        return {};
    const QString path = folder + QStringLiteral("/fit-benchmarks/large.fit");
    return QFile::exists(path) ? path : QString();
}

std::optional<training::TrainingSession> parsedFit(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(data.constData());
    auto result = fit_parser::parseFit(fit::ByteView(bytes, static_cast<std::size_t>(data.size())));
    return result ? *result : std::nullopt;
}

// The history through the save use case, the recorded run as an import saves it, the premade
// dashboards through the home page controller as the add-dashboard dialog adds them.
bool fillHome(const QString &home)
{
    auto &registry = runtime::ServiceRegistry::instance();
    training::SaveTrainingSessionUseCase useCase(*registry.find<database::TavroloDatabase>(),
                                                 registry);
    const QDate first = QDate::currentDate().addDays(-sessionCount);
    QElapsedTimer clock;
    clock.start();
    for (int index = 0; index < sessionCount; index += sessionsPerImport) {
        std::vector<training::SaveTrainingSessionParams> batch;
        for (int i = index; i < std::min(sessionCount, index + sessionsPerImport); ++i)
            batch.push_back({generatedSession(i, first.addDays(i))});
        for (const auto &outcome : await(useCase.callBatch(std::move(batch)))) {
            if (!succeeded(outcome)) {
                std::fprintf(stderr, "a save of the history failed\n");
                return false;
            }
        }
        std::fprintf(stderr,
                     "\rsaved %d of %d sessions (%.0f s)",
                     std::min(sessionCount, index + sessionsPerImport),
                     sessionCount,
                     static_cast<double>(clock.elapsed()) / 1000.0);
    }
    std::fprintf(stderr, "\n");
    const QString fixture = twelveHourFixture();
    if (!fixture.isEmpty()) {
        if (const auto run = parsedFit(fixture)) {
            if (!succeeded(await(useCase.call({*run})))) {
                std::fprintf(stderr, "saving the 12-hour run failed\n");
                return false;
            }
            QFile id(home + u'/' + fixtureIdFile);
            if (id.open(QIODevice::WriteOnly))
                id.write(run->id().toUtf8());
        }
    }
    const auto controller = homeController();
    std::vector<std::pair<QString, std::vector<widget_spec::TavroloWidgetSpecV2>>> dashboards;
    const auto texts = l10n::AppLocalizations::of().value_or(l10n::AppLocalizations::english());
    for (auto &entry : home::premadeEntries({.trainingSource = QStringLiteral("garmin"),
                       .recoverySource = QStringLiteral("garmin")},
                                            texts)) {
        if (entry.displayName == runningDashboard || entry.displayName == cyclingDashboard)
            dashboards.emplace_back(entry.displayName, std::move(entry.widgets));
    }
    if (dashboards.size() != 2) {
        std::fprintf(stderr, "the premade running and cycling dashboards were not offered\n");
        return false;
    }
    await(controller->addDashboards(std::move(dashboards)));
    // The running dashboard is the first of the list, so the one a start shows.
    await(controller->removeDashboard(QStringLiteral("default")));
    await(controller->switchToDashboard(runningDashboard));
    QFile marker(home + u'/' + readyMarker);
    return marker.open(QIODevice::WriteOnly);
}

struct Phase
{
    QString name;
    double ms = 0;
    double stallMs = 0;
    double stallCpuMs = 0;
    double rssMb = 0;
    QString note;
};

class Run final
{
public:
    explicit Run(const QElapsedTimer &processClock)
        : m_clock(processClock)
        , m_paints(processClock)
    {}

    /// With `endsPhase` false the stall probe goes on into the next figure.
    void record(const QString &name, double ms, const QString &note = {}, bool endsPhase = true)
    {
        const double stall = m_probe.longestMs();
        m_probe.listPhaseEnd(name);
        m_phases.push_back({name, ms, stall, m_probe.longestCpuMs(), residentMegabytes(), note});
        const Phase &p = m_phases.back();
        std::printf("%-44s %9.1f ms   longest stall %7.1f ms (cpu %5.1f)   RSS %6.0f MB  %s\n",
                    qPrintable(p.name),
                    p.ms,
                    p.stallMs,
                    p.stallCpuMs,
                    p.rssMb,
                    qPrintable(p.note));
        std::fflush(stdout);
        // The screenshot's own time stays out of the next figure's stalls.
        shoot(QStringLiteral("%1").arg(m_phases.size(), 2, 10, QLatin1Char('0')));
        if (endsPhase)
            m_probe.reset();
    }

    /// With TAVROLO_TEN_YEARS_SHOTS naming a folder, the main window as the figure ends.
    static void shoot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("TAVROLO_TEN_YEARS_SHOTS");
        if (folder.isEmpty())
            return;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->isWindow() && top->parentWidget() == nullptr) {
                QDir().mkpath(folder);
                top->grab().save(folder + u'/' + name + QStringLiteral(".png"));
                return;
            }
        }
    }

    StallProbe &probe() { return m_probe; }

    TilePaints &paints() { return m_paints; }

    /// Whether every tile of the shown dashboard has been painted with its value; the time of
    /// the last of them.
    std::optional<qint64> everyTileFilled()
    {
        const auto controller = homeController();
        if (!controller || controller->isLoading.value())
            return std::nullopt;
        const auto widgets = controller->currentDashboardWidgets().size();
        const QList<QWidget *> cards = visibleNamed(QStringLiteral("homeDashboardCard"));
        if (widgets == 0 || cards.isEmpty() || static_cast<std::size_t>(cards.size()) > widgets)
            return std::nullopt;
        // A card out of view is stamped when its data is ready, on every look, so that the
        // settle wait below does not count in its time.
        for (QWidget *card : cards)
            m_paints.noteUnpaintedCard(card);
        // The grid builds only the cards near its view, over several turns: the built set is
        // complete once it has stood unchanged for a while. The figure is the last card's fill,
        // so this wait does not count in it.
        if (cards.size() != m_cardCount) {
            m_cardCount = cards.size();
            m_cardCountSince = m_clock.elapsed();
            return std::nullopt;
        }
        if (m_clock.elapsed() - m_cardCountSince < settledCardsMs)
            return std::nullopt;
        qint64 last = 0;
        for (QWidget *card : cards) {
            const auto at = m_paints.filledAt(card);
            if (!at)
                return std::nullopt;
            last = std::max(last, *at);
        }
        return last;
    }

    [[nodiscard]] qint64 now() const { return m_clock.elapsed(); }

    /// A new dashboard's cards are counted afresh.
    void forgetCards()
    {
        m_paints.forget();
        m_cardCount = -1;
    }

private:
    static constexpr qint64 settledCardsMs = 500;

    const QElapsedTimer &m_clock;
    StallProbe m_probe;
    TilePaints m_paints;
    qsizetype m_cardCount = -1;
    qint64 m_cardCountSince = 0;
    std::vector<Phase> m_phases;
};

bool switchDashboard(Run &run, const QString &name, const QString &note = {})
{
    run.forgetCards();
    run.probe().reset();
    const qint64 start = run.now();
    runtime::fireAndForget(homeController()->switchToDashboard(name),
                           QStringLiteral("benchmark dashboard switch"));
    std::optional<qint64> filled;
    if (!waitUntil(
            [&] {
                if (homeController()->selectedDashboardName() != name)
                    return false;
                filled = run.everyTileFilled();
                return filled.has_value();
            },
            std::chrono::seconds(120))) {
        run.record(QStringLiteral("switch to ") + name, -1, QStringLiteral("never filled"));
        return false;
    }
    run.record(QStringLiteral("switch to ") + name + note + QStringLiteral(": every tile filled"),
               static_cast<double>(*filled - start),
               QStringLiteral("%1 tiles, %2 filled out of view")
                   .arg(homeController()->currentDashboardWidgets().size())
                   .arg(run.paints().unpaintedCount()));
    return true;
}

/// The shown session pages.
QList<QWidget *> visiblePages()
{
    QList<QWidget *> pages;
    for (QWidget *title : visibleNamed(QStringLiteral("session_title"))) {
        for (QWidget *w = title; w; w = w->parentWidget()) {
            if (w->inherits("tavrolo::training_details_view::TrainingSessionDetails")) {
                pages << w;
                break;
            }
        }
    }
    return pages;
}

bool pageShowsSpinner(QWidget *page)
{
    for (auto *spinner : page->findChildren<kit::TavroloSpinner *>()) {
        if (spinner->isVisible())
            return true;
    }
    return false;
}

void closeSessionPages()
{
    tavrolo::testing::closeAllDetailWindows();
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
}

// The page's sections and its chart are drawn once the title, the chart and the laps table
// show, no spinner is left in the page and the chart has painted after that.
void openSessionPage(Run &run, const QString &label, const QString &sessionId)
{
    // Only a page this opening builds counts.
    QList<QPointer<QWidget>> earlier;
    for (QWidget *page : visiblePages())
        earlier << page;
    const auto newPage = [&earlier]() -> QWidget * {
        for (QWidget *page : visiblePages()) {
            if (!earlier.contains(QPointer<QWidget>(page)))
                return page;
        }
        return nullptr;
    };
    run.probe().reset();
    const qint64 start = run.now();
    navigation::openTrainingSessionDetailsById(runtime::ServiceRegistry::instance(), sessionId);
    QPointer<QWidget> chart;
    QPointer<QWidget> shownPage;
    bool drawn = waitUntil(
        [&] {
            QWidget *page = newPage();
            if (!page)
                return false;
            shownPage = page;
            chart = nullptr;
            for (QWidget *w : page->findChildren<QWidget *>(QStringLiteral("multiValueGraph"))) {
                if (w->isVisible())
                    chart = w;
            }
            bool laps = false;
            for (QWidget *w : page->findChildren<QWidget *>(QStringLiteral("laps_table")))
                laps = laps || w->isVisible();
            return chart && laps && !pageShowsSpinner(page);
        },
        std::chrono::seconds(120));
    if (drawn && chart) {
        // The chart's next paint is the one that shows the drawn state.
        chart->repaint();
    }
    run.record(QStringLiteral("open ") + label + QStringLiteral(": sections and chart drawn"),
               drawn ? static_cast<double>(run.now() - start) : -1.0,
               drawn ? QString() : QStringLiteral("never drawn"));
    if (!drawn)
        return;
    // Scrolling the page to its end, a wheel step at a time.
    QWidget *title = shownPage->findChild<QWidget *>(QStringLiteral("session_title"));
    QAbstractScrollArea *area = nullptr;
    for (QWidget *w = title; w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(w);
    if (!area) {
        run.record(QStringLiteral("scroll ") + label + QStringLiteral(" to its end"),
                   -1,
                   QStringLiteral("no scroll area"));
        closeSessionPages();
        return;
    }
    QScrollBar *bar = area->verticalScrollBar();
    // A rebuild the page's late reads ask for (settings, matched route) lays the column out
    // again: the scroll starts over the laid-out page.
    waitUntil([bar] { return bar->maximum() > 0; }, std::chrono::seconds(5));
    // The page's sections paint over the viewport: their paints count.
    const PaintCounter painted(area->viewport());
    const qint64 scrollStart = run.now();
    int steps = 0;
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + 120);
        passUntilPainted(painted);
        ++steps;
    }
    run.record(QStringLiteral("scroll ") + label + QStringLiteral(" to its end"),
               static_cast<double>(run.now() - scrollStart),
               QStringLiteral("%1 steps of 120 px, %2 px").arg(steps).arg(bar->maximum()));
    closeSessionPages();
}

void reloadQueries(Run &run, bool bypassCache)
{
    run.probe().reset();
    const qint64 start = run.now();
    await(homeController()->reloadWidgetQueries(bypassCache));
    run.record(
        bypassCache ? QStringLiteral("dashboard metrics, cold (cache bypassed)")
                    : QStringLiteral("dashboard metrics, warm cache"),
        static_cast<double>(run.now() - start),
        QStringLiteral("%1 widgets").arg(homeController()->currentDashboardWidgets().size()));
}

/// Selects a top-level page as the sidebar does, through the registered navigation.
bool showPage(navigation::Page page)
{
    const auto navigator =
        runtime::ServiceRegistry::instance().tryFind<navigation::MainNavigationController>();
    if (!navigator)
        return false;
    const auto pages = navigator->pages();
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (pages[index].page == page) {
            navigator->handleScreenChanged(static_cast<int>(index));
            return true;
        }
    }
    return false;
}

/// The last ten years and a day up to now: every stored session.
widget_spec::TavroloTimeRange tenYears()
{
    const DateTime end = DateTime::now();
    return widget_spec::TavroloTimeRange::fromDateTimeRange(
        {end.subtract(std::chrono::days(sessionCount + 1)), end});
}

QTableView *shownSessionsTable(explorer::SessionExplorerPage *page)
{
    for (auto *table : page->findChildren<QTableView *>(QStringLiteral("tavroloDataTableView"))) {
        if (table->isVisible())
            return table;
    }
    return nullptr;
}

// The Sessions page from the sidebar, listed over its own range, then over the ten years, then
// the table scrolled to its end a page at a time.
void openSessionsList(Run &run)
{
    run.probe().reset();
    const qint64 start = run.now();
    QPointer<explorer::SessionExplorerPage> page;
    QTableView *table = nullptr;
    const auto listed = [&](std::optional<int> rows) {
        return waitUntil(
            [&] {
                if (!page) {
                    for (QWidget *shown : visibleNamed(QStringLiteral("session-explorer-page")))
                        page = qobject_cast<explorer::SessionExplorerPage *>(shown);
                }
                table = page ? shownSessionsTable(page) : nullptr;
                return table && !page->controller().isLoading() && table->model()
                       && (rows ? table->model()->rowCount() >= *rows
                                : table->model()->rowCount()
                                      == static_cast<int>(page->controller().sessions().size()));
            },
            std::chrono::seconds(120));
    };
    // The figure of a listing: its time from `since`, once the table painted its rows.
    const auto recordListing = [&](const QString &name, bool shown, qint64 since) {
        if (shown)
            table->viewport()->repaint();
        run.record(name,
                   shown ? static_cast<double>(run.now() - since) : -1.0,
                   shown ? QStringLiteral("%1 rows").arg(table->model()->rowCount())
                         : QStringLiteral("never listed"));
        return shown;
    };
    if (!recordListing(QStringLiteral("open the sessions list: its rows listed"),
                       showPage(navigation::Page::sessionExplorer) && listed(std::nullopt),
                       start))
        return;
    const qint64 widened = run.now();
    page->controller().setTimeRange(tenYears());
    if (!recordListing(QStringLiteral("sessions list over ten years: every row listed"),
                       listed(sessionCount),
                       widened))
        return;
    QScrollBar *bar = table->verticalScrollBar();
    const PaintCounter painted(table->viewport());
    const qint64 scrollStart = run.now();
    int steps = 0;
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        passUntilPainted(painted);
        ++steps;
    }
    run.record(QStringLiteral("scroll the ten-year list to its end"),
               static_cast<double>(run.now() - scrollStart),
               QStringLiteral("%1 pages").arg(steps));
}

bool graphsShowSpinner()
{
    for (QWidget *page : visibleNamed(QStringLiteral("metrics-page"))) {
        if (pageShowsSpinner(page))
            return true;
    }
    return false;
}

// The Metrics page from the sidebar, then two graphs of two series each over the ten years,
// as the graph editor and the range picker set them.
void openMetricsPage(Run &run)
{
    run.probe().reset();
    const qint64 start = run.now();
    const bool opened = showPage(navigation::Page::metricsExplorer)
                        && waitUntil(
                            [] {
                                return !visibleNamed(QStringLiteral("metrics-graph")).isEmpty()
                                       && !graphsShowSpinner();
                            },
                            std::chrono::seconds(120));
    run.record(QStringLiteral("open the metrics page"),
               opened ? static_cast<double>(run.now() - start) : -1.0,
               opened ? QString() : QStringLiteral("never drawn"));
    const auto controller =
        runtime::ServiceRegistry::instance().tryFind<metrics_page::MetricsPageController>();
    if (!opened || !controller)
        return;
    const qint64 widened = run.now();
    for (const auto &graph : controller->graphConfigurations())
        controller->removeGraph(graph.id);
    const QStringList metrics[] = {
        {QStringLiteral("training.distance"), QStringLiteral("training.duration")},
        {QStringLiteral("training.hr_average"), QStringLiteral("training.hr_max")},
    };
    std::vector<QString> ids;
    for (int g = 0; g < 2; ++g) {
        auto graph = metrics_page::newPageGraph(g);
        for (const QString &metric : metrics[g]) {
            auto series = metrics_page::newPageSeries();
            series.metric = metric;
            series.name = metric;
            graph.metrics.push_back(series);
        }
        ids.push_back(graph.id);
        controller->onChangeGraphChanged(graph);
    }
    controller->setDashboardWidgetTimeRange(tenYears());
    const auto drawn = [&] {
        // Read in place: a copy of ten years of series would count in the page's stalls.
        const auto &data = controller->graphData();
        for (const QString &id : ids) {
            const auto found = data.find(id);
            if (found == data.end() || found->second.size() != 2)
                return false;
            for (const auto &series : found->second) {
                if (series.seriesData.empty())
                    return false;
            }
        }
        return visibleNamed(QStringLiteral("metrics-graph")).size() == 2 && !graphsShowSpinner();
    };
    const bool all = waitUntil(drawn, std::chrono::seconds(60));
    QStringList counts;
    const auto &shownData = controller->graphData();
    for (const QString &id : ids) {
        const auto found = shownData.find(id);
        if (found == shownData.end())
            continue;
        for (const auto &series : found->second)
            counts << series.variable.metric + u' ' + QString::number(series.seriesData.size());
    }
    if (all) {
        for (QWidget *card : visibleNamed(QStringLiteral("metrics-graph")))
            card->repaint();
    }
    run.record(QStringLiteral("metrics page over ten years: every graph drawn"),
               all ? static_cast<double>(run.now() - widened) : -1.0,
               (all ? QStringLiteral("points: ") : QStringLiteral("never drawn: "))
                   + counts.join(QStringLiteral(", ")));
}

int measure(const QElapsedTimer &processClock, const QString &home, bool switchDashboards)
{
    Run run(processClock);
    auto window = shell::startApplication(QApplication::arguments());
    window->show();
    std::optional<qint64> filled;
    if (!waitUntil(
            [&] {
                filled = run.everyTileFilled();
                return filled.has_value();
            },
            std::chrono::seconds(120))) {
        std::fprintf(stderr, "the default dashboard never filled\n");
        return 1;
    }
    const auto first = run.paints().firstFilled();
    run.record(QStringLiteral("start-up to the first painted tile"),
               first ? static_cast<double>(*first) : -1.0,
               QStringLiteral("from the start of main: \"%1\"").arg(run.paints().firstTitle()),
               false);
    run.record(
        QStringLiteral("start-up to every tile filled"),
        static_cast<double>(*filled),
        homeController()->selectedDashboardName()
            + QStringLiteral(", %1 tiles").arg(homeController()->currentDashboardWidgets().size()));
    // To the other premade dashboard and back, twice: the second time over warm caches.
    const QString shown = homeController()->selectedDashboardName();
    const QString other = shown == runningDashboard ? cyclingDashboard : runningDashboard;
    for (int round = 0; switchDashboards && round < 2; ++round) {
        switchDashboard(run, other);
        switchDashboard(run, shown);
    }
    // The same switches with a window tall enough for every card to be painted in view: the
    // figures above, with out-of-view cards stamped when their data is ready, should match.
    if (switchDashboards) {
        const QSize size = window->size();
        window->resize(size.width(), 8000);
        // The tall window's own layout and first paint are no part of the switch: they are
        // done before it starts.
        waitUntil([] { return false; }, std::chrono::milliseconds(300));
        switchDashboard(run, other, QStringLiteral(", every card in view"));
        switchDashboard(run, shown, QStringLiteral(", every card in view"));
        window->resize(size);
        // Nor is the window's return to its size part of the session page opened next.
        waitUntil([] { return false; }, std::chrono::milliseconds(300));
    }

    openSessionPage(run,
                    QStringLiteral("the newest one-hour session"),
                    QStringLiteral("ten-years-%1").arg(sessionCount - 1));
    QFile fixtureId(home + u'/' + fixtureIdFile);
    if (fixtureId.open(QIODevice::ReadOnly))
        openSessionPage(
            run, QStringLiteral("the 12-hour run"), QString::fromUtf8(fixtureId.readAll()));
    else
        std::printf("the 12-hour run: skipped (TAVROLO_FIXTURES_DIR was not set when the home "
                    "folder was filled)\n");

    reloadQueries(run, true);
    reloadQueries(run, false);
    openSessionsList(run);
    openMetricsPage(run);
    shell::shutDownApplication(std::move(window));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer processClock;
    processClock.start();
    const QString home = homeFromArguments(argc, argv);
    const bool filled = QFile::exists(home + u'/' + readyMarker);
    if (!filled)
        QDir(home).removeRecursively();
    prepareHomeFolder(home);
    common::pinSystemTimeZone();
    shell::GuardedApplication app(argc, argv);
    shell::prepareApplication();
    // Every outside request goes to a closed local port.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int coreCount = sched_getaffinity(0, sizeof(cores), &cores) == 0 ? CPU_COUNT(&cores) : 0;
    std::printf(
        "ten years: %d sessions, home %s, %d cores\n", sessionCount, qPrintable(home), coreCount);
    if (filled)
        return measure(processClock, home, !hasFlag(argc, argv, QStringLiteral("--session-pages")));

    std::fprintf(stderr, "filling the home folder once\n");
    {
        auto window = shell::startApplication(QApplication::arguments());
        window->show();
        if (!waitUntil(
                [&] {
                    const auto *root = window->findChild<shell::TavroloApp *>();
                    const auto controller = homeController();
                    return root && root->hasStarted() && controller
                           && !controller->isLoading.value();
                },
                std::chrono::seconds(120))
            || !fillHome(home)) {
            std::fprintf(stderr, "filling the home folder failed\n");
            return 1;
        }
        shell::shutDownApplication(std::move(window));
    }
    if (hasFlag(argc, argv, QStringLiteral("--fill-only")))
        return 0;
    // A start on the filled folder is the one measured: a process of its own.
    std::fflush(stdout);
    execv("/proc/self/exe", argv);
    std::perror("execv");
    return 1;
}
