#pragma once

#include <QMetaObject>
#include <QObject>

#ifndef Q_MOC_RUN
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/rx.h"
#endif

#include <vector>

namespace tavrolo::widget_controllers {

class WidgetStateNotifier;

/// A plain copy of one controller observable, kept current by a WidgetStateNotifier.
template<typename T>
class MirroredField
{
public:
    [[nodiscard]] const T &value() const { return m_value; }

    [[nodiscard]] const T &operator()() const { return m_value; }

private:
    friend class WidgetStateNotifier;

    T m_value{};
    /// The source's revision when the value was last compared with it.
    quint64 m_revision = 0;
};

/// The base of the adapters through which views of the shared UI library read a widget
/// controller. An adapter is a list of fields: its constructor finds its controller once
/// (getWidgetController under the widget's id), keeps it, and calls mirror() for each observable
/// in a fixed order. changed() fires when a mirrored value really changes and when
/// updateWidget() gets a different definition. The controller outlives its adapters.
class WidgetStateNotifier : public QObject
{
    Q_OBJECT

public:
    explicit WidgetStateNotifier(widget_spec::TavroloWidgetSpecV2 spec, QObject *parent = nullptr);
    ~WidgetStateNotifier() override;

    [[nodiscard]] const widget_spec::TavroloWidgetSpecV2 &spec() const { return m_spec; }

    /// Stores and notifies only when the definition differs from the held one; the controller is
    /// not touched.
    void updateWidget(widget_spec::TavroloWidgetSpecV2 spec);

    /// Cancels the subscriptions in the order they were made; no notification follows.
    void dispose();

signals:
    void changed();

protected:
    /// Subscribes field to source and copies its current value. The source's owner must
    /// outlive this adapter (hold the controller). A notification of an unchanged revision (a
    /// refresh) is dropped before the values are compared: long series lists are re-published
    /// after every run.
    template<typename T>
    void mirror(MirroredField<T> &field, const runtime::Rx<T> &source)
    {
        mirror(field, source, [](const T &held, const T &fresh) { return held == fresh; });
    }

    /// As above, with the kind's own test of an unchanged value (held, fresh).
    template<typename T, typename Unchanged>
    void mirror(MirroredField<T> &field, const runtime::Rx<T> &source, Unchanged unchanged)
    {
        m_subscriptions.push_back(connect(
            &source, &runtime::RxNotifier::changed, this, [this, &field, &source, unchanged] {
                if (field.m_revision == source.revision())
                    return;
                field.m_revision = source.revision();
                if (unchanged(field.m_value, source.value()))
                    return;
                field.m_value = source.value();
                emit changed();
            }));
        field.m_value = source.value();
        field.m_revision = source.revision();
    }

private:
    widget_spec::TavroloWidgetSpecV2 m_spec;
    std::vector<QMetaObject::Connection> m_subscriptions;
    bool m_disposed = false;
};

} // namespace tavrolo::widget_controllers
