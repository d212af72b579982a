#include "core/Database.h"

#include "core/AppError.h"
#include "core/DatabaseRows.h"
#include "core/modGenerale.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>
#include <utility>

namespace {

// Connections shared by path: the first open of a file makes it, later opens of the same file reuse
// it while anyone still holds it.
QHash<QString, std::weak_ptr<Database>>& openDatabases() {
    static QHash<QString, std::weak_ptr<Database>> databases;
    return databases;
}

// Size and modification time of a file that passed the structural check.
struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;
};

QHash<QString, FileStamp>& verifiedFiles() {
    static QHash<QString, FileStamp> files;
    return files;
}

QString registryKey(const QString& path, Database::Access access) {
    return (access == Database::Access::ReadOnly ? QStringLiteral("ro:") : QStringLiteral("rw:")) + path;
}

QString newConnectionName() {
    static int counter = 0;
    return QStringLiteral("ventilari-db-%1").arg(++counter);
}

QString quoted(const QString& path) {
    return QStringLiteral("\"%1\"").arg(path);
}

// What is wrong with a file that should be an SQLite database, judged from its header and size
// before SQLite reads it; the empty text when nothing is. SQLite itself would take an empty file
// for an empty database and would notice a cut-off file only when a query reached the missing pages.
QString headerFault(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("impossibile leggere il file (%1)").arg(file.errorString());
    }
    const qint64 size = file.size();
    if (size == 0) {
        return QStringLiteral("il file è vuoto");
    }
    const QByteArray header = file.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (!header.startsWith(magic)) {
        return QStringLiteral("il contenuto non è nel formato dei database SQLite");
    }
    if (header.size() < 100) {
        return QStringLiteral("il file è troncato");
    }
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    qint64 pageSize = qFromBigEndian<quint16>(bytes + 16);
    if (pageSize == 1) {
        pageSize = 65536;
    }
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        return QStringLiteral("l'intestazione del database è danneggiata");
    }
    if (size % pageSize != 0) {
        return QStringLiteral("il file è troncato o danneggiato");
    }
    // The page count in the header is trusted by SQLite only when written by the same change as
    // the header's change counter.
    const quint32 pages = qFromBigEndian<quint32>(bytes + 28);
    const bool pagesValid = qFromBigEndian<quint32>(bytes + 24) == qFromBigEndian<quint32>(bytes + 92);
    if (pagesValid && pages > 0 && size < qint64(pages) * pageSize) {
        return QStringLiteral("il file è troncato");
    }
    return {};
}

// Whether SQLite gave up waiting for another connection's lock (SQLITE_BUSY, SQLITE_LOCKED and their
// extended codes).
bool isBusy(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok && (code == 5 || code == 6);
}

AppError databaseError(int number, const QString& path, const QString& what, const QString& sql) {
    QString message = QStringLiteral("Errore nel database %1: %2").arg(quoted(path), what);
    if (!sql.isEmpty()) {
        message += QStringLiteral("\nIstruzione: ") + sql.simplified();
    }
    return AppError(number, message);
}

