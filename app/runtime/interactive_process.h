#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace tavrolo::runtime {

/// How a started program ended.
struct ProcessExit
{
    /// Set when the program could not be started; the other fields then mean nothing.
    QString failure;
    int exitCode = -1;
    /// The signal that ended it, 0 when it exited by itself.
    int signal = 0;
};

/// A started program whose input and output stay open: writes to its input, its output line by
/// line, its error output as it comes, and how it ended. Lives on the thread that started it;
/// a receiver that is done with it deletes it later, never inside one of its signals.
class InteractiveProcess : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Queued behind what was written before, also while the program is still starting.
    virtual void write(const QByteArray &data) = 0;
    /// Ends the program at once; `finished` follows.
    virtual void kill() = 0;
    /// The operating system's id while it runs, else 0.
    [[nodiscard]] virtual qint64 processId() const = 0;

signals:
    /// One line of output, without its line break.
    void outputLine(const QByteArray &line);
    /// A line grew past the cap it was started with; nothing more is read from the output.
    void outputOverflow();
    void errorOutput(const QByteArray &chunk);
    void finished(const tavrolo::runtime::ProcessExit &exit);
};

} // namespace tavrolo::runtime
