#pragma once

#include "common/date_time.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

class QWidget;

namespace tavrolo::home {

/// The nights the sleep details view shows; registered by the sleep pages.
class SleepDetailsSource
{
public:
    struct Night
    {
        common::DateTime date;
        /// The night's details view.
        std::function<QWidget *()> details;
    };

    virtual ~SleepDetailsSource() = default;

    /// The night stored under id, with its samples; none when no night has that id.
    virtual QCoro::Task<std::optional<Night>> loadNight(QString id) = 0;
};

/// How an opened data point reaches the screen; an empty entry takes the application's way.
struct DataPointOpening
{
    std::function<double(QWidget *context)> windowWidth{};
    /// A pushed page, on phone-sized windows.
    std::function<void(QWidget *view, const QString &title, QWidget *context)> pushPage{};
    /// A detail window, on larger ones.
    std::function<void(QWidget *view, const QString &title)> openInDetailView{};
    std::function<void(QWidget *context, const QString &message)> showError{};
    std::function<void(const QString &sessionId)> openSession{};
};

/// "Sleep " and the night's date in its full date-time text.
[[nodiscard]] QString sleepDetailsTitle(const common::DateTime &date);

/// Whether a tap on a data point of the widget opens anything now: a sleep table's night needs
/// the registered sleep details, a training session the installed session page. The views
/// offer no tap otherwise.
[[nodiscard]] bool canOpenWidgetSubDataPoint(const widget_spec::TavroloWidgetSpecV2 &spec,
                                             runtime::ServiceRegistry &registry);

/// Opens the entity behind one data point of the widget: a sleep table's night (pushed on a
/// phone-sized window, else in a detail window; "Could not open sleep details" when unknown),
/// a training table's or map's session. A point without an id opens nothing and is logged.
/// Nothing is shown once context has gone.
QCoro::Task<void> openWidgetSubDataPointInDetail(widget_spec::TavroloWidgetSpecV2 spec,
                                                 nlohmann::ordered_json point,
                                                 QPointer<QWidget> context,
                                                 DataPointOpening opening,
                                                 runtime::ServiceRegistry &registry);

} // namespace tavrolo::home
