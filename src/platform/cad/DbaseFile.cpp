#include "platform/cad/DbaseFile.h"

#include "core/AppError.h"
#include "core/JobFiles.h"
#include "core/SafeFile.h"
#include "platform/cad/DrawingTable.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace DbaseFile {

namespace {

constexpr int HeaderLength = 32 + 32 * DrawingFieldCount + 1;
constexpr int CounterOffset = 16; // 8 bytes, little-endian: reserved in dBase III
constexpr char IndexMagic[4] = {'V', 'N', 'D', 'X'};
constexpr std::uint32_t IndexVersion = 1;
// A file may declare narrower fields than ours, so its rows grow when loaded; beyond this factor of
// the file's size the layout is refused as damaged (zero-width fields would otherwise turn a small
// file into a huge table).
constexpr qint64 MaxGrowth = 64;
// Other dBase readers learn the texts' encoding from this sidecar.
constexpr char CodePageText[] = "UTF-8";

RenameFunction& renameFunction() {
    static RenameFunction function;
    return function;
}

bool renameFile(const QString& from, const QString& to) {
    if (renameFunction()) {
        return renameFunction()(from, to);
    }
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

std::uint32_t readU32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    }
    return v;
}
std::uint16_t readU16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                      (static_cast<unsigned char>(p[1]) << 8));
}
std::uint64_t readU64(const char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    }
    return v;
}
void writeLE(char* p, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        p[i] = static_cast<char>(v & 0xFF);
        v >>= 8;
    }
}

[[noreturn]] void damaged(const QString& file, const QString& why) {
    throw AppError(ErrorCodes::DrawingFormat,
                   QStringLiteral("Il file di disegno %1 è danneggiato o non è un database di disegno: %2")
                       .arg(file, why));
}

QByteArray header(const DrawingTable& table) {
    QByteArray h(HeaderLength, '\0');
    char* p = h.data();
    const QDate today = QDate::currentDate();
    p[0] = 0x03; // dBase III, no memo
    p[1] = static_cast<char>(today.year() - 1900);
    p[2] = static_cast<char>(today.month());
    p[3] = static_cast<char>(today.day());
    writeLE(p + 4, table.size(), 4);
    writeLE(p + 8, HeaderLength, 2);
    writeLE(p + 10, DrawingRecordLength, 2);
    writeLE(p + CounterOffset, table.idCounter(), 8);
    for (int i = 0; i < DrawingFieldCount; ++i) {
        char* d = p + 32 + 32 * i;
        std::strncpy(d, DrawingFields[i].name, 10);
        d[11] = 'C';
        d[16] = static_cast<char>(DrawingFields[i].width);
    }
    p[HeaderLength - 1] = 0x0D;
    return h;
}

QByteArray indexBytes(const DrawingTable& table) {
    const auto& index = table.index();
    QByteArray bytes(12 + 4 * static_cast<qsizetype>(index.size()), '\0');
    char* p = bytes.data();
    std::memcpy(p, IndexMagic, 4);
    writeLE(p + 4, IndexVersion, 4);
    writeLE(p + 8, index.size(), 4);
    p += 12;
    for (DrawingTable::RecNo rec : index) {
        writeLE(p, rec, 4);
        p += 4;
    }
    return bytes;
}

// Writes the parts to `path`'s sibling `path + suffix` and gives its path. That file is always made new
// (a leftover, or a link planted under its name, is removed first), so nothing is ever written through
// a link; the rename then replaces a link at `path` itself, never what it points to. A durable file is
// on the disk before it is renamed into place.
QString writeTemporary(const QString& path, std::initializer_list<std::pair<const char*, std::size_t>> parts,
                       bool durable, const QString& suffix = QStringLiteral(".tmp")) {
    const QString temporary = path + suffix;
    QFile::remove(temporary);
    QFile file(temporary);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    // errno is read right after a failing call: Qt's own text is often only "Unknown error".
    errno = 0;
    for (const auto& [data, size] : parts) {
        ok = ok && file.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
    }
    ok = ok && file.flush();
    if (ok && durable && ::fsync(file.handle()) != 0) {
        ok = false;
    }
    QString error;
    if (!ok) {
        error = errno != 0 ? SafeFile::systemReason(errno) : file.errorString();
    }
    file.close();
    // The last buffered bytes reach the file system at close: its failure is read only now.
    if (ok && file.error() != QFileDevice::NoError) {
        error = file.errorString();
        ok = false;
    }
    if (!ok) {
        QFile::remove(temporary);
        throw AppError(ErrorCodes::DrawingWrite,
                       QStringLiteral("Impossibile scrivere il file di disegno %1: %2").arg(path, error));
    }
    return temporary;
}

