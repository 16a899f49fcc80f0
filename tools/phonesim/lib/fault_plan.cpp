#include "fault_plan.h"

namespace phonesim {

void FaultPlan::setSilent(bool silent) {
    QMutexLocker lock(&mutex);
    isSilent = silent;
}

void FaultPlan::setErrorOn(const QByteArray& prefix) {
    QMutexLocker lock(&mutex);
    errorPrefix = prefix.toUpper();
}

void FaultPlan::loseReply(int nth) {
    QMutexLocker lock(&mutex);
    planned.insert(replies + qMax(1, nth), {Kind::Lose, 0});
}

void FaultPlan::truncateReply(int nth, int keep) {
    QMutexLocker lock(&mutex);
    planned.insert(replies + qMax(1, nth), {Kind::Truncate, keep});
}

void FaultPlan::garbleReply(int nth, int count) {
    QMutexLocker lock(&mutex);
    planned.insert(replies + qMax(1, nth), {Kind::Garble, qMax(1, count)});
}

void FaultPlan::dropAfter(qint64 bytes, bool hangUpLine) {
    QMutexLocker lock(&mutex);
    dropBudget = qMax<qint64>(0, bytes);
    hangUp = hangUpLine;
    isDropped = dropBudget == 0;
}

void FaultPlan::restore() {
    QMutexLocker lock(&mutex);
    isDropped = false;
    isSilent = false;
    hangUp = false;
    dropBudget = -1;
}

void FaultPlan::clear() {
    QMutexLocker lock(&mutex);
    isSilent = isDropped = hangUp = false;
    dropBudget = -1;
    errorPrefix.clear();
    planned.clear();
}

bool FaultPlan::silent() const {
    QMutexLocker lock(&mutex);
    return isSilent;
}

bool FaultPlan::dropped() const {
    QMutexLocker lock(&mutex);
    return isDropped;
}

bool FaultPlan::hangUpWanted() const {
    QMutexLocker lock(&mutex);
    return isDropped && hangUp;
}

bool FaultPlan::answersError(const QByteArray& commandLine) const {
    QMutexLocker lock(&mutex);
    return !errorPrefix.isEmpty() && commandLine.trimmed().toUpper().startsWith(errorPrefix);
}

QByteArray FaultPlan::shape(const QByteArray& reply) {
    QMutexLocker lock(&mutex);
    ++replies;
    QByteArray out = reply;
    const QList<Planned> now = planned.values(replies);
    planned.remove(replies);
    for (const Planned& fault : now) {
        switch (fault.kind) {
        case Kind::Lose:
            return {};
        case Kind::Truncate:
            out.truncate(fault.amount < 0 ? out.size() / 2 : qMin<qsizetype>(fault.amount, out.size()));
            break;
        case Kind::Garble: {
            QByteArray garbage;
            for (int i = 0; i < fault.amount; ++i)
                garbage.append(char(noise() & 0xFF));
            out.prepend(garbage);
            break;
        }
        }
    }
    return out;
}

qint64 FaultPlan::allowOutput(qint64 wanted) const {
    QMutexLocker lock(&mutex);
    if (isDropped)
        return 0;
    return dropBudget < 0 ? wanted : qMin(wanted, dropBudget);
}

void FaultPlan::noteOutput(qint64 sent) {
    QMutexLocker lock(&mutex);
    if (dropBudget < 0)
        return;
    dropBudget = qMax<qint64>(0, dropBudget - sent);
    if (dropBudget == 0)
        isDropped = true;
}

}  // namespace phonesim
