#pragma once

#include "data/database/abstract_tags_table.h"
#include "features/tags/data/abstract_tag_model.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::tags {
class TagsNotifier;
}

namespace tavrolo::tags_ui {

struct TagListOptions
{
    std::function<void(const database::AbstractTag &)> onTagTap;
    /// None: the empty catalogue offers no "Create tag".
    std::function<void()> onCreateTag{};
    /// Where a notifier error goes; none: an error snackbar.
    std::function<void(const QString &)> showError{};
};

/// The catalogue as the registered tags notifier's table watch gives it: a progress indicator
/// until the first list, an empty state, or one entry per tag with its colour, source and type
/// code and a delete button. A notifier error is shown once until it clears.
class TagList final : public QWidget
{
    Q_OBJECT

public:
    explicit TagList(TagListOptions options, QWidget *parent = nullptr);
    ~TagList() override;

    [[nodiscard]] bool hasLoaded() const { return m_tags.has_value(); }

    [[nodiscard]] std::size_t entryCount() const { return m_tags ? m_tags->size() : 0; }

    /// Rebuilds the body when the list differs from the shown one in any field.
    void showTags(std::vector<tags::AbstractTagModel> tags);

private:
    void onTagsChanged();
    void rebuild();

    TagListOptions m_options;
    std::shared_ptr<tags::TagsNotifier> m_tagsNotifier;
    std::shared_ptr<void> m_watch;
    std::optional<std::vector<tags::AbstractTagModel>> m_tags;
    std::optional<QString> m_lastError;
    QVBoxLayout *m_body;
};

/// The tag manager: "Assign tags", the title, the create/close switch, then the list or the
/// create or edit form.
class TagListDialog final : public QWidget
{
    Q_OBJECT

public:
    explicit TagListDialog(bool isDialog, QWidget *parent = nullptr);

    [[nodiscard]] bool isFormShown() const { return m_formShown; }

    void showForm(std::optional<database::AbstractTag> edited);
    void showList();

private:
    void rebuild();

    bool m_isDialog;
    bool m_formShown = false;
    std::optional<database::AbstractTag> m_editedTag;
    QVBoxLayout *m_body;
};

/// Opens the tag manager: a kit dialog on the desktop, a page sheet titled "Tags" on phones.
/// Completes when it closes.
QCoro::Task<void> showTagListDialog(QWidget *context);

} // namespace tavrolo::tags_ui
