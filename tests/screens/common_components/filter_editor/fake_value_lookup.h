/*
 * Stands in for the lookup of filter values, recording what was asked and, if held, suspending
 * answers so that a test can choose the order in which they arrive.
 */
#pragma once

#include "screens/common_components/filter_editor/filter_value_lookup.h"

#include <QHash>
#include <QObject>
#include <qcoro/qcorosignal.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::filter_editor {

class LookupGate final : public QObject
{
    Q_OBJECT

public:
    void open() { emit opened(); }

signals:
    void opened();
};

/// Distinct values per variable; while held, each answer waits until its gate opens.
struct FakeValueLookup
{
    QHash<QString, QStringList> values;
    bool held = false;
    QStringList asked;
    std::vector<std::shared_ptr<LookupGate>> gates;

    FilterValueLookup lookup()
    {
        // The lambda keeps a pointer to this object, so the object must stay in place for as long
        // as the returned lookup or one of its suspended answers is in use.
        return [this](QString variable) -> QCoro::Task<QStringList> {
            asked << variable;
            if (held) {
                auto gate = std::make_shared<LookupGate>();
                gates.push_back(gate);
                co_await qCoro(gate.get(), &LookupGate::opened);
            }
            if (!values.contains(variable))
                throw std::runtime_error("unknown variable");
            co_return values.value(variable);
        };
    }
};

} // namespace tavrolo::filter_editor
