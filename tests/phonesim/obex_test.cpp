// SPDX-License-Identifier: GPL-3.0-or-later
// The OBEX file service, driven with requests built by hand.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QXmlStreamReader>

#include "obex_wire.h"
#include "phone_fixture.h"

namespace {

// One folder or file element of a listing; missing attributes come out as empty strings.
struct Entry {
    bool folder;
    QString name;
    QString size;
    QString modified;
};

// Only folder and file start elements are kept, in document order, so the enclosing listing
// element is skipped; at the first XML error the entries found so far are returned.
QList<Entry> parseListing(const QByteArray& xml) {
    QList<Entry> entries;
    QXmlStreamReader reader(xml);
    // readNextStartElement returns false at end elements; the !atEnd() part keeps the loop going
    // past them to the end of the document.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && (reader.name() == u"folder" || reader.name() == u"file")) {
            const auto a = reader.attributes();
            entries.append({reader.name() == u"folder", a.value(QStringLiteral("name")).toString(), a.value(QStringLiteral("size")).toString(),
                            a.value(QStringLiteral("modified")).toString()});
        }
        if (reader.hasError())
            break;
    }
    return entries;
}

// Joins the body of each packet in order, rebuilding the XML that was split over several
// responses.
QByteArray listingBody(const QList<QByteArray>& packets) {
    QByteArray body;
    for (const QByteArray& p : packets)
        body += wire::body(p);
    return body;
}

QStringList names(const QList<Entry>& entries) {
    QStringList out;
    for (const Entry& e : entries)
        out.append(e.name);
    return out;
}

// The content differs from run to run, so tests only compare round trips.
QByteArray randomBytes(qsizetype size) {
    QByteArray data(size, '\0');
    for (char& c : data)
        c = char(QRandomGenerator::global()->bounded(256));
    return data;
}

// Reads four bytes high byte first; at + 3 must lie inside bytes, which callers assert through the
// size first.
quint32 be32(const QByteArray& bytes, qsizetype at) {
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
           (quint32(quint8(bytes[at + 2])) << 8) | quint8(bytes[at + 3]);
}

}  // namespace

