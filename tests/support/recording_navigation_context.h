/*
 * Stands in for the root view by turning each snackbar call into one line of text in `shown`, in
 * call order across the three kinds, so a test can compare the whole sequence.
 */
#pragma once

#include "common/navigation_context.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <vector>

namespace tavrolo::testing {

/// A mounted desktop-wide root view that records the snackbars shown, as
/// "error|title: message".
class RecordingNavigationContext final : public common::NavigationContext
{
public:
    bool isMounted() const override { return true; }

    double logicalWidth() const override { return 1440; }

    QCoro::Task<void> showErrorSnackbar(QString title, QString message) override
    {
        shown.push_back(QStringLiteral("error|") + title + QStringLiteral(": ") + message);
        // Makes the function a coroutine. A QCoro task starts running at once, so the entry is
        // already in `shown` when the call returns, awaited or not.
        co_return;
    }

    QCoro::Task<void> showSuccessSnackbar(QString title, QString message) override
    {
        shown.push_back(QStringLiteral("success|") + title + QStringLiteral(": ") + message);
        co_return;
    }

    QCoro::Task<void> showInfoSnackbar(QString title, QString message) override
    {
        shown.push_back(QStringLiteral("info|") + title + QStringLiteral(": ") + message);
        co_return;
    }

    std::vector<QString> shown;
};

} // namespace tavrolo::testing
