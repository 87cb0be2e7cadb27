#pragma once

#include "features/training/session_routes/tag_model.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace tavrolo::training_details_view {

/// The session's tag chips, each labelled with its tag's name (its type code when it has none)
/// in the tag's colour with a remove button, and, when `onAddTag` is given, the field that adds
/// a typed tag.
class SessionTagChips final : public QWidget
{
    Q_OBJECT

public:
    SessionTagChips(const std::vector<session_routes::TagModel> &tags,
                    std::function<void(QString tagId)> onRemove,
                    std::function<void(QString name)> onAddTag,
                    QWidget *parent = nullptr);
};

} // namespace tavrolo::training_details_view