TEST_F(PhoneTest, ConnectWalkAndListOverSeveralPackets) {
    // Photo_00.jpg to Photo_39.jpg of 100 to 139 bytes; with the odd name and the Trips folder the
    // listing holds 42 entries.
    for (int i = 0; i < 40; ++i)
        writeHostFile(QStringLiteral("mmc/Pictures/Photo_%1.jpg").arg(i, 2, 10, QChar(u'0')), QByteArray(100 + i, 'x'));
    writeHostFile(QStringLiteral("mmc/Pictures/Tom & Jerry <1>.txt"), "abc");
    QDir().mkpath(hostPath(QStringLiteral("mmc/Pictures/Trips")));
    startPhone();

    const QByteArray connected = enterObex();
    ASSERT_EQ(code(connected), 0xA0);
    bool haveId = false, haveWho = false;
    // Both headers are searched for among all of them, so their order does not matter.
    for (const wire::Header& h : wire::headers(connected, 4)) {
        haveId |= h.id == 0xCB && h.value == wire::hex("63 3A 11 9B");
        haveWho |= h.id == 0x4A && h.value == wire::hex("6B 01 CB 31 41 06 11 D4 9A 77 00 50 DA 3F 47 1F");
    }
    EXPECT_TRUE(haveId);
    EXPECT_TRUE(haveWho);

    EXPECT_EQ(code(walk({QStringLiteral("mmc"), QStringLiteral("Pictures")})), 0xA0);
    const QList<QByteArray> packets = getAll(wire::getListing());
    // At least three packets shows the listing is split even with the default chunk.
    ASSERT_GE(packets.size(), 3);
    for (int i = 0; i < packets.size(); ++i) {
        const bool last = i == packets.size() - 1;
        // In OBEX terms every packet but the last answers Continue (0x90) and ends with a Body
        // header (0x48); the last answers Success (0xA0) with End of Body (0x49).
        EXPECT_EQ(code(packets[i]), last ? 0xA0 : 0x90);
        // The length field must equal the bytes actually read.
        EXPECT_EQ(wire::length(packets[i]), packets[i].size());
        EXPECT_LE(packets[i].size(), 0x4006);
        const QList<wire::Header> hs = wire::headers(packets[i]);
        ASSERT_FALSE(hs.isEmpty());
        EXPECT_EQ(hs.last().id, last ? 0x49 : 0x48);
    }
    const QByteArray xml = listingBody(packets);
    EXPECT_TRUE(xml.contains("<!DOCTYPE folder-listing"));
    // The raw XML carries &, < and > escaped; the parsed name at 487 shows the reader turns them
    // back.
    EXPECT_TRUE(xml.contains("Tom &amp; Jerry &lt;1&gt;.txt"));
    const QList<Entry> entries = parseListing(xml);
    ASSERT_EQ(entries.size(), 42);
    EXPECT_TRUE(entries.first().folder);
    EXPECT_EQ(entries.first().name, QStringLiteral("Trips"));
    for (const Entry& e : entries) {
        // Only the length and the T at index 8 are checked.
        EXPECT_EQ(e.modified.size(), 15) << e.name.toStdString();
        EXPECT_EQ(e.modified[8], u'T');
        if (!e.folder) {
            // Sizes are compared with the host file, e.g. Photo_05.jpg has 105 bytes.
            EXPECT_EQ(e.size.toLongLong(), QFileInfo(hostPath(QStringLiteral("mmc/Pictures/") + e.name)).size());
        }
    }
    EXPECT_TRUE(names(entries).contains(QStringLiteral("Tom & Jerry <1>.txt")));

    // Up one level, then back to the top (an empty name).
    EXPECT_EQ(code(request(wire::setPath(QString(), 0x03))), 0xA0);
    EXPECT_TRUE(names(parseListing(listingBody(getAll(wire::getListing())))).contains(QStringLiteral("Pictures")));
    // Default flags with an empty name return to the top, which lists mmc and user in that order.
    EXPECT_EQ(code(request(wire::setPath(QString()))), 0xA0);
    EXPECT_EQ(names(parseListing(listingBody(getAll(wire::getListing())))),
              (QStringList{QStringLiteral("mmc"), QStringLiteral("user")}));
    EXPECT_EQ(code(request(wire::setPath(QString(), 0x03))), 0xC4);  // no parent above the top

    // Into what is not there, and names that would leave the folder.
    EXPECT_EQ(code(walk({QStringLiteral("mmc"), QStringLiteral("Missing")})), 0xC4);
    EXPECT_EQ(code(request(wire::setPath(QStringLiteral("..")))), 0xC3);
    EXPECT_EQ(code(request(wire::setPath(QStringLiteral("a/b")))), 0xC0);
    EXPECT_EQ(code(request(wire::setPath(QStringLiteral("Pictures")))), 0xA0);
}

TEST_F(PhoneTest, ClosingTagOfTheListingArrivesWholeInTheLastPacket) {
    for (int i = 0; i < 3; ++i)
        writeHostFile(QStringLiteral("user/n%1.txt").arg(i), "n");
    // Chunk sizes from 100 to 139 move the split points across the XML, so in some runs the
    // closing tag would straddle two packets unless the phone keeps it whole.
    for (int chunk = 100; chunk < 140; ++chunk) {
        SCOPED_TRACE(chunk);
        phonesim::SimulatorOptions options;
        options.listingChunk = chunk;
        startPhone(options);
        enterObex();
        walk({QStringLiteral("user")});
        const QList<QByteArray> packets = getAll(wire::getListing());
        ASSERT_GE(packets.size(), 2);
        EXPECT_TRUE(wire::body(packets.last()).contains("</folder-listing>"));
        for (int i = 0; i + 1 < packets.size(); ++i)
            EXPECT_GE(wire::body(packets[i]).size(), chunk - 18);
        // The line is closed before the phone stops so each chunk size gets a fresh phone.
        line.reset();
        phone.stop();
    }
}

