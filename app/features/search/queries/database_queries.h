#pragma once

#include "data/database/database_fwd.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/polar_activity_summary_table.h"
#include "data/database/polar_sleeps_table.h"
#include "data/database/training_sessions_table.h"
#include "data/search/tag_matches.h"
#include "features/search/models/search_models.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

// The searched tables of the relational store. Each query matches the LIKE patterns (ESCAPE
// '\') of its own columns, or a tag's span, newest first; with a limit it reads `limit` rows
// after `offset`, without one all rows. Database errors reach the caller.
namespace tavrolo::global_search {

using search::TagMatch;

/// What one provider's query is asked: the LIKE patterns, the matching tags and the page.
struct ProviderSearch
{
    QStringList patterns;
    std::vector<TagMatch> tags;
    std::optional<int> limit;
    int offset = 0;
};

class TrainingQuery
{
public:
    /// Sessions whose id or type matches, that start within a tag's time span, or that a
    /// matching tag assignment names.
    static QCoro::Task<std::vector<SearchResult>> query(database::TavroloDatabase &database,
                                                        ProviderSearch search);
    /// One session's hit; `now` stands in for a missing start time.
    [[nodiscard]] static SearchResult toResult(const database::TrainingSessionEntity &row,
                                               const common::DateTime &now);
};

class SleepQuery
{
public:
    /// Oura nights whose id, type or day matches, or whose day lies within a tag's days.
    static QCoro::Task<std::vector<SearchResult>> queryOura(database::TavroloDatabase &database,
                                                            ProviderSearch search);
    /// Polar nights whose date or device matches, or whose date lies within a tag's days.
    static QCoro::Task<std::vector<SearchResult>> queryPolar(database::TavroloDatabase &database,
                                                             ProviderSearch search);
    [[nodiscard]] static SearchResult toResult(const database::OuraSleep &row);
    [[nodiscard]] static SearchResult toResult(const database::PolarSleep &row);
};

class ActivityQuery
{
public:
    /// Oura days whose id matches, or whose day lies within a tag's days.
    static QCoro::Task<std::vector<SearchResult>> queryOura(database::TavroloDatabase &database,
                                                            ProviderSearch search);
    /// Polar days (within a tag's days, when a tag matched) whose integer id contains the
    /// text; the id test is part of the statement, so a page is never cut short by it.
    static QCoro::Task<std::vector<SearchResult>> queryPolar(database::TavroloDatabase &database,
                                                             ProviderSearch search);
    [[nodiscard]] static SearchResult toResult(const database::OuraActivity &row);
    [[nodiscard]] static SearchResult toResult(const database::PolarActivity &row);
};

/// The text a LIKE pattern looks for: its unescaped "%" dropped and its escapes undone.
[[nodiscard]] QString patternText(const QString &pattern);

} // namespace tavrolo::global_search
