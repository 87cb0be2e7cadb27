#include "platform/file_picker.h"

#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <qcoro/qcorosignal.h>

namespace tavrolo::platform {

namespace {

QString nameFilter(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return extensions.join(QStringLiteral(", ")).toUpper() + QStringLiteral(" files (")
           + patterns.join(u' ') + QLatin1Char(')');
}

// The dialog for one existing file still takes several quoted names in its name field and
// hands them all over, of which only the first would count. It says so and stays open instead.
class OneFileDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    static constexpr const char *oneFileOnly =
        "Choose one file: this dialog opens one file at a time.";

    void accept() override
    {
        if (selectedFiles().size() <= 1) {
            QFileDialog::accept();
            return;
        }
        // Opened, not executed: no event loop of its own.
        auto *notice = new QMessageBox(QMessageBox::Information,
                                       windowTitle(),
                                       QString::fromLatin1(oneFileOnly),
                                       QMessageBox::Ok,
                                       this);
        notice->setObjectName(QStringLiteral("file-dialog-one-file"));
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->open();
    }
};

// qCoro delivers the awaited signal through the dialog's own event queue: a dialog deleted on
// close takes that pending delivery with it, and its caller would wait for ever. The dialog is
// therefore deleted here, once its answer has been read.
QCoro::Task<std::optional<QString>> runDialog(QFileDialog *dialog)
{
    const QPointer guard(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog, &QFileDialog::finished);
    if (!guard)
        co_return std::nullopt;
    const QStringList files = guard->selectedFiles();
    guard->deleteLater();
    if (result != QDialog::Accepted || files.isEmpty())
        co_return std::nullopt;
    co_return files.constFirst();
}

} // namespace

QCoro::Task<std::optional<std::vector<PickedFile>>>
FilePicker::pickFilesWithBytes(QString title, QStringList extensions)
{
    const auto path = co_await pickFileToOpen(std::move(title), std::move(extensions));
    if (!path)
        co_return std::nullopt;
    QFile file(*path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    else
        logging::getLogger().warning(u"Could not read the chosen file " + *path + u": "
                                     + file.errorString());
    co_return std::vector<PickedFile>{{*path, std::move(bytes)}};
}

QCoro::Task<std::optional<QString>> DesktopFilePicker::pickFileToOpen(QString title,
                                                                      QStringList extensions)
{
    auto *dialog = new OneFileDialog(nullptr, title, {}, nameFilter(extensions));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    co_return co_await runDialog(dialog);
}

QCoro::Task<std::optional<QString>>
DesktopFilePicker::pickSaveLocation(QString title, QString suggestedName, QStringList extensions)
{
    auto *dialog = new QFileDialog(nullptr, title, {}, nameFilter(extensions));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!extensions.isEmpty())
        dialog->setDefaultSuffix(extensions.constFirst());
    dialog->selectFile(suggestedName);
    co_return co_await runDialog(dialog);
}

QCoro::Task<std::optional<QString>> DesktopFilePicker::pickDirectory(QString title)
{
    auto *dialog = new QFileDialog(nullptr, title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    co_return co_await runDialog(dialog);
}

std::shared_ptr<FilePicker> filePicker()
{
    if (auto registered = runtime::ServiceRegistry::instance().tryFind<FilePicker>())
        return registered;
    return std::make_shared<DesktopFilePicker>();
}

} // namespace tavrolo::platform