TEST_F(PhoneTest, GetsFilesOfEdgeSizes) {
    // Empty, exactly one 4096-byte body, one byte over, and exactly two bodies.
    const qsizetype sizes[] = {0, 4096, 4097, 8192};
    QHash<qsizetype, QByteArray> contents;
    for (const qsizetype size : sizes) {
        contents[size] = randomBytes(size);
        writeHostFile(QStringLiteral("user/f%1.bin").arg(size), contents[size]);
    }
    startPhone();
    enterObex();
    walk({QStringLiteral("user")});
    for (const qsizetype size : sizes) {
        SCOPED_TRACE(size);
        const QList<QByteArray> packets = getAll(wire::getFile(QStringLiteral("f%1.bin").arg(size)));
        // ceil(size / 4096) with at least one: 0 and 4096 give 1 packet, 4097 and 8192 give 2.
        ASSERT_EQ(packets.size(), qMax<qsizetype>(1, (size + 4095) / 4096));
        const QByteArray& first = packets.first();
        ASSERT_GE(first.size(), 16);
        EXPECT_EQ(code(first), size <= 4096 ? 0xA0 : 0x90);
        // The first packet holds code and length, the five-byte Connection Id at 3 to 7, a Length
        // header (0xC3) at 8 with the size at 9 to 12, and the body header id at 13.
        EXPECT_EQ(first.mid(3, 5), wire::ConnectionId);
        EXPECT_EQ(quint8(first[8]), 0xC3);
        EXPECT_EQ(be32(first, 9), quint32(size));
        EXPECT_EQ(quint8(first[13]), size <= 4096 ? 0x49 : 0x48);
        QByteArray data;
        for (int i = 0; i < packets.size(); ++i) {
            const QByteArray piece = wire::body(packets[i]);
            if (i + 1 < packets.size()) {
                EXPECT_EQ(piece.size(), 4096);
            }
            if (i > 0) {
                EXPECT_EQ(packets[i].size(), 11 + piece.size());  // code, length, Connection Id, Body header
            }
            data += piece;
        }
        EXPECT_EQ(data, contents[size]);
    }
    // A file that is not there: an 8-byte answer.
    EXPECT_EQ(request(wire::getFile(QStringLiteral("none.bin"))), wire::hex("C4 00 08 CB 63 3A 11 9B"));
}

TEST_F(PhoneTest, UploadUnderATemporaryNameThenAttributesAndRename) {
    startPhone();
    enterObex();
    walk({QStringLiteral("user")});
    // Sent as 4096, 4096 and 1808 bytes; only the last packet is final and gets Success.
    const QByteArray data = randomBytes(10000);
    bool whole = false;
    EXPECT_EQ(code(request(wire::putFirst(QStringLiteral("~photo.jpg.tmp"), data, 4096, &whole))), 0x90);
    EXPECT_EQ(code(request(wire::putNext(data.mid(4096, 4096), false))), 0x90);
    EXPECT_EQ(code(request(wire::putNext(data.mid(8192), true))), 0xA0);
    EXPECT_EQ(readHostFile(QStringLiteral("user/~photo.jpg.tmp")), data);
    EXPECT_EQ(QFileInfo(hostPath(QStringLiteral("user/~photo.jpg.tmp"))).lastModified(),
              QDateTime(QDate(2026, 12, 5), QTime(10, 11, 12)));

    EXPECT_EQ(code(request(wire::putAttributes(QStringLiteral("~photo.jpg.tmp")))), 0xA0);
    // Attributes are kept by absolute phone path and compared as raw bytes, quotes included.
    EXPECT_EQ(phone.attributes(QStringLiteral("/user/~photo.jpg.tmp")), QByteArray("\"RWD\"\"R\""));

    EXPECT_EQ(code(request(wire::putMove(QStringLiteral("/user/~photo.jpg.tmp"), QStringLiteral("/user/photo.jpg")))),
              0xA0);
    // After the move the old name is gone, and data and attributes belong to the new name.
    EXPECT_FALSE(QFileInfo::exists(hostPath(QStringLiteral("user/~photo.jpg.tmp"))));
    EXPECT_EQ(readHostFile(QStringLiteral("user/photo.jpg")), data);
    EXPECT_EQ(phone.attributes(QStringLiteral("/user/photo.jpg")), QByteArray("\"RWD\"\"R\""));

    // A small file goes in one final request; the listing shows it.
    EXPECT_EQ(code(request(wire::putFirst(QStringLiteral("a.txt"), "hello", 4096, &whole))), 0xA0);
    EXPECT_TRUE(whole);
    const QByteArray xml = listingBody(getAll(wire::getListing()));
    EXPECT_TRUE(xml.contains("<file name=\"photo.jpg\" size=\"10000\""));
    EXPECT_TRUE(xml.contains("<file name=\"a.txt\" size=\"5\""));
}

