#pragma once

#include "features/training/race/race_result.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::race {

/// A live list of all race results, newest race first: loaded when created and again after
/// every change of the stored results. A newer load always wins over an older one.
class RaceResultsWatch : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// None until the first load has completed.
    [[nodiscard]] const std::optional<std::vector<RaceResult>> &results() const
    {
        return m_results;
    }

signals:
    /// A fresh list is in results().
    void resultsChanged();
    /// A load failed; results() keeps the last list.
    void failed(const QString &message);

protected:
    void publish(std::vector<RaceResult> results)
    {
        m_results = std::move(results);
        emit resultsChanged();
    }

private:
    std::optional<std::vector<RaceResult>> m_results;
};

/// The athlete's race results. Storage errors reach the caller.
class RaceResultsRepository
{
public:
    virtual ~RaceResultsRepository() = default;

    [[nodiscard]] virtual std::unique_ptr<RaceResultsWatch> watchAll() = 0;
    /// Inserts the result, or replaces every value of the stored result with its id.
    virtual QCoro::Task<void> upsert(RaceResult result) = 0;
    /// Removes the result with that id; nothing happens when there is none.
    virtual QCoro::Task<void> deleteResult(QString id) = 0;
};

} // namespace tavrolo::race
