/*
 * Calculates the readiness score for the current moment and answers with it as plain text for the
 * model to read. The tool function fetches the sleep services, waits for the score and hands it to
 * readinessReport, which lays it out line by line. Success is a bare JSON string, while a failure
 * is a map with "success" false, so a caller has to tell the two apart by kind.
 */
#include "features/agent/tools/get_readiness_tool.h"

#include "common/date_time.h"
#include "features/sleep/sleep_services.h"
#include "features/wellness/readiness.h"
#include "features/wellness/readiness_service.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

QString readinessLevelLabel(wellness::ReadinessLevel level)
{
    switch (level) {
    case wellness::ReadinessLevel::optimal:
        return QStringLiteral("Optimal");
    case wellness::ReadinessLevel::good:
        return QStringLiteral("Good");
    case wellness::ReadinessLevel::reduced:
        return QStringLiteral("Reduced");
    case wellness::ReadinessLevel::poor:
        // Leaves the switch for the final return, which also covers a value outside the
        // enumeration.
        break;
    }
    return QStringLiteral("Poor");
}

QString readinessFactorText(const std::optional<int> &factor)
{
    // Tests whether there is a value, not its size: a factor of 0 prints "0", and only a missing
    // one prints "unavailable".
    return factor ? QString::number(*factor) : QStringLiteral("unavailable");
}

} // namespace

// Builds the report from the top down; a score of 82 at level good starts with "Readiness: 82/100
// (Good)". The four factor lines appear even without data, whereas the recommendation and the
// insights are left out when empty.
QString readinessReport(const wellness::ReadinessScore &score)
{
    QString report = QStringLiteral("Readiness: %1/100 (%2)\n")
                         .arg(score.score)
                         .arg(readinessLevelLabel(score.level));
    if (!score.recommendation.isEmpty())
        report += QStringLiteral("Recommendation: ") + score.recommendation + QLatin1Char('\n');
    report += QStringLiteral("\nFactors:\n");
    report +=
        QStringLiteral("  Sleep: ") + readinessFactorText(score.factors.sleep) + QLatin1Char('\n');
    report +=
        QStringLiteral("  HRV: ") + readinessFactorText(score.factors.hrv) + QLatin1Char('\n');
    report += QStringLiteral("  RHR: ") + readinessFactorText(score.factors.restingHr)
              + QLatin1Char('\n');
    report +=
        QStringLiteral("  TSB: ") + readinessFactorText(score.factors.tsb) + QLatin1Char('\n');
    if (!score.insights.isEmpty()) {
        report += QStringLiteral("\nInsights:\n");
        for (const QString &insight : score.insights)
            report += QStringLiteral("  - ") + insight + QLatin1Char('\n');
    }
    // Each part ends its own line, so the text always has a newline too many at the end; it is cut
    // here whichever part came last.
    while (!report.isEmpty() && report.back().isSpace())
        report.chop(1);
    return report;
}

QCoro::Task<ToolMap> getReadinessTool(runtime::ServiceRegistry &registry, ToolMap /*arguments*/)
{
    QString error;
    try {
        auto services = registry.tryFind<sleep::SleepServices>();
        // Missing services are thrown into the catch below, so they are logged and answered in the
        // same way as a failed calculation.
        if (!services)
            throw std::runtime_error("the sleep data is not available");
        const wellness::ReadinessScore score =
            co_await wellness::calculateReadiness(*services, common::DateTime::now());
        // The text is wrapped as a JSON string, without the "success" field that the failure
        // answer carries.
        co_return ToolMap(readinessReport(score).toStdString());
    } catch (...) {
        error = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error in getReadinessTool"), error);
    }
    const QString text = QStringLiteral("Error retrieving readiness score: ") + error;
    co_return ToolMap{{"success", false}, {"error", text.toStdString()}};
}

} // namespace tavrolo::agent_tools