TEST_F(PhoneTest, AbortDropsAnUnfinishedUploadAndDisconnectEndsTheSession) {
    startPhone();
    enterObex();
    walk({QStringLiteral("user")});
    bool whole = false;
    // 9000 bytes with 4096-byte chunks leave the upload unfinished after the first request, and
    // the temporary file already exists on disk.
    EXPECT_EQ(code(request(wire::putFirst(QStringLiteral("~big.bin.tmp"), QByteArray(9000, 'b'), 4096, &whole))), 0x90);
    EXPECT_TRUE(QFileInfo::exists(hostPath(QStringLiteral("user/~big.bin.tmp"))));
    // ABORT (0xFF) removes the partial file; after DISCONNECT (0x81) a GET gets Service
    // Unavailable (0xD3) because no session is left.
    EXPECT_EQ(code(request(wire::packet(0xFF, wire::ConnectionId))), 0xA0);
    EXPECT_FALSE(QFileInfo::exists(hostPath(QStringLiteral("user/~big.bin.tmp"))));
    EXPECT_EQ(code(request(wire::packet(0x81, wire::ConnectionId))), 0xA0);
    EXPECT_EQ(code(request(wire::getListing())), 0xD3);
}

TEST_F(PhoneTest, DeletesCreatesAndMovesSafely) {
    writeHostFile(QStringLiteral("mmc/old.txt"), "old");
    writeHostFile(QStringLiteral("mmc/Album/x.jpg"), "x");
    writeHostFile(QStringLiteral("user/taken.txt"), "taken");
    startPhone();
    enterObex();
    walk({QStringLiteral("mmc")});
    EXPECT_EQ(code(request(wire::putDelete(QStringLiteral("old.txt")))), 0xA0);
    EXPECT_FALSE(QFileInfo::exists(hostPath(QStringLiteral("mmc/old.txt"))));
    // Deleting the same name again gives Not Found.
    EXPECT_EQ(code(request(wire::putDelete(QStringLiteral("old.txt")))), 0xC4);

    // Create a folder (flags 00) and stand in it: its listing is empty.
    EXPECT_EQ(code(request(wire::setPath(QStringLiteral("Nova"), 0x00))), 0xA0);
    EXPECT_TRUE(QFileInfo(hostPath(QStringLiteral("mmc/Nova"))).isDir());
    EXPECT_TRUE(parseListing(listingBody(getAll(wire::getListing()))).isEmpty());
    EXPECT_EQ(code(request(wire::setPath(QString(), 0x03))), 0xA0);

    // Moves within the phone, across memories; refused ones change nothing.
    const struct {
        const char* from;
        const char* to;
        quint8 expected;
    } moves[] = {
        {"/mmc/Album", "/user/Album", 0xA0},
        {"/mmc/Album", "/user/Other", 0xC4},           // source gone
        {"/user/Album/x.jpg", "/user/taken.txt", 0xC3}, // destination exists
        {"/user/Album", "/user/Album/Inner", 0xC3},     // into itself
        {"/user/Album/x.jpg", "/user/../../x.jpg", 0xC3},
        {"/user/Album/x.jpg", "/etc/x.jpg", 0xC3},
        {"/user/Album/x.jpg", "user/x.jpg", 0xC0},
        {"/user/Album/x.jpg", "/user/No/x.jpg", 0xC4},  // no such folder
    };
    for (const auto& m : moves)
        EXPECT_EQ(code(request(wire::putMove(QString::fromUtf8(m.from), QString::fromUtf8(m.to)))), m.expected)
            << m.from << " -> " << m.to;
    // The refused moves left the file and the existing destination untouched.
    EXPECT_EQ(readHostFile(QStringLiteral("user/Album/x.jpg")), QByteArray("x"));
    EXPECT_EQ(readHostFile(QStringLiteral("user/taken.txt")), QByteArray("taken"));
    EXPECT_FALSE(QFileInfo::exists(QDir(phone.rootFolder()).absoluteFilePath(QStringLiteral("../x.jpg"))));

    // A folder with contents is deleted whole; names that leave are refused.
    EXPECT_EQ(code(request(wire::putDelete(QStringLiteral("Nova")))), 0xA0);
    EXPECT_EQ(code(request(wire::putDelete(QStringLiteral("..")))), 0xC3);
    // Any name with a slash gives Bad Request, as with "a/b", while a bare ".." gives Forbidden.
    EXPECT_EQ(code(request(wire::putDelete(QStringLiteral("../user")))), 0xC0);
    bool whole = false;
    // An upload name with a slash is refused the same way, and the user folder is left in place.
    EXPECT_EQ(code(request(wire::putFirst(QStringLiteral("../escape.txt"), "x", 10, &whole))), 0xC0);
    EXPECT_TRUE(QFileInfo(hostPath(QStringLiteral("user"))).isDir());
}

