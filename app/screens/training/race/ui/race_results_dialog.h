#pragma once

#include "features/training/race/race_result.h"
#include "screens/training/race/ui/race_comparisons.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavrolo::race {

class RaceResultsHistoryView;
class RaceResultsRepository;
class RaceResultsWatch;

/// The athlete the results are graded for; asked again whenever the list is shown.
using RaceAthleteReader = std::function<RaceAthlete()>;

/// The athlete of the registered athlete settings holder (its gender; no birth year yet), or of
/// the default settings when none is registered.
[[nodiscard]] RaceAthlete registeredRaceAthlete();

struct RaceResultsDialogOptions
{
    std::optional<RaceResult> prefill{};
    /// In the desktop dialog the history and the form each scroll within 440 pixels.
    bool asDialog = true;
    RaceAthleteReader athlete = &registeredRaceAthlete;
};

/// The history of stored race results and the form that adds one. Reads and writes through
/// the registered RaceResultsRepository; the live list keeps the history current.
class RaceResultsDialog final : public QWidget
{
    Q_OBJECT

public:
    explicit RaceResultsDialog(RaceResultsDialogOptions options, QWidget *parent = nullptr);
    ~RaceResultsDialog() override;

    [[nodiscard]] bool isShowingForm() const { return m_showAddForm; }

    /// "Add race" and "Back".
    void showForm(bool show);

    /// Asks first; deletes only when confirmed. A failure is logged and shown in a toast.
    QCoro::Task<void> confirmAndDelete(RaceResult result);

    /// The form's submit: stores the result and returns to the list; a failure is logged and
    /// shown in a toast, and the form stays.
    QCoro::Task<void> submit(RaceResult result);

private:
    void rebuild();
    QWidget *buildList();
    QWidget *buildAddForm();
    void syncHistory();

    RaceResultsDialogOptions m_options;
    std::shared_ptr<RaceResultsRepository> m_repository;
    std::unique_ptr<RaceResultsWatch> m_watch;
    bool m_showAddForm;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    RaceResultsHistoryView *m_history = nullptr;
};

} // namespace tavrolo::race
