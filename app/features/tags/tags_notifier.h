#pragma once

#include "data/database/abstract_tags_table.h"
#include "features/tags/data/abstract_tag_model.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::tags {

class AbstractTagRepository;
class SaveAbstractTagUseCase;
class UpdateAbstractTagUseCase;

/// The app-wide tag catalogue the screens listen to: it follows the abstract_tags table
/// through a watched read once initialised, so every change of the catalogue reaches every
/// listener without a reload. It never throws; errors are kept as the last error text.
class TagsNotifier : public QObject
{
    Q_OBJECT

public:
    TagsNotifier(std::shared_ptr<AbstractTagRepository> repository,
                 std::shared_ptr<SaveAbstractTagUseCase> saveAbstractTag,
                 std::shared_ptr<UpdateAbstractTagUseCase> updateAbstractTag,
                 QObject *parent = nullptr);
    ~TagsNotifier() override;

    /// Starts following the catalogue and reads the assignments once; does nothing while it
    /// follows it already.
    QCoro::Task<void> initialize();
    /// Reads every joined assignment again (the rows are not kept), then notifies.
    QCoro::Task<void> loadTypedTags();

    [[nodiscard]] std::vector<database::AbstractTag> abstractTags() const { return m_abstractTags; }

    /// Every catalogue tag for an empty text, else those whose name (custom name, else type
    /// code) contains the text, ignoring case, in catalogue order.
    [[nodiscard]] virtual std::vector<database::AbstractTag>
    getAbstractTagSuggestions(const QString &text) const;

    /// Through the save use case; the watched catalogue brings the new row.
    QCoro::Task<void> insertAbstractTag(database::AbstractTag tag);
    QCoro::Task<void> updateAbstractTag(QString id, database::AbstractTag tag);

    [[nodiscard]] const std::optional<QString> &lastError() const { return m_lastError; }

    /// A fresh watch of the catalogue per caller, until the handle is dropped.
    [[nodiscard]] std::shared_ptr<void>
    abstractTagsStream(std::function<void(std::vector<database::AbstractTag>)> onTags,
                       std::function<void(std::exception_ptr)> onError = {}) const;
    [[nodiscard]] std::shared_ptr<void>
    abstractTagModelsStream(std::function<void(std::vector<AbstractTagModel>)> onTags,
                            std::function<void(std::exception_ptr)> onError = {}) const;

    /// Stops following the catalogue; nothing is notified afterwards.
    void dispose();

    [[nodiscard]] bool isSubscribed() const { return m_subscription != nullptr; }

signals:
    void changed();

private:
    void notify();
    void recordError(std::optional<QString> text);

    std::shared_ptr<AbstractTagRepository> m_repository;
    std::shared_ptr<SaveAbstractTagUseCase> m_saveAbstractTag;
    std::shared_ptr<UpdateAbstractTagUseCase> m_updateAbstractTag;
    std::vector<database::AbstractTag> m_abstractTags;
    std::optional<QString> m_lastError;
    std::shared_ptr<void> m_subscription;
    bool m_disposed = false;
};

/// A tag's shown name: its custom name, else its type code.
[[nodiscard]] QString abstractTagName(const database::AbstractTag &tag);

} // namespace tavrolo::tags
