#pragma once

#include "features/training/race/race_result.h"
#include "screens/training/race/ui/race_comparisons.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::race {

/// The stored results as comparison cards, newest race first, with the age-grading hint when
/// the birth year is unknown. It does not scroll by itself.
class RaceResultsHistoryView final : public QWidget
{
    Q_OBJECT

public:
    explicit RaceResultsHistoryView(std::function<void(const RaceResult &)> onDelete,
                                    QWidget *parent = nullptr);

    /// Shows the list; comparing is skipped when the list and the athlete are unchanged.
    void setResults(const std::vector<RaceResult> &results, const RaceAthlete &athlete);

private:
    void rebuild();

    std::function<void(const RaceResult &)> m_onDelete;
    std::vector<RaceResult> m_results;
    RaceAthlete m_athlete;
    RaceComparisonMemo m_memo;
    QVBoxLayout *m_column;
};

} // namespace tavrolo::race
