#pragma once

#include "data/database/abstract_tags_table.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace tavrolo::settings_ui {

class AddOrUpdateTagView;
class SettingsTagsPageController;

/// Below this window width the tag page shows the list alone and edits in a sheet.
inline constexpr int tagsPageWideWidth = 1500;

/// The settings' "Tags" page: the tag catalogue with "Assign Tags" and "Add Tag", and the form
/// in a side card from 1500 px of window width on, else in a page sheet.
class SettingsTagsPage final : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsTagsPage(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);
    ~SettingsTagsPage() override;

    /// "Assign tags" and "Add tag": the header actions of the pushed page.
    [[nodiscard]] static std::vector<QWidget *> navigationActions(QWidget *page);

    [[nodiscard]] bool isWide() const;

    /// The side card's form; null while the card is closed.
    [[nodiscard]] AddOrUpdateTagView *sideForm() const { return m_sideForm; }

    void addTag();
    void selectTag(const database::AbstractTag &tag);
    void assignTags();

private:
    void rebuild();
    void syncSideCard();
    static QCoro::Task<void> openFormSheet(QPointer<SettingsTagsPage> page,
                                           std::optional<database::AbstractTag> tag);

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<SettingsTagsPageController> m_controller;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_content;
    QWidget *m_sideCard = nullptr;
    QHBoxLayout *m_row = nullptr;
    AddOrUpdateTagView *m_sideForm = nullptr;
    QString m_sideKey;
    std::optional<bool> m_builtWide;
};

} // namespace tavrolo::settings_ui
