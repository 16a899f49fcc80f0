// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex_server.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "byte_order.h"
#include "folder_listing.h"
#include "obex_codes.h"
#include "obex_response.h"
#include "obex_time.h"
#include "phone_storage.h"

namespace phonesim {

using namespace obex;

namespace {

// A phone sends file data in blocks of this size.
constexpr int FileBlock = 4096;

// Only a Forbidden check maps to Forbidden; every other failed check is a bad request.
quint8 codeFor(NameCheck check) {
    return check == NameCheck::Forbidden ? rsp::Forbidden : rsp::BadRequest;
}

}  // namespace

// Holds either the listing bytes or an open file. `size` is the total, `sent` is the progress so
// far, and `first` marks the packet that, for a file, also carries the Length header.
struct ObexServer::PendingGet {
    QByteArray listing;          // a folder listing, or
    std::unique_ptr<QFile> file; // a file being sent
    qint64 size = 0;
    qint64 sent = 0;
    bool first = true;
};

// Gathers a PUT's headers over its packets until the final one. The file opens at the first body
// block, so a Name arriving after that is ignored.
struct ObexServer::PendingPut {
    QByteArray nameValue;
    bool hasName = false;
    std::optional<quint32> length;
    QByteArray time;
    QByteArray appParams;
    bool bodySeen = false;
    QStringList path;
    std::unique_ptr<QFile> file;
    qint64 room = 0;  // bytes the memory can still take for this file
    // Body bytes received so far; counted before each write.
    qint64 written = 0;
};

ObexServer::ObexServer(PhoneStorage& storage, const ObexSettings& settings)
    : storage(storage), settings(settings) {}

ObexServer::~ObexServer() = default;

// The smaller of the client's limit (at least 255, set at CONNECT) and our own cap. A cap of 0
// means 0xFFFF, and a cap below 255 is raised: client 1024 with cap 100 gives 255.
int ObexServer::maxResponse() const {
    const int own = settings.ownPacketCap > 0 ? qMax(MinimumPacket, settings.ownPacketCap) : 0xFFFF;
    return qMin(clientMax, own);
}

// The current request's Connection Id is echoed when it had one; handle and refuse set echoId per
// request.
QByteArray ObexServer::status(quint8 code) const {
    Response response(code);
    if (echoId)
        response.quad(hdr::ConnectionId, *echoId);
    return response.encode();
}

// Cancels the GET and PUT in progress but keeps the connection, the folder and the continuation
// state.
void ObexServer::dropOperations() {
    pendingGet.reset();
    getHeaders.clear();
    if (pendingPut && pendingPut->file) {
        // An upload that ends unfinished by abort or error leaves nothing.
        pendingPut->file->remove();
    }
    pendingPut.reset();
}

void ObexServer::endSession() {
    // An upload broken off by leaving OBEX mode keeps what it received, like
    // a phone whose cable was pulled.
    if (pendingPut && pendingPut->file)
        pendingPut->file->close();
    pendingPut.reset();
    pendingGet.reset();
    getHeaders.clear();
    continuing.reset();
    connected = false;
    folder.clear();
    // Until the next CONNECT, responses fit the smallest packet.
    clientMax = MinimumPacket;
}

// An unframeable packet yields no readable Connection Id, so none is echoed.
QByteArray ObexServer::badFrame() {
    echoId.reset();
    dropOperations();
    return status(rsp::BadRequest);
}

QByteArray ObexServer::handle(const QByteArray& packet) {
    // The continuation is cleared on every packet and set again only when this response is
    // Continue, so any other request in between breaks it.
    const std::optional<quint8> continued = std::exchange(continuing, std::nullopt);
    // A previous request's id must not be echoed in this answer.
    echoId.reset();
    const std::optional<Request> request = parseRequest(packet);
    if (!request) {
        dropOperations();
        return status(rsp::BadRequest);
    }
    // The id is taken before dispatch so that refusals echo it too.
    if (const Header* id = request->find(hdr::ConnectionId))
        echoId = id->quad();

    switch (request->opcode) {
    case op::Connect:
        return connect(*request);
    case op::Disconnect:
        endSession();
        return status(rsp::Success);
    case op::Abort:
        // An abort succeeds whether or not anything was in progress; its
        // response carries no headers.
        dropOperations();
        return Response(rsp::Success).encode();
    default:
        break;
    }
    const quint8 operation = request->operation();
    // A non-final SETPATH (0x05) is a bad request; other opcodes, such as 0x04, are not
    // implemented. Final PUT and GET (0x82, 0x83) pass through operation().
    if (operation != op::Put && operation != op::Get && request->opcode != op::SetPath) {
        dropOperations();
        return status(operation == (op::SetPath & 0x7F) ? rsp::BadRequest : rsp::NotImplemented);
    }
    // The file service is reached only through its connection. The
    // Connection Id is needed in the first packet of a request; the packets
    // that go on with a GET or PUT may leave it out.
    const bool idMatches = echoId ? *echoId == settings.connectionId : continued == operation;
    if (!connected || !idMatches) {
        dropOperations();
        return status(rsp::ServiceUnavailable);
    }
    if (request->opcode == op::SetPath)
        return setPath(*request);
    QByteArray response;
    if (operation == op::Get) {
        // Unlike dropOperations, this reset leaves in place any file a pending PUT already wrote.
        pendingPut.reset();
        response = get(*request);
    } else {
        pendingGet.reset();
        getHeaders.clear();
        response = put(*request);
    }
    // Byte 0 is the response code. A Continue lets the next packet of this operation leave out the
    // Connection Id.
    if (quint8(response[0]) == rsp::Continue)
        continuing = operation;
    return response;
}

// The packet is parsed only to echo its id and, for a CONNECT, to drop the connection. An
// unparseable packet still gets the code, with no id.
QByteArray ObexServer::refuse(const QByteArray& packet, quint8 code) {
    continuing.reset();
    echoId.reset();
    const std::optional<Request> request = parseRequest(packet);
    if (request) {
        if (const Header* id = request->find(hdr::ConnectionId))
            echoId = id->quad();
        if (request->opcode == op::Connect) {
            connected = false;
            folder.clear();
        }
    }
    dropOperations();
    return status(code);
}

// Every CONNECT first tears down the old connection, so a rejected one leaves the client
// disconnected.
QByteArray ObexServer::connect(const Request& request) {
    dropOperations();
    connected = false;
    folder.clear();
    const Header* target = request.find(hdr::Target);
    const QByteArray fileService(reinterpret_cast<const char*>(FileServiceTarget), sizeof FileServiceTarget);
    // The Target header must match the service's 16 bytes exactly.
    if (!target || target->value != fileService)
        return status(rsp::Forbidden);
    // Bytes 2 and 3 of the fixed fields, which parseRequest guarantees for CONNECT, are the
    // client's max packet; a client offering 100 is raised to 255.
    clientMax = qMax(MinimumPacket, int(readU16(request.fields, 2)));
    connected = true;
    QByteArray fields;
    fields.append(char(0x10));  // OBEX 1.0
    fields.append(char(0x00));
    appendU16(fields, quint16(settings.ownPacketCap > 0 ? qMax(MinimumPacket, settings.ownPacketCap) : 0xFFFF));
    // Who repeats the target, and the Connection Id given here is the one later requests must
    // carry.
    return Response(rsp::Success)
        .raw(fields)
        .bytes(hdr::Who, fileService)
        .quad(hdr::ConnectionId, settings.connectionId)
        .encode();
}

QByteArray ObexServer::setPath(const Request& request) {
    dropOperations();
    // Only opcode 0x85 reaches here, and parseRequest guarantees two fixed bytes for it.
    const quint8 flags = quint8(request.fields[0]);
    // Bit 0 goes up a level; bit 1 set forbids creating the folder.
    const bool up = flags & 0x01;
    const bool mayCreate = !(flags & 0x02);
    QStringList target = folder;
    if (up) {
        if (target.isEmpty())
            return status(rsp::NotFound);
        target.removeLast();
    }
    const Header* nameHeader = request.find(hdr::Name);
    // With no name, "up" alone moves to the parent, and anything else goes back to the top.
    if (!nameHeader) {
        if (!up)
            target.clear();  // no name and no "up": back to the top
        folder = target;
        return status(rsp::Success);
    }
    const std::optional<QString> name = decodeUnicode(nameHeader->value);
    if (!name)
        return status(rsp::BadRequest);
    // An empty name acts like no name: the parent with "up", the top without it.
    if (name->isEmpty()) {
        folder = up ? target : QStringList();
        return status(rsp::Success);
    }
    const NameCheck check = PhoneStorage::checkName(*name);
    if (check != NameCheck::Ok)
        return status(codeFor(check));
    // At the top, an unknown name is Forbidden when creation was allowed and NotFound otherwise.
    if (target.isEmpty()) {
        // The top level holds the memories only; nothing is created there.
        if (!PhoneStorage::memories().contains(*name))
            return status(mayCreate ? rsp::Forbidden : rsp::NotFound);
        folder = {*name};
        return status(rsp::Success);
    }
    target.append(*name);
    switch (storage.openFolder(target)) {
    case StorageOutcome::Done:
        folder = target;
        return status(rsp::Success);
    case StorageOutcome::NotFound: break;
    default: return status(rsp::Forbidden);  // outside, or a file by that name
    }
    // A missing folder is created only when the flags allow it.
    if (!mayCreate)
        return status(rsp::NotFound);
    if (storage.makeFolder(target) != StorageOutcome::Done)
        return status(rsp::InternalError);
    folder = target;
    return status(rsp::Success);
}

// Resolves a Name header to a path below the current folder. On failure it stores the status
// packet in *error and returns nothing; error must not be null.
std::optional<QStringList> ObexServer::child(const Header* nameHeader, QByteArray* error) const {
    if (!nameHeader) {
        *error = status(rsp::BadRequest);
        return std::nullopt;
    }
    const std::optional<QString> name = decodeUnicode(nameHeader->value);
    if (!name) {
        *error = status(rsp::BadRequest);
        return std::nullopt;
    }
    const NameCheck check = PhoneStorage::checkName(*name);
    if (check != NameCheck::Ok) {
        *error = status(codeFor(check));
        return std::nullopt;
    }
    QStringList path = folder;
    path.append(*name);
    return path;
}

QByteArray ObexServer::get(const Request& request) {
    const bool onlyConnectionId = std::all_of(request.headers.cbegin(), request.headers.cend(),
                                              [](const Header& header) { return header.id == hdr::ConnectionId; });
    // A final GET with nothing but a Connection Id, sent during a transfer, asks for its next
    // packet.
    if (pendingGet && onlyConnectionId && request.isFinal())
        return nextGetPacket();
    // Any other GET cancels the running transfer and adds its headers to those of its earlier
    // non-final packets.
    pendingGet.reset();
    for (const Header& header : request.headers)
        if (header.id != hdr::ConnectionId)
            getHeaders.append(header);
    if (!request.isFinal())
        return status(rsp::Continue);  // the request's headers go on in the next packet

    Request whole;
    whole.headers = getHeaders;
    getHeaders.clear();
    // A memory query takes precedence over Type and Name.
    if (const Header* params = whole.find(hdr::AppParams)) {
        const std::optional<QList<AppParam>> list = parseAppParams(params->value);
        if (!list)
            return status(rsp::BadRequest);
        for (const AppParam& param : *list)
            if (param.tag == tag::MemoryQuery)
                return memoryQuery(param.value);
    }
    if (const Header* type = whole.find(hdr::Type)) {
        QByteArray mime = type->value;
        // Only one trailing NUL is removed before comparing.
        if (mime.endsWith('\0'))
            mime.chop(1);
        if (mime == "x-obex/folder-listing")
            return startListing(whole.find(hdr::Name));
        return status(rsp::NotFound);
    }
    // A Name without a Type requests a file.
    if (whole.find(hdr::Name))
        return startFile(whole.find(hdr::Name));
    return status(rsp::BadRequest);
}

QByteArray ObexServer::memoryQuery(const QByteArray& query) {
    // The query is a code byte, a length byte and a UTF-16 memory name; the length must fit in
    // what follows.
    if (query.size() < 2 || quint8(query[1]) > query.size() - 2)
        return status(rsp::BadRequest);
    const quint8 code = quint8(query[0]);
    const std::optional<QString> where = decodeUnicode(query.mid(2, quint8(query[1])));
    if (!where)
        return status(rsp::BadRequest);
    QString memory = *where;
    // Leading slashes and backslashes are stripped, so "\X" and "X" name the same memory.
    while (memory.startsWith(u'\\') || memory.startsWith(u'/'))
        memory.remove(0, 1);
    if (!PhoneStorage::memories().contains(memory))
        return status(rsp::NotFound);
    qint64 value = 0;
    // Code 1 asks for the total size and code 2 for the free space; any other code is a bad
    // request.
    if (code == 0x01)
        value = storage.totalBytes(memory);
    else if (code == 0x02)
        value = storage.freeBytes(memory);
    else
        return status(rsp::BadRequest);
    // The answer repeats the code, then a length of 4 and the value clamped to 0..0xFFFFFFFF.
    QByteArray answer;
    answer.append(char(code));
    answer.append(char(4));
    appendU32(answer, quint32(qBound<qint64>(0, value, 0xFFFFFFFFLL)));
    Response response(rsp::Success);
    // status() can't be used here because the answer has a header of its own after the id.
    if (echoId)
        response.quad(hdr::ConnectionId, *echoId);
    return response.bytes(hdr::AppParams, answer).encode();
}

QByteArray ObexServer::startListing(const Header* nameHeader) {
    QStringList path = folder;
    // Without a name, or with an empty one, the current folder is listed.
    const std::optional<QString> name = nameHeader ? decodeUnicode(nameHeader->value) : QString();
    if (!name)
        return status(rsp::BadRequest);
    if (!name->isEmpty()) {
        QByteArray error;
        const std::optional<QStringList> sub = child(nameHeader, &error);
        if (!sub)
            return error;
        path = *sub;
        // A path of one part is at the top, so it must name a memory.
        if (path.size() == 1 && !PhoneStorage::memories().contains(path.first()))
            return status(rsp::NotFound);
    }
    QFileInfoList entries;
    if (path.isEmpty()) {
        for (const QString& memory : PhoneStorage::memories())
            entries.append(QFileInfo(storage.hostPath({memory})));
    } else {
        const QString host = storage.hostPath(path);
        if (host.isEmpty() || !QFileInfo(host).isDir())
            return status(rsp::NotFound);
        // Hidden and system entries are listed too, without "." and "..", folders first, sorted by
        // name ignoring case.
        entries = QDir(host).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                           QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    }
    pendingGet = std::make_unique<PendingGet>();
    pendingGet->listing = folderListing(entries, !path.isEmpty());
    pendingGet->size = pendingGet->listing.size();
    // The first packet of the listing goes out in answer to this request.
    return nextGetPacket();
}

QByteArray ObexServer::startFile(const Header* nameHeader) {
    QByteArray error;
    const std::optional<QStringList> path = child(nameHeader, &error);
    if (!path)
        return error;
    // A path of one part names a memory, not a file.
    if (path->size() < 2)
        return status(rsp::NotFound);  // no files at the top level
    const QString host = storage.hostPath(*path);
    if (host.isEmpty())
        return status(rsp::Forbidden);
    if (!QFileInfo(host).isFile())
        return status(rsp::NotFound);
    auto file = std::make_unique<QFile>(host);
    if (!file->open(QIODevice::ReadOnly))
        return status(rsp::Forbidden);
    pendingGet = std::make_unique<PendingGet>();
    pendingGet->size = file->size();
    pendingGet->file = std::move(file);
    return nextGetPacket();
}

QByteArray ObexServer::nextGetPacket() {
    PendingGet& get = *pendingGet;
    const bool isFile = get.file != nullptr;
    // Overhead is the packet head, the Body header, and the echoed id if any. With a 255 limit, an
    // id and a file's first packet: 3+3+5+5 = 16, leaving 239 bytes.
    int overhead = 3 + Response::HeaderOverhead + (echoId ? Response::QuadSize : 0);
    if (isFile && get.first)
        overhead += Response::QuadSize;  // the Length header
    const int room = maxResponse() - overhead;
    // A listing chunk setting below 1 is treated as 1.
    const int block = qMin(isFile ? FileBlock : qMax(1, settings.listingChunk), room);
    qint64 want = qMin<qint64>(block, get.size - get.sent);
    // The phone never splits the listing's closing tag: the last packet
    // holds it whole, which is how a client knows the listing is complete.
    const qint64 tail = qint64(sizeof FolderListingEnd) - 1;
    // If this packet would leave fewer than `tail` bytes, it is shortened so that exactly `tail`
    // bytes remain for the last packet. The final condition keeps the shortened amount above zero.
    if (!isFile && get.sent + want < get.size && get.size - (get.sent + want) < tail &&
        get.size - get.sent - tail > 0)
        want = get.size - get.sent - tail;
    QByteArray data;
    if (isFile) {
        data = get.file->read(want);
        // A short read cancels the GET with an internal error.
        if (data.size() != want) {
            pendingGet.reset();
            return status(rsp::InternalError);
        }
    } else {
        data = get.listing.mid(get.sent, want);
    }
    get.sent += data.size();
    // The last packet is Success with End-of-Body; earlier ones are Continue with Body.
    const bool last = get.sent >= get.size;
    Response response(last ? rsp::Success : rsp::Continue);
    if (echoId)
        response.quad(hdr::ConnectionId, *echoId);
    if (isFile && get.first)
        response.quad(hdr::Length, quint32(qMin<qint64>(get.size, 0xFFFFFFFFLL)));
    response.bytes(last ? hdr::EndOfBody : hdr::Body, data);
    get.first = false;
    // Clearing the transfer makes the next GET start afresh.
    if (last)
        pendingGet.reset();
    return response.encode();
}

QByteArray ObexServer::put(const Request& request) {
    if (!pendingPut)
        pendingPut = std::make_unique<PendingPut>();
    PendingPut& put = *pendingPut;
    for (const Header& header : request.headers) {
        switch (header.id) {
        case hdr::Name:
            if (!put.file) {
                put.nameValue = header.value;
                put.hasName = true;
            }
            break;
        case hdr::Length:
            put.length = header.quad();
            break;
        case hdr::Time:
            put.time = header.value;
            break;
        case hdr::AppParams:
            // Application parameters are collected across packets and parsed only when the PUT
            // ends.
            put.appParams += header.value;
            break;
        case hdr::Body:
        case hdr::EndOfBody: {
            put.bodySeen = true;
            const QByteArray failure = putBody(header.value);
            // Any failure response cancels the upload, and dropOperations removes its partial
            // file.
            if (!failure.isEmpty()) {
                dropOperations();
                return failure;
            }
            break;
        }
        default:
            break;
        }
    }
    // A non-final packet is answered with Continue; the operation ends only with the final one.
    if (!request.isFinal())
        return status(rsp::Continue);
    return finishPut();
}

QByteArray ObexServer::putBody(const QByteArray& data) {
    PendingPut& put = *pendingPut;
    if (!put.file) {
        // 0x01 is the Name header id; without a Name, child answers BadRequest.
        Header name{0x01, put.nameValue};
        QByteArray error;
        const std::optional<QStringList> path = child(put.hasName ? &name : nullptr, &error);
        if (!path)
            return error;
        if (path->size() < 2)
            return status(rsp::Forbidden);  // nothing is stored at the top level
        const QString host = storage.hostPath(*path);
        if (host.isEmpty() || QFileInfo(host).isDir())
            return status(rsp::Forbidden);
        const QFileInfo existing(host);
        // Replacing a file frees its old size: 1000 free bytes plus a 300-byte old file gives 1300
        // of room.
        put.room = storage.freeBytes(path->first()) + (existing.isFile() ? existing.size() : 0);
        // A declared length is checked before truncating, so an upload refused for its length
        // leaves the old file untouched.
        if (put.length && qint64(*put.length) > put.room)
            return status(rsp::EntityTooLarge);
        auto file = std::make_unique<QFile>(host);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
            return status(rsp::InternalError);
        put.path = *path;
        put.file = std::move(file);
    }
    // Counting before the write refuses an overrunning block before any of it is written.
    put.written += data.size();
    if (put.written > put.room)
        return status(rsp::EntityTooLarge);
    // Each block is in the phone's memory once it has been answered, as on a
    // phone whose line may be cut before the upload ends.
    if (put.file->write(data) != data.size() || !put.file->flush())
        return status(rsp::InternalError);
    return {};
}

QByteArray ObexServer::finishPut() {
    std::unique_ptr<PendingPut> put = std::move(pendingPut);
    if (put->bodySeen) {
        // The file is closed so it can be reopened to set the Time header's time; an absent or
        // invalid time leaves the system's time.
        put->file->close();
        const QDateTime time = parseTime(put->time);
        if (time.isValid() && put->file->open(QIODevice::ReadWrite)) {
            put->file->setFileTime(time, QFileDevice::FileModificationTime);
            put->file->close();
        }
        return status(rsp::Success);
    }
    // pendingPut is restored so that move, setAttributes and deleteEntry can read the name; it is
    // cleared after they answer.
    pendingPut = std::move(put);
    QByteArray answer;
    if (!pendingPut->appParams.isEmpty()) {
        const std::optional<QList<AppParam>> params = parseAppParams(pendingPut->appParams);
        if (!params) {
            answer = status(rsp::BadRequest);
        } else {
            bool handled = false;
            // An Action parameter wins over Attributes wherever it sits; without one, the first
            // Attributes is used.
            for (const AppParam& param : *params) {
                if (param.tag == tag::Action) {
                    answer = move(*params);
                    handled = true;
                    break;
                }
            }
            for (const AppParam& param : *params) {
                if (!handled && param.tag == tag::Attributes) {
                    answer = setAttributes(param.value);
                    handled = true;
                }
            }
            if (!handled)
                answer = status(rsp::BadRequest);
        }
    } else if (pendingPut->hasName) {
        answer = deleteEntry();  // a PUT with a name and no body deletes
    } else {
        answer = status(rsp::BadRequest);
    }
    pendingPut.reset();
    return answer;
}

QByteArray ObexServer::deleteEntry() {
    Header name{0x01, pendingPut->nameValue};
    QByteArray error;
    const std::optional<QStringList> path = child(&name, &error);
    if (!path)
        return error;
    if (path->size() < 2)
        return status(rsp::Forbidden);  // the memories cannot be deleted
    // Outside answers Forbidden, NotFound answers NotFound, and any other failure is an internal
    // error.
    switch (storage.remove(*path)) {
    case StorageOutcome::Done: return status(rsp::Success);
    case StorageOutcome::Outside: return status(rsp::Forbidden);
    case StorageOutcome::NotFound: return status(rsp::NotFound);
    default: return status(rsp::InternalError);
    }
}

// Needs a name of at least two parts that exists on the host; the attribute bytes are passed on
// unchanged.
QByteArray ObexServer::setAttributes(const QByteArray& attributes) {
    if (!pendingPut->hasName)
        return status(rsp::BadRequest);
    Header name{0x01, pendingPut->nameValue};
    QByteArray error;
    const std::optional<QStringList> path = child(&name, &error);
    if (!path)
        return error;
    const QString host = storage.hostPath(*path);
    if (path->size() < 2 || host.isEmpty() || !QFileInfo::exists(host))
        return status(rsp::NotFound);
    storage.setAttributes(PhoneStorage::phonePath(*path), attributes);
    return status(rsp::Success);
}

QByteArray ObexServer::move(const QList<AppParam>& params) {
    QByteArray action, source, destination;
    bool hasSource = false, hasDestination = false;
    // The last parameter of each tag wins.
    for (const AppParam& param : params) {
        if (param.tag == tag::Action)
            action = param.value;
        else if (param.tag == tag::Source)
            source = param.value, hasSource = true;
        else if (param.tag == tag::Destination)
            destination = param.value, hasDestination = true;
    }
    // The action must be exactly the bytes "move", with no trailing NUL.
    if (action != "move")
        return status(rsp::NotImplemented);
    if (!hasSource || !hasDestination)
        return status(rsp::BadRequest);
    const std::optional<QString> sourceText = decodeUnicode(source);
    const std::optional<QString> destinationText = decodeUnicode(destination);
    if (!sourceText || !destinationText)
        return status(rsp::BadRequest);
    NameCheck why = NameCheck::Ok;
    // Both paths are parsed by PhoneStorage from their text alone; the current folder is not
    // passed in.
    const std::optional<QStringList> from = PhoneStorage::parsePhonePath(*sourceText, &why);
    if (!from)
        return status(codeFor(why));
    const std::optional<QStringList> to = PhoneStorage::parsePhonePath(*destinationText, &why);
    if (!to)
        return status(codeFor(why));
    // A memory itself can be neither moved nor replaced.
    if (from->size() < 2 || to->size() < 2)
        return status(rsp::Forbidden);
    const QString fromText = PhoneStorage::phonePath(*from);
    const QString toText = PhoneStorage::phonePath(*to);
    // The added '/' keeps a sibling whose name merely starts with the source's name from being
    // refused.
    if (toText.startsWith(fromText + u'/'))
        return status(rsp::Forbidden);  // a folder cannot go inside itself
    // Outside or an existing target answers Forbidden; a missing source or target folder answers
    // NotFound.
    switch (storage.rename(*from, *to)) {
    case StorageOutcome::Done: return status(rsp::Success);
    case StorageOutcome::Outside:
    case StorageOutcome::Exists: return status(rsp::Forbidden);
    case StorageOutcome::NotFound:
    case StorageOutcome::NoParent: return status(rsp::NotFound);
    default: return status(rsp::InternalError);
    }
}

}  // namespace phonesim
