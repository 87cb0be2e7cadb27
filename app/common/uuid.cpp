#include "common/uuid.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

#include <mutex>

namespace tavrolo::common {

QString generateUuidV4()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString generateUuidV1()
{
    // 100-ns intervals since 1582-10-15, the UUID epoch.
    constexpr quint64 gregorianOffset = 0x01B21DD213814000ULL;
    // Ids may be made on worker threads: the last time stamp is shared state.
    static std::mutex mutex;
    static quint64 lastTime = 0;
    static quint16 clockSequence =
        static_cast<quint16>(QRandomGenerator::global()->bounded(0x4000));
    quint64 time =
        static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) * 10000 + gregorianOffset;
    {
        const std::lock_guard lock(mutex);
        if (time <= lastTime)
            time = lastTime + 1;
        lastTime = time;
    }

    QUuid uuid;
    uuid.data1 = static_cast<uint>(time & 0xFFFFFFFFU);
    uuid.data2 = static_cast<ushort>((time >> 32) & 0xFFFFU);
    uuid.data3 = static_cast<ushort>(((time >> 48) & 0x0FFFU) | 0x1000U);
    uuid.data4[0] = static_cast<uchar>(((clockSequence >> 8) & 0x3FU) | 0x80U);
    uuid.data4[1] = static_cast<uchar>(clockSequence & 0xFFU);
    // A random node id with the multicast bit set, as RFC 4122 asks for non-MAC nodes.
    for (int i = 2; i < 8; ++i)
        uuid.data4[i] = static_cast<uchar>(QRandomGenerator::global()->bounded(256));
    uuid.data4[2] |= 0x01U;
    return uuid.toString(QUuid::WithoutBraces);
}

} // namespace tavrolo::common