void moveIntoPlace(const QString& temporary, const QString& path) {
    if (!renameFile(temporary, path)) {
        const QString why = SafeFile::systemReason(errno);
        QFile::remove(temporary);
        throw AppError(ErrorCodes::DrawingWrite,
                       QStringLiteral("Impossibile scrivere il file di disegno %1: %2").arg(path, why));
    }
}

// Reads the stored index; false when it is missing, not ours or not the key order of these rows.
bool loadIndex(const QString& path, DrawingTable& table) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || std::memcmp(bytes.constData(), IndexMagic, 4) != 0 ||
        readU32(bytes.constData() + 4) != IndexVersion) {
        return false;
    }
    const std::uint32_t count = readU32(bytes.constData() + 8);
    if (count != table.size() || bytes.size() != 12 + 4 * static_cast<qsizetype>(count)) {
        return false;
    }
    std::vector<DrawingTable::RecNo> index(count);
    const char* p = bytes.constData() + 12;
    for (std::uint32_t i = 0; i < count; ++i, p += 4) {
        index[i] = readU32(p);
    }
    return table.adoptIndex(std::move(index));
}

struct FileField {
    int target = -1; // our field, -1 when the file has none of that name
    int offset = 0;
    int width = 0;
};

} // namespace

std::optional<Stamp> stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    return Stamp{static_cast<std::int64_t>(st.st_size),
                 static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                 static_cast<std::uint64_t>(st.st_ino)};
}