TEST_F(PhoneTest, AnswersMemorySizesInSeventeenBytes) {
    phonesim::SimulatorOptions options;
    // Both values exceed 2^31, so the answer must carry them as unsigned 32-bit numbers.
    options.mmc = {4000000000LL, 3000000000LL};  // beyond 2 GiB
    // The -1 lets the phone memory's free bytes be worked out from its files.
    options.user = {1000000, -1};
    writeHostFile(QStringLiteral("user/used.bin"), QByteArray(1000, 'u'));
    startPhone(options);
    enterObex();
    walk({QStringLiteral("mmc")});
    // The program's 25-byte query for the memory card, code 02 (free bytes).
    const QByteArray free = request(wire::hex("83 00 19 CB 63 3A 11 9B 4C 00 11 32 0C 02 0A 00 5C 00 6D 00 6D 00 63 00 00"));
    // A 17-byte answer with the value big-endian at bytes 13 to 16.
    ASSERT_EQ(free.size(), 17);
    EXPECT_EQ(code(free), 0xA0);
    EXPECT_EQ(be32(free, 13), 3000000000u);
    const QByteArray total = request(wire::memoryQuery(QStringLiteral("\\mmc"), 0x01));
    ASSERT_EQ(total.size(), 17);
    EXPECT_EQ(be32(total, 13), 4000000000u);
    // The phone memory's free bytes follow its files.
    const QByteArray user = request(wire::memoryQuery(QStringLiteral("\\user"), 0x02));
    ASSERT_EQ(user.size(), 17);
    // 1000000 total minus the 1000-byte file gives 999000.
    EXPECT_EQ(be32(user, 13), 1000000u - 1000u);
    // An unknown memory gives Not Found.
    EXPECT_EQ(code(request(wire::memoryQuery(QStringLiteral("\\sim"), 0x02))), 0xC4);
}

