#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace tavrolo::platform {

/// The link between two instances of the application of one user: a second instance hands a
/// deep link to the first and exits. The message is the link's UTF-8 bytes and one NUL byte;
/// the answer "1" means the first instance accepted it.
class InstanceLink
{
public:
    /// Decides whether a forwarded link is accepted: true when it was taken.
    using Receiver = std::function<bool(const QString &link)>;

    static constexpr qsizetype maxMessageBytes = 4096;
    /// The message of a start without a link: the running instance brings its window forward.
    /// No link is written so: a link begins with "tavrolo://".
    static constexpr char showRequest[] = "tavrolo-instance:show";
    static constexpr std::chrono::milliseconds answerTimeout{2000};

    virtual ~InstanceLink() = default;

    /// Sends the link to the instance that listens and waits for its answer, at most
    /// answerTimeout; true only for the answer "1". Blocks; needs no application object.
    [[nodiscard]] virtual bool forward(const QByteArray &link) = 0;

    /// Makes this instance the one that receives forwarded links, unless another one does;
    /// false then, or when listening is not possible. GUI thread; needs the event loop.
    virtual bool listen(Receiver receiver) = 0;

    [[nodiscard]] virtual bool isListening() const = 0;

    /// Whether another instance listens for forwarded links (a link it did not take must not
    /// start a second full instance beside it). Blocks briefly; needs no application object.
    [[nodiscard]] virtual bool anotherInstanceListens() const { return false; }
};

/// The instances' link over a local socket in the user's runtime folder, open to this user
/// only.
[[nodiscard]] std::unique_ptr<InstanceLink> createLocalInstanceLink();

/// The same over the socket at `socketPath` (tests).
[[nodiscard]] std::unique_ptr<InstanceLink> createLocalInstanceLink(const QString &socketPath);

/// The socket's path: "tavrolo.instance" in the user's runtime folder; empty when there is
/// none.
[[nodiscard]] QString defaultInstanceSocketPath();

} // namespace tavrolo::platform