AppError inUse(const QString& path) {
    return AppError(ErrorCodes::DatabaseOpen,
                    QStringLiteral("Il database %1 è in uso da un altro programma: riprovare quando l'altro "
                                   "programma lo ha chiuso.")
                        .arg(quoted(path)));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Query

Query::Query(std::shared_ptr<Database> db, QSqlQuery query)
    : db_(std::move(db)), query_(std::move(query)), record_(query_.record()) {}

bool Query::next() {
    return query_.next();
}

int Query::column(const QString& field) const {
    const int index = record_.indexOf(field); // QSqlRecord matches names without regard to case
    if (index < 0) {
        throw AppError(ErrorCodes::DatabaseSchema,
                       QStringLiteral("Il campo \"%1\" non esiste nel risultato (database %2).")
                           .arg(field, quoted(db_->path())));
    }
    return index;
}

QVariant Query::value(const QString& field) const {
    return query_.value(column(field));
}
QVariant Query::value(int column) const {
    return query_.value(column);
}
bool Query::isNull(const QString& field) const {
    return query_.isNull(column(field));
}
bool Query::hasField(const QString& field) const {
    return record_.indexOf(field) >= 0;
}

QString Query::text(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

double Query::number(const QString& field) const {
    return numberOf(value(field));
}

double Query::numberOf(const QVariant& v) {
    if (v.isNull()) {
        return 0;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return v.toDouble();
    default:
        return modGenerale::ValoreNumerico(v.toString());
    }
}

int Query::rowsAffected() const {
    return query_.numRowsAffected();
}
QVariant Query::lastInsertId() const {
    return query_.lastInsertId();
}

// ---------------------------------------------------------------------------------------------------
// Database

Database::Database(QString path, Access access, QString connectionName)
    : path_(std::move(path)), access_(access), connectionName_(std::move(connectionName)) {}

Database::~Database() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Database::connection() const {
    return QSqlDatabase::database(connectionName_, false);
}

std::shared_ptr<Database> Database::openConnection(const QString& path, Access access,
                                                   const QString& uriMode) {
    // SQLite counts its memory under a lock at every allocation unless told otherwise before its first
    // connection; the program never reads the count, and a statement writing a row allocates many
    // times. Refused, harmlessly, once SQLite has started.
    static const bool memoryUncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(memoryUncounted);
    const QString name = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // A file: URI with an explicit mode, so SQLite never creates a missing file (rw, ro) and a
        // path holding '?' or '#' is still read as a path.
        QString target =
            uriMode == QLatin1String("memory")
                ? QStringLiteral("file::memory:")
                : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=") + uriMode;
        db.setDatabaseName(target);
        db.setConnectOptions(access == Access::ReadOnly
                                 ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY")
                                 : QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open()) {
            const QString reason = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw AppError(ErrorCodes::DatabaseOpen,
                           QStringLiteral("Impossibile aprire il database %1: %2").arg(quoted(path), reason));
        }
    }
    return std::shared_ptr<Database>(new Database(path, access, name));
}

std::shared_ptr<Database> Database::open(const QString& path, Access access) {
    const QFileInfo info(path);
    if (!info.exists()) {
        throw AppError(ErrorCodes::FileNotFound,
                       QStringLiteral("Impossibile trovare il database %1.").arg(quoted(path)));
    }
    if (!info.isFile()) {
        throw AppError(ErrorCodes::PathFileAccess,
                       QStringLiteral("Il percorso %1 non è un file di database.").arg(quoted(path)));
    }
    const QString canonical = info.canonicalFilePath();
    const QString key = registryKey(canonical, access);
    if (auto shared = openDatabases().value(key).lock()) {
        return shared;
    }
    if (!info.isReadable()) {
        throw AppError(
            ErrorCodes::PermissionDenied,
            QStringLiteral("Impossibile leggere il database %1: autorizzazione negata.").arg(quoted(path)));
    }
    // SQLite writes its journal beside the database: a protected folder fails at the first edit.
    if (access == Access::ReadWrite && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())) {
        throw AppError(
            ErrorCodes::PermissionDenied,
            QStringLiteral("Il database %1 è di sola lettura: impossibile modificarlo.").arg(quoted(path)));
    }
    const QString fault = headerFault(path);
    if (!fault.isEmpty()) {
        throw AppError(ErrorCodes::DatabaseNotSqlite,
                       QStringLiteral("Il file %1 non è un database valido: %2.").arg(quoted(path), fault));
    }

    auto db = openConnection(path, access,
                             access == Access::ReadOnly ? QStringLiteral("ro") : QStringLiteral("rw"));
    // The header looked right; a structural check finds pages cut off or damaged inside the file
    // before the program trusts any table of it. It only reads. A file already checked and unchanged
    // since (the catalogue, opened for every operation that reads it) is not read through again.
    const FileStamp stamp{info.size(), info.lastModified()};
    if (verifiedFiles().value(canonical) != stamp) {
        QSqlQuery check(db->connection());
        check.setForwardOnly(true);
        if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")) || !check.next() ||
            check.value(0).toString() != QLatin1String("ok")) {
            if (isBusy(check.lastError())) {
                throw inUse(path);
            }
            const QString reason =
                check.lastError().isValid() ? check.lastError().text() : check.value(0).toString();
            throw AppError(ErrorCodes::DatabaseNotSqlite,
                           QStringLiteral("Il file %1 non è un database valido: il file è danneggiato (%2).")
                               .arg(quoted(path), reason));
        }
        verifiedFiles().insert(canonical, stamp);
    }
    openDatabases().insert(key, db);
    return db;
}

