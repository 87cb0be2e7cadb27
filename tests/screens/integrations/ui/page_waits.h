#pragma once

#include "support/wait_for.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

namespace tavrolo::integrations::testing {

/// Runs the event loop until the condition holds; false when the time runs out first. The
/// pages' requests go through a local server, so they get more time than the default.
inline bool waitFor(const std::function<bool()> &condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    return tavrolo::testing::waitFor(condition, timeout);
}

/// The first widget of the name below the root that its window shows, or null.
inline QWidget *shownOnPage(QWidget *root, const QString &name)
{
    for (QWidget *widget : root->findChildren<QWidget *>(name)) {
        if (widget->isVisibleTo(root->window()))
            return widget;
    }
    return nullptr;
}

/// The text of the shown button of the name, or "<none>".
inline QString shownButtonText(QWidget *root, const QString &name)
{
    auto *button = qobject_cast<QAbstractButton *>(shownOnPage(root, name));
    return button ? button->text() : QStringLiteral("<none>");
}

} // namespace tavrolo::integrations::testing