bool load(const QString& basePath, DrawingTable& table) {
    const QString path = JobFiles::dbfPath(basePath);
    // A temporary file left by a save that was interrupted holds nothing the real files lack.
    QFile::remove(path + QStringLiteral(".tmp"));
    QFile::remove(JobFiles::ndxPath(basePath) + QStringLiteral(".tmp"));
    QFile file(path);
    if (!file.exists()) {
        throw AppError(ErrorCodes::FileNotFound,
                       QStringLiteral("Impossibile trovare il file di disegno %1").arg(path));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw AppError(
            ErrorCodes::DrawingOpen,
            QStringLiteral("Impossibile aprire il file di disegno %1: %2").arg(path, file.errorString()));
    }
    const qint64 fileSize = file.size();
    char head[32];
    if (fileSize < 32 || file.read(head, 32) != 32) {
        damaged(path, QStringLiteral("il file è troncato"));
    }
    const auto version = static_cast<unsigned char>(head[0]);
    if (version != 0x03 && version != 0x83) {
        damaged(path, QStringLiteral("non è una tabella dBase III"));
    }
    const std::uint32_t count = readU32(head + 4);
    const int headerLength = readU16(head + 8);
    const int recordLength = readU16(head + 10);
    if (headerLength < 32 + 32 + 1 || headerLength > fileSize) {
        damaged(path, QStringLiteral("l'intestazione è troncata o non valida"));
    }
    QByteArray descriptors = file.read(headerLength - 32);
    if (descriptors.size() != headerLength - 32) {
        damaged(path, QStringLiteral("l'intestazione è troncata"));
    }

    // The field descriptors: every field must be one of ours, of character type.
    std::vector<FileField> fields;
    std::array<bool, DrawingFieldCount> present{};
    int offset = 1;
    bool sameLayout = true;
    int at = 0;
    for (; at + 32 <= descriptors.size() && descriptors[at] != 0x0D; at += 32) {
        const char* d = descriptors.constData() + at;
        const QString name = QString::fromLatin1(d, static_cast<int>(qstrnlen(d, 11)));
        const int width = static_cast<unsigned char>(d[16]);
        if (width == 0) {
            damaged(path, QStringLiteral("il campo %1 ha larghezza zero").arg(name));
        }
        const auto field = drawingFieldByName(name);
        if (!field) {
            damaged(path, QStringLiteral("campo %1 sconosciuto").arg(name));
        }
        if (d[11] != 'C') {
            damaged(path, QStringLiteral("il campo %1 non è di tipo carattere").arg(name));
        }
        const int target = static_cast<int>(*field);
        if (present[target]) {
            damaged(path, QStringLiteral("campo %1 ripetuto").arg(name));
        }
        present[target] = true;
        sameLayout =
            sameLayout && target == static_cast<int>(fields.size()) && width == DrawingFields[target].width;
        fields.push_back({target, offset, width});
        offset += width;
    }
    if (at >= descriptors.size() || descriptors[at] != 0x0D) {
        damaged(path, QStringLiteral("manca la fine dell'elenco dei campi"));
    }
    if (!present[static_cast<int>(DrawingField::Section)] || !present[static_cast<int>(DrawingField::Id)]) {
        damaged(path, QStringLiteral("mancano i campi SECTION e ID"));
    }
    if (offset != recordLength) {
        damaged(path, QStringLiteral("la lunghezza dei record non corrisponde ai campi"));
    }
    sameLayout = sameLayout && fields.size() == DrawingFieldCount;
    const qint64 dataLength = static_cast<qint64>(count) * recordLength;
    if (fileSize - headerLength < dataLength) {
        damaged(path, QStringLiteral("il file è troncato (%1 record dichiarati)").arg(count));
    }
    // Rows beyond the declared count (an end mark of one byte aside) mean a header that lost track.
    if (fileSize - headerLength - dataLength >= qMax(recordLength, 2)) {
        damaged(path,
                QStringLiteral("l'intestazione dichiara %1 record, il file ne contiene di più").arg(count));
    }
    if (static_cast<qint64>(count) * DrawingRecordLength > MaxGrowth * fileSize + (1 << 20)) {
        damaged(path, QStringLiteral("la struttura dei record non è valida"));
    }

    // The delete flag is read as written: a NUL there is damage, not padding. Some writers pad values
    // with NUL bytes; they read as the blanks dBase pads with (they are rare: found with memchr).
    DrawingTable::Rows rows;
    const auto checkRows = [&](std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t rec = first; rec < last; ++rec) {
            const char flag = rows[static_cast<std::size_t>(rec) * DrawingRecordLength];
            if (flag != ' ' && flag != '*') {
                damaged(path, QStringLiteral("il record %1 non è valido").arg(rec + 1));
            }
        }
        char* nul = rows.data() + static_cast<std::size_t>(first) * DrawingRecordLength;
        char* const end = rows.data() + static_cast<std::size_t>(last) * DrawingRecordLength;
        while (nul != end && (nul = static_cast<char*>(
                                  std::memchr(nul, '\0', static_cast<std::size_t>(end - nul)))) != nullptr) {
            *nul++ = ' ';
        }
    };
    if (sameLayout) {
        // Read straight into the rows, a slice at a time, each slice checked while it is still in the
        // cache: a large plan is then gone through once instead of three times.
        constexpr std::uint32_t Slice = 2048;
        rows.resize(static_cast<std::size_t>(count) * DrawingRecordLength);
        for (std::uint32_t first = 0; first < count; first += Slice) {
            const std::uint32_t last = std::min(count, first + Slice);
            const qint64 bytes = static_cast<qint64>(last - first) * DrawingRecordLength;
            if (file.read(rows.data() + static_cast<std::size_t>(first) * DrawingRecordLength, bytes) !=
                bytes) {
                damaged(path, QStringLiteral("il file è troncato"));
            }
            checkRows(first, last);
        }
    } else {
        // Another writer's layout of the same fields: copy each value into our blank row.
        rows.assign(static_cast<std::size_t>(count) * DrawingRecordLength, ' ');
        const QByteArray data = file.read(dataLength);
        if (data.size() != dataLength) {
            damaged(path, QStringLiteral("il file è troncato"));
        }
        for (std::uint32_t rec = 0; rec < count; ++rec) {
            const char* source = data.constData() + static_cast<qsizetype>(rec) * recordLength;
            char* target = rows.data() + static_cast<std::size_t>(rec) * DrawingRecordLength;
            target[0] = source[0];
            for (const FileField& f : fields) {
                const DrawingFieldSpec& spec = DrawingFields[f.target];
                int length = f.width;
                while (length > 0 &&
                       (source[f.offset + length - 1] == ' ' || source[f.offset + length - 1] == '\0')) {
                    --length;
                }
                if (length > spec.width) {
                    damaged(path, QStringLiteral("il record %1 ha un valore troppo lungo nel campo %2")
                                      .arg(rec + 1)
                                      .arg(QLatin1String(spec.name)));
                }
                std::memcpy(target + spec.offset, source + f.offset, length);
            }
        }
        checkRows(0, count);
    }

    DrawingTable loaded;
    loaded.adoptRows(std::move(rows), /*buildIndex=*/false);
    const bool indexUsed = loadIndex(JobFiles::ndxPath(basePath), loaded);
    if (!indexUsed) {
        loaded.rebuildIndex();
    }
    loaded.setIdCounter(readU64(head + CounterOffset));
    loaded.setDirty(false);
    table.replaceWith(std::move(loaded));
    return indexUsed;
}

