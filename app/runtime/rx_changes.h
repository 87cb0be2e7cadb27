#pragma once

#include "runtime/rx.h"

#include <initializer_list>

namespace tavrolo::runtime {

/// Runs `slot` on `receiver` whenever one of the values changes; the connections end with the
/// receiver.
template<typename Receiver, typename Slot>
void connectChanges(std::initializer_list<RxNotifier *> values, Receiver *receiver, Slot slot)
{
    for (RxNotifier *value : values) {
        QObject::connect(value, &RxNotifier::changed, receiver, slot);
    }
}

} // namespace tavrolo::runtime
