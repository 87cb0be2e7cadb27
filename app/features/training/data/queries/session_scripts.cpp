#include "features/training/data/queries/session_scripts.h"

#include <stdexcept>

namespace tavrolo::training {

// Readers of scripts (the comparison graph, the per-day evaluation) are handed stores that
// only list; a write through one of those is a programming error, reported as the failure.

QCoro::Task<void> AbstractCustomScriptRepository::saveScript(
    QString, QString, ScriptType, QStringList, std::vector<metric_query::TavroloQuerableMetric>)
{
    throw std::logic_error("This script store cannot save scripts");
    co_return;
}

QCoro::Task<void> AbstractCustomScriptRepository::deleteScript(QString)
{
    throw std::logic_error("This script store cannot delete scripts");
    co_return;
}

} // namespace tavrolo::training
