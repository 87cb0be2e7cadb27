#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

/// "LAPS": one row per lap with the chosen columns; columns with data are added from a dropdown
/// and removed with their chip. A new table starts from the default columns of its layout.
class SessionLapsTable final : public QWidget
{
    Q_OBJECT

public:
    SessionLapsTable(const training::TrainingSession &session,
                     bool miles,
                     bool phone,
                     QWidget *parent = nullptr);
    ~SessionLapsTable() override;

    [[nodiscard]] const QStringList &visibleColumnIds() const { return m_visible; }

    /// Appends a column at the right end, as choosing it in the dropdown does.
    void addColumn(const QString &id);
    void removeColumn(const QString &id);

private:
    void rebuild();

    struct Data;
    std::unique_ptr<Data> m_data;
    QStringList m_visible;
    bool m_phone;
    QWidget *m_body = nullptr;
};

} // namespace tavrolo::training_details_view
