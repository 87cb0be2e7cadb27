#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "l10n/app_localizations.h"

#include <QString>

#include <vector>

namespace tavrolo::dashboard {

/// One ready-made dashboard: its template id and its widgets.
struct PremadeTemplate
{
    QString templateId;
    std::vector<widget_spec::TavroloWidgetSpecV2> widgets;
};

/// The running, cycling and sleep templates, in that order, filtered on the given training and
/// recovery integrations ("garmin", "polar", ...). Every call makes new widget ids, metric keys
/// and filter ids.
[[nodiscard]] std::vector<PremadeTemplate>
getPremadeDashboards(const l10n::AppLocalizations &localizations,
                     const QString &trainingIntegration,
                     const QString &recoveryIntegration);

/// The display name of a template id; any other id is its own name.
[[nodiscard]] QString premadeTemplateDisplayName(const QString &templateId,
                                                 const l10n::AppLocalizations &localizations);

} // namespace tavrolo::dashboard