TEST_F(PhoneTest, MalformedRequestsGetBadRequestAndTheSessionGoesOn) {
    startPhone();
    enterObex();
    const QByteArray cases[] = {
        wire::packet(0x83, wire::ConnectionId + wire::hex("01 00 00")),        // header length 0
        wire::packet(0x83, wire::ConnectionId + wire::hex("01 00 01")),        // 1
        wire::packet(0x83, wire::ConnectionId + wire::hex("01 00 02")),        // 2
        wire::packet(0x83, wire::ConnectionId + wire::hex("42 00 FF 78 78")),  // beyond the packet
        wire::packet(0x83, wire::ConnectionId + wire::hex("CB 63 3A")),        // four-byte header cut short
        wire::packet(0x83, wire::ConnectionId + wire::hex("01 00 04 00")),     // odd Unicode length
        wire::packet(0x05, wire::hex("02 00") + wire::ConnectionId),           // SETPATH without final bit
        wire::hex("85 00 04 02"),                                              // SETPATH without its constants
        wire::hex("83 00 02"),                                                 // packet length below 3
    };
    // After each malformed case, entering user and going back to the top must still work, proving
    // the session survived.
    for (const QByteArray& bad : cases) {
        EXPECT_EQ(code(request(bad)), 0xC0) << bad.toHex(' ').constData();
        EXPECT_EQ(code(request(wire::setPath(QStringLiteral("user")))), 0xA0);
        EXPECT_EQ(code(request(wire::setPath(QString()))), 0xA0);
    }
    EXPECT_EQ(code(request(wire::packet(0x86, wire::ConnectionId))), 0xD1);  // not offered
    EXPECT_EQ(code(request(wire::packet(0x83, wire::hex("CB 00 00 00 01") + wire::bytes(0x42, "x-obex/folder-listing")))),
              0xD3);  // another connection

    // A CONNECT to another service is refused, and nothing works without one.
    EXPECT_EQ(code(request(wire::packet(0x80, wire::hex("10 00 40 06") + wire::bytes(0x46, QByteArray(16, 'x'))))), 0xC3);
    EXPECT_EQ(code(request(wire::getListing())), 0xD3);
    EXPECT_EQ(code(request(wire::connect())), 0xA0);
    EXPECT_EQ(code(request(wire::getListing())), 0xA0);
}

TEST_F(PhoneTest, KeepsResponsesWithinTheClientsAndItsOwnMaximum) {
    for (int i = 0; i < 20; ++i)
        writeHostFile(QStringLiteral("mmc/file_with_a_long_name_%1.txt").arg(i), "x");
    writeHostFile(QStringLiteral("mmc/big.bin"), QByteArray(3000, 'b'));
    // With no own cap the client announces 255, so 255 bounds every packet; with 600 the client
    // announces 0x4006 and the phone's own 600 bounds them.
    for (const int ownCap : {0, 600}) {
        SCOPED_TRACE(ownCap);
        phonesim::SimulatorOptions options;
        options.maxPacket = ownCap;
        startPhone(options);
        const quint16 clientMax = ownCap ? 0x4006 : 255;
        const int limit = ownCap ? ownCap : 255;
        enterObex(clientMax);
        walk({QStringLiteral("mmc")});
        QByteArray data;
        for (const QByteArray& p : getAll(wire::getFile(QStringLiteral("big.bin")))) {
            EXPECT_LE(p.size(), limit);
            data += wire::body(p);
        }
        EXPECT_EQ(data, QByteArray(3000, 'b'));
        const QList<QByteArray> listing = getAll(wire::getListing());
        for (const QByteArray& p : listing)
            EXPECT_LE(p.size(), limit);
        // Twenty long names and big.bin give 21 entries.
        EXPECT_EQ(parseListing(listingBody(listing)).size(), 21);
        line.reset();
        phone.stop();
    }
}

TEST_F(PhoneTest, FilesOutliveTheSessionAndPlusesLeaveObexMode) {
    startPhone();
    enterObex();
    walk({QStringLiteral("user"), QStringLiteral("Kept")});  // not there: not created
    // Flags 00 create Kept inside user, where the failed walk stopped.
    request(wire::setPath(QStringLiteral("Kept"), 0x00));
    bool whole = false;
    EXPECT_EQ(code(request(wire::putFirst(QStringLiteral("note.txt"), "kept", 4096, &whole))), 0xA0);
    line->write("+++");
    // The reply echoes "AT\r" before "\r\nOK\r\n".
    EXPECT_EQ(at("AT"), QByteArray("AT\r\r\nOK\r\n"));  // back in AT mode
    // A fresh session still finds note.txt, so files stay on disk across sessions.
    enterObex();
    walk({QStringLiteral("user"), QStringLiteral("Kept")});
    EXPECT_TRUE(listingBody(getAll(wire::getListing())).contains("name=\"note.txt\" size=\"4\""));
}