std::shared_ptr<Database> Database::create(const QString& path) {
    if (QFileInfo::exists(path)) {
        throw AppError(ErrorCodes::FileAlreadyExists,
                       QStringLiteral("Il database %1 esiste già.").arg(quoted(path)));
    }
    return openConnection(path, Access::ReadWrite, QStringLiteral("rwc"));
}

std::shared_ptr<Database> Database::inMemory() {
    return openConnection(QStringLiteral(":memory:"), Access::ReadWrite, QStringLiteral("memory"));
}

void Database::fail(int number, const QString& what, const QString& sql) const {
    throw databaseError(number, path_, what, sql);
}

QSqlQuery Database::run(const QString& sql, const QVariantList& values) {
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        fail(ErrorCodes::DatabaseQuery, q.lastError().text(), sql);
    }
    for (const QVariant& v : values) {
        q.addBindValue(v);
    }
    if (!q.exec()) {
        if (isBusy(q.lastError())) {
            throw inUse(path_);
        }
        fail(ErrorCodes::DatabaseQuery, q.lastError().text(), sql);
    }
    return q;
}

Query Database::query(const QString& sql, const QVariantList& values) {
    return Query(shared_from_this(), run(sql, values));
}

int Database::exec(const QString& sql, const QVariantList& values) {
    return run(sql, values).numRowsAffected();
}

qint64 Database::insert(const QString& sql, const QVariantList& values) {
    return run(sql, values).lastInsertId().toLongLong();
}

Statement Database::prepare(const QString& sql) {
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        fail(ErrorCodes::DatabaseQuery, q.lastError().text(), sql);
    }
    return Statement(shared_from_this(), std::move(q), sql);
}

namespace {

// SQLite's own connection under a Qt connection; null when the driver is not SQLite's.
sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QSqlDriver* driver = db.driver();
    if (!driver) {
        return nullptr;
    }
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace

Statement::Statement(std::shared_ptr<Database> db, QSqlQuery query, QString sql)
    : db_(std::move(db)), query_(std::move(query)), sql_(std::move(sql)) {
    // Qt's driver spends more time binding a value by position than SQLite spends storing it: plain
    // values go straight to SQLite's own statement on the same connection.
    if (sqlite3* handle = sqliteHandle(db_->connection())) {
        const QByteArray text = sql_.toUtf8();
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &direct_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(direct_);
            direct_ = nullptr;
        }
    }
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::move(other.db_)), query_(std::move(other.query_)), sql_(std::move(other.sql_)),
      direct_(std::exchange(other.direct_, nullptr)), texts_(std::move(other.texts_)),
      bindFailed_(other.bindFailed_), directLast_(other.directLast_) {}

Statement::~Statement() {
    sqlite3_finalize(direct_);
}

// Binds the values as Qt's SQLite driver binds them, so that a row stored either way is the same:
// Null (also a null text or byte array) as Null; Int and Bool as a 32-bit integer; UInt and LongLong
// as a 64-bit integer; Double as a real; a byte array as a blob; any other kind as its text
// (QVariant::toString: a Short or a Float is stored through its text, as the driver does). A text of
// plain ASCII is handed over as its bytes, which SQLite stores as it stores the driver's UTF-16.
// False, with nothing decided, when a value is of a kind the driver treats in a way of its own (dates
// and times), or the count differs from the statement's: the driver then runs it.
bool Statement::bindDirect(const QVariantList& values) {
    for (const QVariant& v : values) {
        switch (v.typeId()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate:
        case QMetaType::QTime:
            return false;
        default:
            break;
        }
    }
    if (!beginDirect(int(values.size()))) {
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        const int place = i + 1;
        if (v.isNull()) {
            bindFailed_ |= sqlite3_bind_null(direct_, place) != SQLITE_OK;
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::QString:
            bind(place, *static_cast<const QString*>(v.constData()));
            break;
        case QMetaType::QByteArray: {
            const auto* bytes = static_cast<const QByteArray*>(v.constData());
            bindFailed_ |=
                (bytes->isNull() ? sqlite3_bind_null(direct_, place)
                                 : sqlite3_bind_blob(direct_, place, bytes->constData(), int(bytes->size()),
                                                     SQLITE_TRANSIENT)) != SQLITE_OK;
            break;
        }
        case QMetaType::Int:
        case QMetaType::Bool:
            bind(place, v.toInt());
            break;
        case QMetaType::Double:
            bind(place, v.toDouble());
            break;
        case QMetaType::UInt:
        case QMetaType::LongLong:
            bind(place, qint64(v.toLongLong()));
            break;
        default:
            bindFailed_ |= bindText(place, v.toString()) != SQLITE_OK;
            break;
        }
    }
    return endDirect();
}

