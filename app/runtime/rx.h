#pragma once

#include <QObject>

#include <utility>

namespace tavrolo::runtime {

/// The signal half of an observable value; templates cannot carry Q_OBJECT themselves.
class RxNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void changed();
};

/// An observable value: set() notifies only when the value changes, refresh() always.
/// revision() counts the changes, so a reader that copied the value can tell a notification
/// that changed nothing without comparing the values.
template<typename T>
class Rx final : public RxNotifier
{
public:
    explicit Rx(T initial = T{}, QObject *parent = nullptr)
        : RxNotifier(parent)
        , m_value(std::move(initial))
    {}

    [[nodiscard]] const T &value() const { return m_value; }

    [[nodiscard]] const T &operator()() const { return m_value; }

    /// Grows with every set() that changed the value and every update().
    [[nodiscard]] quint64 revision() const { return m_revision; }

    void set(T value)
    {
        if (m_value == value)
            return;
        m_value = std::move(value);
        ++m_revision;
        emit changed();
    }

    /// Changes the value in place and always notifies.
    template<typename Fn>
    void update(Fn &&mutate)
    {
        mutate(m_value);
        ++m_revision;
        emit changed();
    }

    void refresh() { emit changed(); }

private:
    T m_value;
    quint64 m_revision = 0;
};

} // namespace tavrolo::runtime
