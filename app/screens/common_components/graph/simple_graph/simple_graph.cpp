/*
 * Chooses between the chart and a message once, when the widget is constructed, and keeps the
 * message text for message(). Problems found by the checks and exceptions thrown while the chart
 * is built both end as a message of the same height. The date formatter is independent of the
 * widget and can be passed in with any inputs.
 */
#include "screens/common_components/graph/simple_graph/simple_graph.h"

#include "common_components/datetime/date_format_helper.h"
#include "runtime/tasks.h"

#include <QVBoxLayout>

#include <limits>

namespace tavrolo::graph {

namespace {

// Exclusive lower bound: 1,700,000,000,000 is shown as a date, while 1,700,000,000 or the bound
// itself is shown as a plain number.
constexpr std::int64_t epochMillisecondsFloor = 1'000'000'000'000;
// Beyond this the milliseconds no longer fit the microseconds a date-time keeps.
constexpr std::int64_t epochMillisecondsCeiling = std::numeric_limits<std::int64_t>::max() / 1000;

// The message must come in empty, and it stays empty when the chart is returned. Missing data is
// reported before a missing field.
QWidget *checkedContent(const SimpleGraphInputs &inputs, QString &message)
{
    if (inputs.data.list().empty())
        message = QStringLiteral("No data to display");
    else if (inputs.data.yField.isEmpty())
        message = QStringLiteral("No field to display");
    if (!message.isEmpty())
        return makeSimpleGraphMessage(message, inputs.height);
    return new SimpleGraphFl(inputs);
}

} // namespace

SimpleGraph::SimpleGraph(SimpleGraphInputs inputs, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("simpleGraph"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget *content = nullptr;
    // Covers the chart's construction only; anything thrown later, after this constructor, is not
    // caught here.
    try {
        content = checkedContent(inputs, m_message);
    } catch (...) {
        m_message = QStringLiteral("Error displaying chart: ")
                    + runtime::describeError(std::current_exception()).message;
        content = makeSimpleGraphMessage(m_message, inputs.height);
    }
    column->addWidget(content);
}

SimpleGraphXFormatter SimpleGraph::createDateOnlyFormatter()
{
    // Only integers are tested against the epoch range. A double of the same size falls through to
    // the plain text.
    return [](const SimpleGraphX &x) -> QString {
        if (std::holds_alternative<std::monostate>(x))
            return {};
        if (const auto *date = std::get_if<common::DateTime>(&x))
            return datetime::DateFormatHelper::formatMonthDayYear(*date);
        if (const auto *millis = std::get_if<std::int64_t>(&x);
            millis && *millis > epochMillisecondsFloor && *millis <= epochMillisecondsCeiling) {
            return datetime::DateFormatHelper::formatMonthDayYear(
                common::DateTime::fromMillisecondsSinceEpoch(*millis));
        }
        return simpleGraphPlainText(x);
    };
}

} // namespace tavrolo::graph
