// SPDX-License-Identifier: GPL-3.0-or-later
// The installer line: escaped frames with an RFC 1662 FCS.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "obex_wire.h"
#include "phone_fixture.h"

namespace {

// FCS-16 as RFC 1662 gives it, bit by bit.
quint16 fcs16(const QByteArray& bytes) {
    // fcs starts at all ones; each byte is XORed into the low byte and shifted out least
    // significant bit first, so 0x8408 is the bit-reversed form of the polynomial 0x1021.
    quint16 fcs = 0xFFFF;
    for (const char c : bytes) {
        fcs ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            fcs = (fcs & 1) ? quint16((fcs >> 1) ^ 0x8408) : quint16(fcs >> 1);
    }
    // The register is complemented before it is sent; frame() then puts its low byte first.
    return quint16(~fcs);
}

// Each 0x7D or 0x7E becomes 0x7D followed by the byte XOR 0x20, so 0x7E turns into 7D 5E and 0x7D
// into 7D 5D; every other byte, control characters included, passes unchanged.
QByteArray escaped(const QByteArray& bytes) {
    QByteArray out;
    for (const char c : bytes) {
        if (c == 0x7D || c == 0x7E) {
            out.append(char(0x7D));
            out.append(char(c ^ 0x20));
        } else {
            out.append(c);
        }
    }
    return out;
}

// The check value is computed over the unescaped request, then request and check value are escaped
// separately and one closing 0x7E is appended; no opening flag is sent. flipFcs XORs bits into the
// check value to build a damaged frame, e.g. 0x0100 flips the lowest bit of the second check byte.
QByteArray frame(const QByteArray& request, quint16 flipFcs = 0) {
    const quint16 fcs = fcs16(request) ^ flipFcs;
    QByteArray check;
    check.append(char(fcs & 0xFF));
    check.append(char(fcs >> 8));
    return escaped(request) + escaped(check) + QByteArray(1, '\x7E');
}

QByteArray makeFolder(const QByteArray& path) {
    QByteArray r = wire::hex("59 00");
    // One length byte counting the path without its closing zero; char keeps only the low 8 bits.
    r.append(char(path.size()));
    return r + path + QByteArray(1, '\0');
}

// After the fixed prefix comes the total size in four bytes, low byte first, then the name length
// in two bytes, high byte first, the name with its zero, and at most the first 256 data bytes. For
// 600 bytes the size goes out as 58 02 00 00.
QByteArray writeFirst(const QByteArray& name, const QByteArray& data) {
    QByteArray r = wire::hex("59 05 00 01 01");
    const quint32 size = quint32(data.size());
    for (int shift = 0; shift < 32; shift += 8)
        r.append(char((size >> shift) & 0xFF));
    r += wire::hex("FF 00 01");
    // The +1 counts the zero byte appended after the name.
    const int nameLength = int(name.size()) + 1;
    r.append(char(nameLength >> 8));
    r.append(char(nameLength & 0xFF));
    return r + name + QByteArray(1, '\0') + wire::hex("00 01") + data.left(256);
}

// The block length goes low byte first, so the last 88 bytes of a 600-byte file give 58 00 and an
// empty block gives 00 00.
QByteArray writeNext(int sequence, bool more, const QByteArray& block) {
    QByteArray r = wire::hex("59 05");
    r.append(char(sequence));
    r.append(char(more ? 1 : 0));
    r.append(char(block.size() & 0xFF));
    r.append(char(block.size() >> 8));
    return r + block;
}

class InstallerTest : public PhoneTest {
protected:
    // The phone is started first and the installer line is then opened on the device it reports;
    // the assertion ends the test if that open failed.
    void SetUp() override {
        startPhone();
        installer = std::make_unique<LineClient>(phone.installerDevice());
        ASSERT_TRUE(installer->isOpen());
    }
    // Reads back one frame up to its 0x7E, or whatever came within the default 10 s bound; an
    // empty result means no answer.
    QByteArray send(const QByteArray& wireBytes) {
        installer->write(wireBytes);
        return installer->frame();
    }
    std::unique_ptr<LineClient> installer;
};

}  // namespace

// "123456789" is the standard check input; the two short frames also pin the low-byte-first order
// of the check value.
TEST(InstallerFrames, CheckValuesOfTheStandardAndTheWorkedFrames) {
    EXPECT_EQ(fcs16("123456789"), 0x906E);
    EXPECT_EQ(frame(wire::hex("29 01 00")), wire::hex("29 01 00 31 40 7E"));
    EXPECT_EQ(frame(wire::hex("29 02 00")), wire::hex("29 02 00 59 6A 7E"));
    // Only the two check bytes and the flag are compared.
    EXPECT_EQ(frame(makeFolder("brew/mod/cmgr/pp/thm")).right(3), wire::hex("88 C8 7E"));
}

