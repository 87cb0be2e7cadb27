#pragma once

#include <QString>
#include <QWidget>

namespace tavrolo::display_blocks {

/// Opens a folder in the system's file browser through the URL launcher, with the file URL of
/// its absolute path; a missing folder is created first, with its parents. False, and logged,
/// when the folder cannot be created or opened.
bool openFolderLocation(const QString &path);

enum class PathStyle { Card, Simple };

/// A titled, underlined folder path: a press opens the folder (creating it first), the right
/// button offers to copy the path or open it.
class TavroloClickablePath final : public QWidget
{
    Q_OBJECT

public:
    TavroloClickablePath(QString title,
                         QString path,
                         PathStyle style = PathStyle::Card,
                         QWidget *parent = nullptr);

    /// Opens the folder; shows "Could not open file location" when that fails.
    void openLocation();
    /// Puts the path on the clipboard and says so.
    void copyPath();

    [[nodiscard]] const QString &path() const { return m_path; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showMenu(QPoint position);

    QString m_title;
    QString m_path;
    PathStyle m_style;
};

} // namespace tavrolo::display_blocks
