// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <chrono>

// What runs on one line of the phone: it takes the bytes the phone receives
// and answers through a sink, which paces the bytes out and applies faults.
namespace phonesim {

using Clock = std::chrono::steady_clock;

class ReplySink {
public:
    virtual ~ReplySink() = default;
    // The echo of what was typed; never counted as a reply.
    virtual void echo(const QByteArray& bytes) = 0;
    // One reply (an AT result, an OBEX response, an installer frame), sent
    // after `delay` and after everything queued before it.
    virtual void reply(const QByteArray& bytes, std::chrono::milliseconds delay = {}) = 0;
    // Whether everything handed over so far has gone out on the line.
    virtual bool drained() const = 0;
};

class LineProtocol {
public:
    virtual ~LineProtocol() = default;
    virtual void receive(const QByteArray& bytes, ReplySink& sink, Clock::time_point now) = 0;
};

}  // namespace phonesim