bool Statement::beginDirect(int count) {
    if (!direct_ || count != sqlite3_bind_parameter_count(direct_)) {
        return false;
    }
    sqlite3_reset(direct_);
    texts_.resize(std::size_t(count));
    bindFailed_ = false;
    return true;
}

bool Statement::endDirect() {
    if (bindFailed_) {
        sqlite3_clear_bindings(direct_);
        return false;
    }
    return true;
}

void Statement::bind(int place, int value) {
    bindFailed_ |= sqlite3_bind_int(direct_, place, value) != SQLITE_OK;
}

void Statement::bind(int place, qint64 value) {
    bindFailed_ |= sqlite3_bind_int64(direct_, place, value) != SQLITE_OK;
}

void Statement::bind(int place, double value) {
    bindFailed_ |= sqlite3_bind_double(direct_, place, value) != SQLITE_OK;
}

void Statement::bind(int place, float value) {
    // Through its text, as the driver stores a float; a plain zero, the usual value, without making it.
    if (value == 0 && !std::signbit(value)) {
        bindFailed_ |= sqlite3_bind_text(direct_, place, "0", 1, SQLITE_STATIC) != SQLITE_OK;
        return;
    }
    bindFailed_ |= bindText(place, QVariant(value).toString()) != SQLITE_OK;
}

void Statement::bind(int place, const QString& value) {
    bindFailed_ |= (value.isNull() ? sqlite3_bind_null(direct_, place) : bindText(place, value)) != SQLITE_OK;
}

void Statement::bind(int place, QLatin1StringView value) {
    const char* bytes = value.data();
    const qsizetype size = value.size();
    if (!bytes || std::any_of(bytes, bytes + size, [](char c) { return c == 0 || (c & 0x80) != 0; })) {
        bind(place, QString(value));
        return;
    }
    // The caller's bytes last until the run ends.
    bindFailed_ |= sqlite3_bind_text(direct_, place, bytes, int(size), SQLITE_STATIC) != SQLITE_OK;
}

// A text of plain ASCII goes in as its bytes, kept in the place's buffer until the run ends; any other
// as its UTF-16, copied by SQLite.
int Statement::bindText(int place, QStringView text) {
    const qsizetype size = text.size();
    const char16_t* chars = text.utf16();
    std::string& bytes = texts_[std::size_t(place - 1)];
    bytes.resize(std::size_t(size));
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        if (c >= 0x80 || c == 0) {
            return sqlite3_bind_text16(direct_, place, chars, int(size * 2), SQLITE_TRANSIENT);
        }
        bytes[std::size_t(i)] = char(c);
    }
    return sqlite3_bind_text(direct_, place, bytes.data(), int(size), SQLITE_STATIC);
}

int Statement::execThroughDriver(const QVariantList& values) {
    directLast_ = false;
    for (int i = 0; i < values.size(); ++i) {
        query_.bindValue(i, values[i]);
    }
    if (!query_.exec()) {
        if (isBusy(query_.lastError())) {
            throw inUse(db_->path());
        }
        db_->fail(ErrorCodes::DatabaseQuery, query_.lastError().text(), sql_);
    }
    return query_.numRowsAffected();
}

int Statement::exec(const QVariantList& values) {
    if (!bindDirect(values)) {
        return execThroughDriver(values);
    }
    return stepDirect();
}

int Statement::stepDirect() {
    directLast_ = true;
    int rc = sqlite3_step(direct_);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        rc = sqlite3_reset(direct_);
    } else {
        sqlite3_reset(direct_);
    }
    sqlite3* handle = sqlite3_db_handle(direct_);
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xFF;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            throw inUse(db_->path());
        }
        // Worded as the driver words a failed run.
        db_->fail(ErrorCodes::DatabaseQuery,
                  QString::fromUtf8(sqlite3_errmsg(handle)) + QStringLiteral(" Unable to fetch row"), sql_);
    }
    return sqlite3_changes(handle);
}