TEST_F(InstallerTest, MakesFoldersAndRejectsABadCheckValue) {
    const QByteArray theme = makeFolder("brew/mod/cmgr/pp/thm");
    // A damaged frame changes nothing and gets an error frame back.
    const QByteArray rejected = send(frame(theme, 0x0100));
    ASSERT_FALSE(rejected.isEmpty());
    EXPECT_EQ(quint8(rejected[0]), 0x13);
    EXPECT_FALSE(QFileInfo::exists(hostPath(QStringLiteral("brew/mod/cmgr/pp/thm"))));

    EXPECT_EQ(send(frame(theme)), wire::hex("59 00 00 31 D9 7E"));
    EXPECT_TRUE(QFileInfo(hostPath(QStringLiteral("brew/mod/cmgr/pp/thm"))).isDir());
    EXPECT_EQ(send(frame(makeFolder("brew/mod/cmgr/pp/thm/usr"))), wire::hex("59 00 00 31 D9 7E"));
    // Again: the folder is there, which is an answer of its own.
    const QByteArray again = send(frame(theme));
    // The third byte differs from the 00 of a first-time creation.
    EXPECT_EQ(again.left(3), wire::hex("59 00 11"));
    // Nothing outside the phone's folder.
    EXPECT_NE(send(frame(makeFolder("../outside"))).left(3), wire::hex("59 00 00"));
    // The path resolves one level above folder.path(), beside the phone's folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).absoluteFilePath(QStringLiteral("../outside"))));
}

TEST_F(InstallerTest, ReceivesFilesBlockByBlock) {
    QByteArray archive;
    for (int i = 0; i < 600; ++i)
        archive.append(char(i % 251 == 0 ? 0x7E : (i * 13) & 0xFF));  // flag bytes inside need escaping
    const QByteArray name = "brew/mod/java_ams/config/games/Snake.jar";
    // The first block carries bytes 0 to 255 of the 600.
    EXPECT_EQ(send(frame(writeFirst(name, archive))).left(3), wire::hex("59 05 00"));
    EXPECT_FALSE(QFileInfo::exists(hostPath(QString::fromLatin1(name))));  // not before it is whole
    // Bytes 256 to 511 go as sequence 1 with more to come; the last 88 bytes go as sequence 2 with
    // the flag clear, after which the file must match byte for byte.
    EXPECT_EQ(send(frame(writeNext(1, true, archive.mid(256, 256)))).left(3), wire::hex("59 05 00"));
    EXPECT_EQ(send(frame(writeNext(2, false, archive.mid(512)))).left(3), wire::hex("59 05 00"));
    QFile stored(hostPath(QString::fromLatin1(name)));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), archive);

    // Exactly 256 bytes: whole in the first block, then an empty block.
    const QByteArray descriptor(256, 'd');
    const QByteArray jad = "brew/mod/java_ams/config/games/Snake.jad";
    // All 256 bytes fit the first block, so the empty sequence-1 block only closes the file; the
    // size check shows it added nothing.
    EXPECT_EQ(send(frame(writeFirst(jad, descriptor))).left(3), wire::hex("59 05 00"));
    EXPECT_EQ(send(frame(writeNext(1, false, {}))).left(3), wire::hex("59 05 00"));
    EXPECT_EQ(QFileInfo(hostPath(QString::fromLatin1(jad))).size(), 256);

    // A name that leaves the folder, and a folder that is not there.
    EXPECT_NE(send(frame(writeFirst("../../escape.jar", archive))).left(3), wire::hex("59 05 00"));
    EXPECT_NE(send(frame(writeFirst("brew/none/x.jar", archive))).left(3), wire::hex("59 05 00"));
}

TEST_F(InstallerTest, GoesOfflineAndRestartsSilently) {
    EXPECT_EQ(send(frame(wire::hex("29 01 00"))).left(1), wire::hex("29"));
    // Written without reading, so no answer to this request is taken off the line.
    installer->write(frame(wire::hex("29 02 00")));
    // The next frame that comes is the answer to the next request: the
    // restart itself said nothing.
    EXPECT_EQ(send(frame(makeFolder("brew/mod/cmgr/pp/thm"))), wire::hex("59 00 00 31 D9 7E"));
    // One restart counted after the request written at 141.
    EXPECT_EQ(phone.installerRestarts(), 1);
}

TEST_F(InstallerTest, CanStaySilentAfterGoingOffline) {
    phone.setInstallerSilentAfterGoOffline(true);
    EXPECT_EQ(send(frame(makeFolder("brew/mod/cmgr/pp/thm"))), wire::hex("59 00 00 31 D9 7E"));
    installer->write(frame(wire::hex("29 01 00")));
    installer->write(frame(makeFolder("brew/mod/cmgr/pp/thm/usr")));
    // Waits one second instead of the default ten; an empty result means neither of the two
    // requests was answered.
    EXPECT_TRUE(installer->frame(1000).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(hostPath(QStringLiteral("brew/mod/cmgr/pp/thm/usr"))));
    // Answering again; nothing held back from the silent time comes first.
    phone.setInstallerSilentAfterGoOffline(false);
    // A first-time success (00, not the 11 seen when the folder already exists) shows the folder
    // request written during the silent time was never carried out.
    EXPECT_EQ(send(frame(makeFolder("brew/mod/cmgr/pp/thm/usr"))), wire::hex("59 00 00 31 D9 7E"));
}
