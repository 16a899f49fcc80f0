// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault_plan.h"

namespace phonesim {

namespace {

// The setters store prefixes trimmed and uppercased, so only the command line is normalised here;
// an empty prefix matches no line.
bool startsWithNoCase(const QByteArray& text, const QByteArray& prefix) {
    return !prefix.isEmpty() && text.trimmed().toUpper().startsWith(prefix);
}

}  // namespace

void FaultPlan::setSilent(bool silent) {
    QMutexLocker lock(&mutex);
    isSilent = silent;
}

void FaultPlan::setErrorOn(const QByteArray& prefix) {
    QMutexLocker lock(&mutex);
    errorPrefix = prefix.trimmed().toUpper();
}

void FaultPlan::setCmsErrorOn(const QByteArray& prefix, int code) {
    QMutexLocker lock(&mutex);
    cmsPrefix = prefix.trimmed().toUpper();
    cmsCode = code;
}

void FaultPlan::loseReply(int nth) {
    QMutexLocker lock(&mutex);
    // nth counts from the replies shaped so far: after 3 replies, loseReply(2) plans for reply 5.
    // Several faults may be planned for one reply.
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

void FaultPlan::delayReply(int nth, Milliseconds delay) {
    QMutexLocker lock(&mutex);
    // Negative delays become 0.
    planned.insert(replies + qMax(1, nth), {Kind::Delay, qMax<qint64>(0, delay.count())});
}

void FaultPlan::delayRequests(const QByteArray& kind, Milliseconds delay) {
    QMutexLocker lock(&mutex);
    const QByteArray key = kind.trimmed().toUpper();
    // A zero or negative delay, or a blank kind, removes that kind instead of adding it.
    if (delay.count() > 0 && !key.isEmpty())
        slowKinds.insert(key, delay);
    else
        slowKinds.remove(key);
}

void FaultPlan::refuseRequest(int nth, quint8 code, const QByteArray& kind) {
    QMutexLocker lock(&mutex);
    // nth becomes the countdown of matching requests left before this refusal fires.
    refusals.append({qMax(1, nth), code, kind.trimmed().toUpper()});
}

void FaultPlan::dropAfter(qint64 bytes, bool hangUpLine) {
    QMutexLocker lock(&mutex);
    dropBudget = qMax<qint64>(0, bytes);
    hangUp = hangUpLine;
    // A budget of 0 drops the line at once; any other value starts it live.
    isDropped = dropBudget == 0;
}

void FaultPlan::dropAfterReceived(qint64 bytes, bool hangUpLine) {
    QMutexLocker lock(&mutex);
    receiveBudget = qMax<qint64>(0, bytes);
    hangUp = hangUpLine;
    isDropped = receiveBudget == 0;
}

// Brings the line back and lifts silence, but keeps the error prefixes, planned reply faults, slow
// kinds and refusals, which only clear() empties.
void FaultPlan::restore() {
    QMutexLocker lock(&mutex);
    isDropped = false;
    isSilent = false;
    hangUp = false;
    dropBudget = -1;
    receiveBudget = -1;
}

void FaultPlan::clear() {
    QMutexLocker lock(&mutex);
    isSilent = isDropped = hangUp = false;
    dropBudget = receiveBudget = -1;
    errorPrefix.clear();
    cmsPrefix.clear();
    currentKind.clear();
    planned.clear();
    slowKinds.clear();
    refusals.clear();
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
    // A hang-up is reported only once the line has actually dropped.
    return isDropped && hangUp;
}

bool FaultPlan::answersError(const QByteArray& commandLine) const {
    QMutexLocker lock(&mutex);
    return startsWithNoCase(commandLine, errorPrefix);
}

std::optional<int> FaultPlan::cmsErrorFor(const QByteArray& commandLine) const {
    QMutexLocker lock(&mutex);
    if (!startsWithNoCase(commandLine, cmsPrefix))
        return std::nullopt;
    return cmsCode;
}

// Sets the kind that refusal() and shape() match against, so it must be called before them for
// each request.
void FaultPlan::beginRequest(const QByteArray& kind) {
    QMutexLocker lock(&mutex);
    currentKind = kind.trimmed().toUpper();
}

// Called with the mutex already held. An empty kind matches every request; any other matches by
// prefix, so "AT+CMG" matches "AT+CMGL".
bool FaultPlan::kindMatches(const QByteArray& kind) const {
    return kind.isEmpty() || currentKind.startsWith(kind);
}

std::optional<quint8> FaultPlan::refusal() {
    QMutexLocker lock(&mutex);
    std::optional<quint8> code;
    for (auto it = refusals.begin(); it != refusals.end();) {
        // Every matching refusal counts down, even when another has already fired for this
        // request; when several reach zero together, the first in the list gives the code and all
        // of them are removed.
        if (kindMatches(it->kind) && --it->remaining == 0) {
            if (!code)
                code = it->code;
            it = refusals.erase(it);
        } else {
            ++it;
        }
    }
    return code;
}

FaultPlan::Shaped FaultPlan::shape(const QByteArray& reply) {
    QMutexLocker lock(&mutex);
    // Every call counts as one reply, lost ones included, so the reply numbers in the plan stay in
    // step.
    ++replies;
    Shaped out{reply, {}};
    for (auto it = slowKinds.cbegin(); it != slowKinds.cend(); ++it)
        if (kindMatches(it.key()))
            out.delay = std::max(out.delay, it.value());
    const QList<Planned> now = planned.values(replies);
    // The faults planned for this reply are taken out, so each fires only once.
    planned.remove(replies);
    for (const Planned& fault : now) {
        switch (fault.kind) {
        case Kind::Lose:
            // A lost reply returns no bytes and no delay, and any other fault planned for it is
            // skipped.
            return {};
        case Kind::Truncate:
            // A negative keep means half, so a 10-byte reply keeps 5; a keep larger than the reply
            // leaves it whole.
            out.bytes.truncate(fault.amount < 0 ? out.bytes.size() / 2 : qMin<qsizetype>(fault.amount, out.bytes.size()));
            break;
        case Kind::Garble: {
            QByteArray garbage;
            for (int i = 0; i < fault.amount; ++i)
                garbage.append(char(noise() & 0xFF));
            out.bytes.prepend(garbage);
            break;
        }
        case Kind::Delay:
            out.delay += Milliseconds(fault.amount);
            break;
        }
    }
    return out;
}

qint64 FaultPlan::allowOutput(qint64 wanted) const {
    QMutexLocker lock(&mutex);
    if (isDropped)
        return 0;
    // A budget of -1 means no limit; otherwise at most the bytes left before the drop are allowed.
    return dropBudget < 0 ? wanted : qMin(wanted, dropBudget);
}

// Called with the mutex held. A budget of -1 is unlimited and left alone, and reaching 0 drops the
// line, so the next allowOutput or allowInput returns 0.
void FaultPlan::useBudget(qint64* budget, qint64 used) {
    if (*budget < 0)
        return;
    *budget = qMax<qint64>(0, *budget - used);
    if (*budget == 0)
        isDropped = true;
}

void FaultPlan::noteOutput(qint64 sent) {
    QMutexLocker lock(&mutex);
    useBudget(&dropBudget, sent);
}

qint64 FaultPlan::allowInput(qint64 wanted) const {
    QMutexLocker lock(&mutex);
    if (isDropped)
        return 0;
    return receiveBudget < 0 ? wanted : qMin(wanted, receiveBudget);
}

void FaultPlan::noteInput(qint64 received) {
    QMutexLocker lock(&mutex);
    useBudget(&receiveBudget, received);
}

}  // namespace phonesim
