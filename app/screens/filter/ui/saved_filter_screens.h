#pragma once

#include "core/widget_spec/tavrolo_filter.h"
#include "features/filter/repository/saved_tavrolo_filter.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloTextField;
}

namespace tavrolo::filter {
class AbstractTavroloFilterRepository;
class DeleteFilterUseCase;
class SaveFilterUseCase;
} // namespace tavrolo::filter

namespace tavrolo::filter_ui {

/// The content of the save dialog: the name, the filters as chips and "Cancel" / "Save".
class TavroloFilterSaveView final : public QWidget
{
    Q_OBJECT

public:
    TavroloFilterSaveView(std::vector<widget_spec::TavroloFilter> filters,
                          std::shared_ptr<filter::SaveFilterUseCase> save,
                          QWidget *parent = nullptr);

    [[nodiscard]] kit::TavroloTextField *nameField() const { return m_name; }

    [[nodiscard]] const QString &errorText() const { return m_error; }

    /// Stores the filters under the trimmed name, each with a fresh id; closes the dialog and
    /// toasts "Filter saved", or shows the failure under the name and stays open.
    QCoro::Task<void> save();

signals:
    void saved();

private:
    std::vector<widget_spec::TavroloFilter> m_filters;
    std::shared_ptr<filter::SaveFilterUseCase> m_save;
    kit::TavroloTextField *m_name;
    QString m_error;
};

/// The saved filters as rows: tapping one chooses it, its delete button deletes it.
class SavedFilterList final : public QWidget
{
    Q_OBJECT

public:
    using Action = std::function<void(const filter::SavedTavroloFilter &)>;

    SavedFilterList(std::vector<filter::SavedTavroloFilter> filters,
                    Action onChoose,
                    Action onDelete,
                    QWidget *parent = nullptr);
};

/// The content of the list dialog: its title, a divider and the stored filters, read when it
/// opens and again after each deletion. Choosing one closes it with that filter.
class SavedFilterListDialog final : public QWidget
{
    Q_OBJECT

public:
    SavedFilterListDialog(std::shared_ptr<filter::AbstractTavroloFilterRepository> repository,
                          std::shared_ptr<filter::DeleteFilterUseCase> remove,
                          QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<filter::SavedTavroloFilter> &filters() const
    {
        return m_filters;
    }

    QCoro::Task<void> load();
    QCoro::Task<void> deleteFilter(QString id);

signals:
    void chosen(const filter::SavedTavroloFilter &filter);

private:
    void showFilters(std::vector<filter::SavedTavroloFilter> filters);

    std::shared_ptr<filter::AbstractTavroloFilterRepository> m_repository;
    std::shared_ptr<filter::DeleteFilterUseCase> m_delete;
    std::vector<filter::SavedTavroloFilter> m_filters;
    QVBoxLayout *m_listHolder;
    QWidget *m_list = nullptr;
};

/// The save dialog, 600 wide; completes when it closes.
QCoro::Task<void> showTavroloFilterSaveDialog(QWidget *context,
                                              std::vector<widget_spec::TavroloFilter> filters);

/// The list dialog, 600 by 600: the chosen filter, or none when it was closed otherwise.
QCoro::Task<std::optional<filter::SavedTavroloFilter>> showSavedFilterListDialog(QWidget *context);

/// Registers the dialogs every filter editor offers in its menu.
void registerSavedFilterDialogs(runtime::ServiceRegistry &registry);

} // namespace tavrolo::filter_ui