qint64 Statement::lastInsertId() const {
    if (directLast_) {
        return sqlite3_last_insert_rowid(sqlite3_db_handle(direct_));
    }
    return query_.lastInsertId().toLongLong();
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery q = run(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

void Database::execScript(const QString& script) {
    Transaction transaction(*this);
    for (const QString& statement : splitScript(script)) {
        run(statement, {});
    }
    transaction.commit();
}

QStringList Database::tableNames() {
    QStringList names;
    QSqlQuery q =
        run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                           "ORDER BY rowid"),
            {});
    while (q.next()) {
        names << q.value(0).toString();
    }
    return names;
}

bool Database::hasTable(const QString& table) {
    // Asked at every opening of a job: one row looked up, not the list of every table. NOCASE folds
    // the names as SQLite itself does when it looks a table up.
    return scalar(
               QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE "
                              "AND name NOT LIKE 'sqlite_%' LIMIT 1"),
               {table})
        .isValid();
}

// The one place that talks to SQLite's C API: Qt's driver offers no online backup.
void Database::backupTo(const QString& target) const {
    sqlite3* source = nullptr;
    sqlite3* destination = nullptr;
    auto close = [&] {
        sqlite3_close(source);
        sqlite3_close(destination);
    };
    const QByteArray fromUtf8 = path_.toUtf8();
    const QByteArray toUtf8 = target.toUtf8();
    int rc = path_.isEmpty() ? SQLITE_CANTOPEN
                             : sqlite3_open_v2(fromUtf8.constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_open_v2(toUtf8.constData(), &destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
        if (!backup) {
            rc = sqlite3_errcode(destination);
        } else {
            // A busy or locked source is retried a few times: another connection of the program
            // finishes its statement in a moment.
            for (int attempts = 0; attempts < 50; ++attempts) {
                rc = sqlite3_backup_step(backup, -1);
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
                    break;
                }
                sqlite3_sleep(20);
            }
            const int finish = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) {
                rc = finish;
            }
        }
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        const QString reason = QString::fromUtf8(sqlite3_errstr(rc));
        close();
        throw AppError(ErrorCodes::DatabaseOpen,
                       QStringLiteral("Copia di %1 non riuscita: %2").arg(path_, reason));
    }
    close();
}

QStringList Database::fieldNames(const QString& table) {
    QStringList names;
    QSqlQuery q = run(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (q.next()) {
        names << q.value(0).toString();
    }
    return names;
}

bool Database::hasField(const QString& table, const QString& field) {
    return fieldNames(table).contains(field, Qt::CaseInsensitive);
}

QStringList Database::splitScript(const QString& script) {
    QStringList statements;
    QString current;
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') { // comment to the end of the line
            while (i < n && script[i] != u'\n') {
                ++i;
            }
            current += u'\n';
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            current += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') { // quoted text or name, copied whole
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype end = i + 1;
            while (end < n && script[end] != close) {
                ++end;
            }
            current += script.mid(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == u';') {
            if (!current.trimmed().isEmpty()) {
                statements << current.trimmed();
            }
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty()) {
        statements << current.trimmed();
    }
    return statements;
}

// ---------------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database& db)
    : keep_(db.shared_from_this()), db_(db), level_(db.transactionDepth_ + 1) {
    if (level_ == 1) {
        // A writer takes the write lock at once, so that a commit cannot fail half way because
        // another program began writing the same file meanwhile.
        db_.run(db_.isReadOnly() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {});
    } else {
        db_.run(QStringLiteral("SAVEPOINT ") + savepoint(), {});
    }
    db_.transactionDepth_ = level_;
}

Transaction::~Transaction() {
    if (!open_) {
        return;
    }
    try {
        rollback();
    } catch (const AppError& error) {
        // A destructor cannot report; the connection is left as SQLite left it.
        qWarning("%s", error.what());
        db_.transactionDepth_ = level_ - 1;
    }
}

QString Transaction::savepoint() const {
    return QStringLiteral("ventilari_%1").arg(level_);
}

void Transaction::checkInnermost(const char* action) const {
    if (!open_ || db_.transactionDepth_ != level_) {
        throw AppError(ErrorCodes::Internal,
                       QStringLiteral("Transazione %1 fuori ordine sul database \"%2\".")
                           .arg(QLatin1String(action), db_.path()));
    }
}

void Transaction::commit() {
    checkInnermost("commit");
    try {
        db_.run(level_ == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint(), {});
    } catch (const AppError& error) {
        // A failed commit leaves the transaction open: undo it, so nothing of it stays half written.
        try {
            rollback();
        } catch (const AppError&) {
        }
        throw AppError(ErrorCodes::DatabaseTransaction, error.message());
    }
    open_ = false;
    db_.transactionDepth_ = level_ - 1;
}

void Transaction::rollback() {
    checkInnermost("rollback");
    open_ = false;
    db_.transactionDepth_ = level_ - 1;
    if (level_ == 1) {
        db_.run(QStringLiteral("ROLLBACK"), {});
    } else {
        db_.run(QStringLiteral("ROLLBACK TO ") + savepoint(), {});
        db_.run(QStringLiteral("RELEASE ") + savepoint(), {});
    }
}

// ---------------------------------------------------------------------------------------------------
// Rows

Rows::Rows(Database& db, const QString& sql) : db_(db.shared_from_this()), sql_(sql) {
    sqlite3* handle = sqliteHandle(db_->connection());
    const QByteArray text = sql_.toUtf8();
    if (!handle ||
        sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &direct_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(direct_);
        direct_ = nullptr;
        // The driver reads them, or reports what is wrong with the statement.
        driver_ = std::make_unique<Query>(db_->query(sql_));
    }
}

Rows::~Rows() {
    sqlite3_finalize(direct_);
}

bool Rows::next() {
    if (!direct_) {
        return driver_->next();
    }
    const int rc = sqlite3_step(direct_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    const int reset = sqlite3_reset(direct_);
    if (rc == SQLITE_DONE && reset == SQLITE_OK) {
        return false;
    }
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        throw inUse(db_->path());
    }
    // Worded as the driver words a failed fetch.
    throw databaseError(ErrorCodes::DatabaseQuery, db_->path(),
                        QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(direct_))) +
                            QStringLiteral(" Unable to fetch row"),
                        sql_);
}

