#pragma once

#include "common/date_time.h"
#include "features/tags/session_tag_writes.h"
#include "features/training/session_routes/tag_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::tags_ui {

using OnTagsSaved = std::function<void(std::vector<session_routes::TagModel>)>;

/// The one way to tag a session or a date: a kit dialog whose "Assign" writes the ticked tags
/// and reopens with the input and the error after a failed attempt, or below 850 a page sheet
/// whose confirm button writes and closes. After a session was tagged the similar-sessions flow
/// opens with the written tags. Resolves true when tags were written.
QCoro::Task<bool> showAssignTagDialog(QWidget *context,
                                      common::DateTime date,
                                      std::optional<QString> sessionId = std::nullopt,
                                      OnTagsSaved onSave = {});

/// The registered form of the dialog, for screens that look it up.
class RegisteredAssignTagDialog final : public tags::AssignTagDialog
{
public:
    QCoro::Task<bool> show(QWidget *context,
                           common::DateTime date,
                           std::optional<QString> sessionId,
                           OnTagsSaved onSave) override;
};

} // namespace tavrolo::tags_ui
