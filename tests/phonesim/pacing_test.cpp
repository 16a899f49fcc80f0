// SPDX-License-Identifier: GPL-3.0-or-later
// Pacing is physics: bytes cannot arrive faster than the line's speed.
#include <QElapsedTimer>

#include "obex_wire.h"
#include "phone_fixture.h"

TEST_F(PhoneTest, SixteenKibibytesAt115200BaudTakeAtLeast1400Milliseconds) {
    writeHostFile(QStringLiteral("mmc/sixteen.bin"), QByteArray(16384, 's'));
    phonesim::SimulatorOptions options;
    options.baud = 115200;
    startPhone(options);
    enterObex();
    walk({QStringLiteral("mmc")});
    QElapsedTimer clock;
    // The clock starts after the connect and the SETPATH, so only the GET and its continue
    // requests are timed.
    clock.start();
    QByteArray data;
    for (const QByteArray& packet : getAll(wire::getFile(QStringLiteral("sixteen.bin"))))
        data += wire::body(packet);
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(data.size(), 16384);
    // At ten line bits per byte, 16384 bytes at 115200 baud take about 1422 ms, so the 1400 ms
    // bound leaves a small margin.
    EXPECT_GE(elapsed, 1400);
}