TEST_F(PhoneTest, ConnectionIdIsNeededInTheFirstPacketOfARequestOnly) {
    for (int i = 0; i < 30; ++i)
        writeHostFile(QStringLiteral("user/entry_%1.txt").arg(i), "e");
    phonesim::SimulatorOptions options;
    // A 200-byte chunk with 30 entries forces at least three listing packets.
    options.listingChunk = 200;
    startPhone(options);
    enterObex();
    walk({QStringLiteral("user")});
    // A final GET with only code and length, no headers.
    const QByteArray bareContinue = wire::hex("83 00 03");
    QList<QByteArray> packets{request(wire::getListing())};
    // Continues until the first answer other than Continue, stopping at 100 packets in any case.
    while (code(packets.last()) == 0x90 && packets.size() < 100)
        packets.append(request(bareContinue));
    ASSERT_GE(packets.size(), 3);
    EXPECT_EQ(code(packets.last()), 0xA0);
    EXPECT_EQ(parseListing(listingBody(packets)).size(), 30);

    // An upload whose next packets leave the Connection Id out.
    const QByteArray data = randomBytes(5000);
    bool whole = false;
    EXPECT_EQ(code(request(wire::putFirst(QStringLiteral("up.bin"), data, 4096, &whole))), 0x90);
    // A final PUT whose End of Body carries the remaining 904 bytes, with no Connection Id.
    EXPECT_EQ(code(request(wire::packet(0x82, wire::bytes(0x49, data.mid(4096))))), 0xA0);
    EXPECT_EQ(readHostFile(QStringLiteral("user/up.bin")), data);

    // A request that starts without it, or carries another one, is refused.
    const struct {
        const char* what;
        QByteArray packet;
    } refused[] = {
        {"GET continue with nothing going on", bareContinue},
        {"new GET without the id", wire::packet(0x83, wire::unicode(0x01, QStringLiteral("up.bin")))},
        {"PUT without the id", wire::packet(0x82, wire::unicode(0x01, QStringLiteral("up.bin")))},
        {"another id", wire::packet(0x83, wire::quad(0xCB, 0x12345678) + wire::unicode(0x01, QStringLiteral("up.bin")))},
    };
    // Each row must get Service Unavailable; the first row does because the listing has already
    // finished.
    for (const auto& r : refused)
        EXPECT_EQ(code(request(r.packet)), 0xD3) << r.what;
    // The refused PUT left up.bin in place.
    EXPECT_TRUE(QFileInfo::exists(hostPath(QStringLiteral("user/up.bin"))));
}

TEST_F(PhoneTest, ListingWithAnEmptyNameListsTheCurrentFolder) {
    writeHostFile(QStringLiteral("mmc/Music/song.mp3"), "la");
    startPhone();
    enterObex();
    walk({QStringLiteral("mmc"), QStringLiteral("Music")});
    // 22 bytes: the 21-character type plus its closing zero.
    const QByteArray type = wire::bytes(0x42, QByteArray("x-obex/folder-listing", 22));
    // Two empty Name headers: length 3 with no text, and length 5 holding only the two-byte null
    // terminator.
    for (const QByteArray& name : {wire::hex("01 00 03"), wire::hex("01 00 05 00 00")}) {
        const QByteArray get = wire::packet(0x83, wire::ConnectionId + name + type);
        EXPECT_EQ(names(parseListing(listingBody(getAll(get)))), QStringList{QStringLiteral("song.mp3")})
            << name.toHex().constData();
    }
}

TEST_F(PhoneTest, AbortOutsideAnOperationGetsABareSuccess) {
    startPhone();
    enterObex();
    // With or without the Connection Id, the answer is a bare three-byte Success.
    EXPECT_EQ(request(wire::packet(0xFF, wire::ConnectionId)), wire::hex("A0 00 03"));
    EXPECT_EQ(request(wire::packet(0xFF, {})), wire::hex("A0 00 03"));
    EXPECT_EQ(code(walk({QStringLiteral("user")})), 0xA0);  // the session goes on
}