// The value as Qt's SQLite driver makes it (numbers read as doubles, the driver's default).
QVariant Rows::value(int column) const {
    if (!direct_) {
        return driver_->value(column);
    }
    switch (sqlite3_column_type(direct_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(direct_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(direct_, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(direct_, column)),
                                   sqlite3_column_bytes(direct_, column)));
    default:
        return QVariant(text(column));
    }
}

qint64 Rows::integer(int column) const {
    if (direct_ && sqlite3_column_type(direct_, column) == SQLITE_INTEGER) {
        return sqlite3_column_int64(direct_, column);
    }
    return value(column).toLongLong();
}

double Rows::number(int column) const {
    if (direct_) {
        switch (sqlite3_column_type(direct_, column)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            return double(sqlite3_column_int64(direct_, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(direct_, column);
        default:
            break;
        }
    }
    return Query::numberOf(value(column));
}

QString Rows::text(int column) const {
    if (!direct_ || sqlite3_column_type(direct_, column) != SQLITE_TEXT) {
        return value(column).toString();
    }
    // A text of plain ASCII is taken from its stored bytes; any other through SQLite's UTF-16, as the
    // driver reads it.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(direct_, column));
    const int size = sqlite3_column_bytes(direct_, column);
    if (bytes && std::all_of(bytes, bytes + size, [](char c) { return (c & 0x80) == 0; })) {
        return QString::fromLatin1(bytes, size);
    }
    const void* chars = sqlite3_column_text16(direct_, column);
    return QString(static_cast<const QChar*>(chars), sqlite3_column_bytes16(direct_, column) / 2);
}

bool Rows::sameText(int column, const QString& earlier) const {
    if (!direct_ || earlier.isNull() || sqlite3_column_type(direct_, column) != SQLITE_TEXT) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(direct_, column));
    const int size = sqlite3_column_bytes(direct_, column);
    if (!bytes || size != earlier.size()) {
        return false;
    }
    // Plain ASCII bytes read as those characters (text()); any other byte makes a different text.
    const auto* chars = reinterpret_cast<const char16_t*>(earlier.utf16());
    for (int i = 0; i < size; ++i) {
        if ((bytes[i] & 0x80) != 0 || char16_t(bytes[i]) != chars[i]) {
            return false;
        }
    }
    return true;
}