namespace {

// What follows the .dbf once it is in place: the code-page sidecar when missing, and the index.
void finishSave(const QString& basePath, const DrawingTable& table, bool withIndex) {
    const QString cpg = JobFiles::cpgPath(basePath);
    QFile current(cpg);
    if (!current.open(QIODevice::ReadOnly) || current.readAll() != CodePageText) {
        current.close();
        moveIntoPlace(writeTemporary(cpg, {{CodePageText, sizeof CodePageText - 1}}, /*durable=*/false), cpg);
    }
    if (withIndex) {
        saveIndex(basePath, table); // a failure costs the next open a sort, nothing more
    }
}

QString writeDbf(const QString& basePath, const DrawingTable& table, const QString& suffix) {
    const QByteArray head = header(table);
    const char end = 0x1A;
    return writeTemporary(JobFiles::dbfPath(basePath),
                          {{head.constData(), static_cast<std::size_t>(head.size())},
                           {table.rows().data(), table.rows().size()},
                           {&end, 1}},
                          /*durable=*/true, suffix);
}

} // namespace

void save(const QString& basePath, const DrawingTable& table, bool withIndex) {
    const QString dbf = JobFiles::dbfPath(basePath);
    moveIntoPlace(writeDbf(basePath, table, QStringLiteral(".tmp")), dbf);
    finishSave(basePath, table, withIndex);
}

void saveStaged(const QString& basePath, const DrawingTable& table) {
    writeDbf(basePath, table, QLatin1String(JobFiles::StepSuffix));
}

void installStaged(const QString& basePath, const DrawingTable& table, bool withIndex) {
    const QString dbf = JobFiles::dbfPath(basePath);
    if (!renameFile(JobFiles::stepPath(basePath), dbf)) {
        // The staged file stays: the step it belongs to is completed from it at the next opening.
        throw AppError(ErrorCodes::DrawingWrite,
                       QStringLiteral("Impossibile scrivere il file di disegno %1: %2")
                           .arg(dbf, SafeFile::systemReason(errno)));
    }
    finishSave(basePath, table, withIndex);
}

bool installStaged(const QString& basePath) {
    const QString staged = JobFiles::stepPath(basePath);
    if (!QFileInfo::exists(staged)) {
        return true;
    }
    if (!renameFile(staged, JobFiles::dbfPath(basePath))) {
        return false;
    }
    // The index on disk is of the rows replaced: the next load rebuilds it.
    QFile::remove(JobFiles::ndxPath(basePath));
    return true;
}

void dropStaged(const QString& basePath) {
    QFile::remove(JobFiles::stepPath(basePath));
}

bool saveIndex(const QString& basePath, const DrawingTable& table) {
    const QByteArray index = indexBytes(table);
    const QString path = JobFiles::ndxPath(basePath);
    // Not synced: an index torn by a crash does not match its rows and is rebuilt on the next open.
    try {
        moveIntoPlace(
            writeTemporary(path, {{index.constData(), static_cast<std::size_t>(index.size())}}, false), path);
    } catch (const AppError&) {
        return false;
    }
    return true;
}

void setRenameFunction(RenameFunction rename) {
    renameFunction() = std::move(rename);
}

} // namespace DbaseFile
