#pragma once

#include "common/result.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::home {

/// The extensions the file dialogs of dashboard files offer.
[[nodiscard]] QStringList dashboardFileExtensions();

/// Dashboards as a dashboard file holds them: name and widgets, in document order.
using NamedDashboards =
    std::vector<std::pair<QString, std::vector<widget_spec::TavroloWidgetSpecV2>>>;

/// A file larger than this is not read for an import.
inline constexpr std::int64_t maxImportFileBytes = 10 * 1024 * 1024;

/// The dashboards of a dashboard file: an object whose array members are dashboards (other
/// members are ignored), each element a version-2 widget given a fresh id. A leading byte-order
/// mark and surrounding white space are dropped and every string value is trimmed. Fails with the
/// message to show after "Invalid JSON format: "; the first failure ends the reading.
[[nodiscard]] common::Result<NamedDashboards, QString> parseDashboardJson(const QString &text);

/// The text of a file chosen for an import: UTF-8 of at most maxImportFileBytes. Fails with
/// the message to show after "Error reading file: ".
[[nodiscard]] common::Result<QString, QString> readDashboardFile(const QString &path);

/// Writes the text as UTF-8, replacing the file whole or not at all; the reason when it failed.
[[nodiscard]] std::optional<QString> writeJsonFile(const QString &path, const QString &text);

/// The text of a dashboard file holding the one dashboard: indented by two spaces, non-ASCII
/// characters as they are.
[[nodiscard]] QString
dashboardExportJson(const QString &name,
                    const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets);
/// The map form of one widget, encoded as a dashboard file is.
[[nodiscard]] QString widgetExportJson(const widget_spec::TavroloWidgetSpecV2 &widget);

/// Characters file systems refuse and control characters become "_", then every run of white
/// space becomes one "_".
[[nodiscard]] QString sanitizeFileName(const QString &text);
/// "<name, lower-cased and cleaned>_dashboard.json".
[[nodiscard]] QString suggestedDashboardFileName(const QString &dashboardName);
/// "<title, lower-cased and cleaned>_widget.json".
[[nodiscard]] QString suggestedWidgetFileName(const QString &widgetTitle);

} // namespace tavrolo::home
