#pragma once

#include "common/date_time.h"
#include "data/database/abstract_tags_table.h"
#include "features/training/session_routes/tag_model.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tavrolo::tags_ui {

using session_routes::TagModel;

/// Material blue, the colour a new tag starts with.
inline constexpr std::uint32_t defaultTagColor = 0xFF2196F3U;

/// "#" and the eight lower-case hex digits of the ARGB value.
[[nodiscard]] QString tagColorText(std::uint32_t argb);
/// The colour the text names, or the default blue when it names none.
[[nodiscard]] std::uint32_t tagColorOrDefault(const QString &text);
/// The tag's colour for drawing; grey when its text names no colour.
[[nodiscard]] std::uint32_t tagColorOrGrey(const QString &text);

/// "custom_" and the name; while that id is taken (a renamed tag keeps the id of its first
/// name), "_" and eight random hex digits are appended, so no stored tag is overwritten.
[[nodiscard]] QString newTagId(const QString &trimmedName,
                               const std::function<bool(const QString &)> &isTaken);

/// What the tag form writes: a new tag of the application, or the edited tag renamed (an
/// outside integration's tag keeps its type code).
[[nodiscard]] database::AbstractTag formTag(const QString &trimmedName,
                                            std::uint32_t color,
                                            const std::optional<database::AbstractTag> &edited,
                                            const QString &newId);

/// Validates and writes the tag form: the error text to show under the name, or none when the
/// tag was written.
QCoro::Task<std::optional<QString>> saveTagForm(QString typedName,
                                                std::uint32_t color,
                                                std::optional<database::AbstractTag> edited,
                                                runtime::ServiceRegistry &registry);

/// The assign form's input at the moment of "Assign".
struct AssignmentRequest
{
    common::DateTime selectedDate;
    std::optional<QString> sessionId;
    std::vector<database::AbstractTag> selectedTags;
    std::optional<QString> comment;
};

/// The rows one assign dialog has written, by (session or date, catalogue tag): a repeated
/// "Assign" after a failure writes only the pairs still missing.
class WrittenAssignments
{
public:
    [[nodiscard]] const TagModel *find(const AssignmentRequest &request,
                                       const database::AbstractTag &tag) const;
    void add(const AssignmentRequest &request, const database::AbstractTag &tag, TagModel model);

private:
    std::map<QString, TagModel> m_written;
};

struct AssignmentOutcome
{
    /// The tag models of the selection, in selection order; none when not all were written.
    std::optional<std::vector<TagModel>> tags;
    std::optional<QString> error;
};

/// One row per selected tag through the assign use case, in selection order; the first
/// failure stops it. Nothing selected is refused with "Please select a tag to assign".
QCoro::Task<AssignmentOutcome> assignSelectedTags(AssignmentRequest request,
                                                  std::shared_ptr<WrittenAssignments> written,
                                                  runtime::ServiceRegistry &registry);

/// A session the similar-sessions flow tags: its id and start.
struct TaggedSessionStart
{
    QString id;
    common::DateTime startTime;
};

struct BulkAssignmentOutcome
{
    /// Rows the selection stands for: sessions times tags.
    int count = 0;
    std::optional<QString> error;
};

/// Every selected tag on every selected session, session by session; pairs in `written` are
/// not written again and each written pair is added to it. The first failure stops it.
QCoro::Task<BulkAssignmentOutcome> assignTagsToSessions(std::vector<TaggedSessionStart> sessions,
                                                        std::vector<TagModel> tags,
                                                        std::shared_ptr<std::set<QString>> written,
                                                        runtime::ServiceRegistry &registry);

/// The score as a whole percentage, rounded.
[[nodiscard]] int similarityPercent(double score);

enum class SimilarityBand { high, medium, low };

/// At least 80 high, at least 60 medium, else low.
[[nodiscard]] SimilarityBand similarityBand(int percent);

/// "Assign 2 tags to 1 session" in the active language.
[[nodiscard]] QString similarSessionsAssignSummary(int tags, int sessions);
/// "1 tag assigned to selected sessions." or the count and " tags assigned ...".
[[nodiscard]] QString assignedTagsMessage(int count);

/// The sport with its first letter upper case and the rest lower case; "Unknown session"
/// when empty.
[[nodiscard]] QString sessionTitle(const QString &type);

} // namespace tavrolo::tags_ui
