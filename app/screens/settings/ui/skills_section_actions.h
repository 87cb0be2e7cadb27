#pragma once

#include "runtime/tasks.h"

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavrolo::settings_ui {

/// The skill operations both skills pages share. `context` is the calling page; notices and
/// `refresh` (a rebuild of it) run only while it is shown.
class SkillsSectionActions final
{
public:
    using Refresh = std::function<void()>;

    /// Loads the store with the stored skill switches; whether it is loaded.
    static QCoro::Task<bool> loadSkills(QWidget *context, Refresh refresh);
    /// A page's first load: `finished` gets the text shown in place of the lists ("Failed to
    /// load skills"), none when the store loaded; only while the page is shown.
    static QCoro::Task<void> loadForPage(QWidget *context,
                                         Refresh refresh,
                                         std::function<void(std::optional<QString>)> finished);
    /// Switches the skill and saves the switches in the settings.
    static QCoro::Task<void>
    toggleSkill(QWidget *context, bool enabled, QString name, Refresh refresh);
    /// Deletes the user's skill once the user confirms.
    static QCoro::Task<void> deleteSkill(QWidget *context, QString name, Refresh refresh);
    /// Stores a copy named with "-copy".
    static QCoro::Task<void> duplicateSkill(QWidget *context, QString name, Refresh refresh);
    /// The skill as SKILL.md text in the dialog "Share".
    static void showShareDialog(QWidget *context, const QString &name);
    /// The dialog "Import skill"; an import refreshes and closes it.
    static void showImportDialog(QWidget *context, Refresh refresh);
};

/// A skills page's first load: rebuilt by its sync() as the store fills, then told the outcome
/// through finishLoading(error) while it is shown.
template<typename Page>
void startSkillsLoad(Page *page)
{
    const QPointer<Page> self(page);
    runtime::fireAndForget(SkillsSectionActions::loadForPage(
                               page,
                               [self] {
                                   if (self)
                                       self->sync();
                               },
                               [self](std::optional<QString> error) {
                                   if (self)
                                       self->finishLoading(std::move(error));
                               }),
                           QStringLiteral("skills load"));
}

} // namespace tavrolo::settings_ui
