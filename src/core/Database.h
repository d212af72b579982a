#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <string>
#include <vector>

class Database;

// The rows of one statement. Fields are found by name without regard to case, as the program's
// tables are written in varying letter case ("DT" and "Dt", "id_Grafico"); a name the result does not
// hold is an error that names it, never a silent empty value.
class Query {
public:
    bool next();

    QVariant value(const QString& field) const;
    QVariant value(int column) const;
    bool isNull(const QString& field) const;
    // The field as text, Null read as the empty text.
    QString text(const QString& field) const;
    // The field as a number: Null and the empty text read as 0, a stored text through ValoreNumerico.
    double number(const QString& field) const;
    // A stored value as number() reads it, for values kept after their query has gone.
    static double numberOf(const QVariant& value);
    bool hasField(const QString& field) const;

    const QSqlRecord& record() const { return record_; }
    int rowsAffected() const;
    QVariant lastInsertId() const;

private:
    friend class Database;
    Query(std::shared_ptr<Database> db, QSqlQuery query);
    int column(const QString& field) const;

    std::shared_ptr<Database> db_; // keeps the connection alive while its rows are read
    QSqlQuery query_;
    QSqlRecord record_;
};

struct sqlite3_stmt;

// A statement prepared once and run many times with new values: a loop that writes thousands of rows
// spends most of its time preparing the same text again. Made by Database::prepare; it keeps its
// connection alive. Values are bound by position, one for each "?", in place of the last run's; each
// value is stored as Database::exec stores it.
class Statement {
public:
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs it; returns the rows changed. A failure throws as Database::exec does.
    int exec(const QVariantList& values);
    // Runs it with these values, each stored as exec stores the same value in a QVariant, without
    // making a QVariant of each: for a loop writing thousands of rows of many values. Takes int, bool,
    // qint64, double, float, QString and QLatin1StringView (stored as its QString); any other type is
    // refused at compile time, so that a short or an unsigned is not silently stored as another kind.
    template <class... Values> int run(const Values&... values);
    // The key the last run's INSERT gave its row.
    qint64 lastInsertId() const;

private:
    friend class Database;
    Statement(std::shared_ptr<Database> db, QSqlQuery query, QString sql);
    bool bindDirect(const QVariantList& values);
    int execThroughDriver(const QVariantList& values);
    int stepDirect();

    // The typed binding behind run(): `place` counts from 1; a value SQLite refuses leaves the run to
    // the driver, which reports it.
    bool beginDirect(int count);
    bool endDirect();
    void bind(int place, int value);
    void bind(int place, bool value) { bind(place, int(value)); }
    void bind(int place, qint64 value);
    void bind(int place, double value);
    void bind(int place, float value);
    void bind(int place, const QString& value);
    void bind(int place, QLatin1StringView value);
    template <class T> void bind(int place, const T& value) = delete;
    int bindText(int place, QStringView text);
    static QVariant variant(QLatin1StringView value) { return QString(value); }
    template <class T> static QVariant variant(const T& value) { return QVariant::fromValue(value); }

    std::shared_ptr<Database> db_;
    QSqlQuery query_; // the driver's statement: values of kinds bound only by the driver
    QString sql_;
    sqlite3_stmt* direct_ = nullptr; // the same statement held by SQLite itself, for plain values
    // The bytes of each place's text, bound without a copy: every run binds every place again before
    // the statement steps, so a buffer only has to last until its run ends.
    std::vector<std::string> texts_;
    bool bindFailed_ = false; // a value of this run was refused by SQLite
    bool directLast_ = false; // the last run went through `direct_`
};

template <class... Values> int Statement::run(const Values&... values) {
    if (beginDirect(int(sizeof...(Values)))) {
        int place = 0;
        (bind(++place, values), ...);
        if (endDirect()) {
            return stepDirect();
        }
    }
    return execThroughDriver({variant(values)...});
}

// One open SQLite database: the job database, the catalogue or the master. Every value goes into SQL
// as a bound parameter ("?" placeholders); table and field names in SQL text are the program's own.
//
// open() only opens files that exist (SQLite would silently create an empty one) and checks that the
// file is a whole SQLite database before anything reads it; opening writes nothing. Opening a path
// that is already open gives the same connection, so a job's window, its dialogs and the operations
// they call share one connection and join one another's transactions.
class Database : public std::enable_shared_from_this<Database> {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens an existing database file; throws AppError (53 missing, 70 unreadable or read-only for
    // ReadWrite, 30001 not an SQLite file or damaged) with the path in the message.
    static std::shared_ptr<Database> open(const QString& path, Access access = Access::ReadWrite);
    // Makes a new, empty database file; fails when the path already exists.
    static std::shared_ptr<Database> create(const QString& path);
    // A private database in memory (schema comparisons, scratch work).
    static std::shared_ptr<Database> inMemory();

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    bool isReadOnly() const { return access_ == Access::ReadOnly; }
    // The Qt connection, for the models that bind windows and grids to a table. A model must not
    // outlive its Database: keep the shared pointer beside the model.
    QSqlDatabase connection() const;

    // Runs a statement with its bound values; a failure throws AppError 30003 naming the statement.
    Query query(const QString& sql, const QVariantList& values = {});
    // Runs a statement that gives no rows; returns the number of rows changed.
    int exec(const QString& sql, const QVariantList& values = {});
    // Runs an INSERT and gives the new row's key (the AutoNumber of the table, or its rowid).
    qint64 insert(const QString& sql, const QVariantList& values = {});
    // Prepares a statement to be run many times (a loop writing rows); a failure to prepare throws
    // AppError 30003 naming the statement.
    Statement prepare(const QString& sql);
    // The first field of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // Runs every statement of an SQL script (statements end with ';'; comments and quoted text are
    // understood), in one transaction.
    void execScript(const QString& script);

    // Writes a consistent copy of this database's file to `path` (a new file, or one replaced whole)
    // through SQLite's online backup. The copy is read through a connection of its own, so it holds what
    // is committed: a transaction open on this connection, or another connection writing meanwhile,
    // never leaves a half-written copy. Throws AppError 30000 naming the file and the reason.
    void backupTo(const QString& path) const;

    // Tables and fields as the file holds them; names compared without regard to case.
    bool hasTable(const QString& table);
    QStringList tableNames();
    QStringList fieldNames(const QString& table);
    bool hasField(const QString& table, const QString& field);

    // Depth of the transactions open on this connection (0: none).
    int transactionDepth() const { return transactionDepth_; }

    // The statements of a script, split at the ';' that end them.
    static QStringList splitScript(const QString& script);

private:
    friend class Transaction;
    friend class Statement;
    Database(QString path, Access access, QString connectionName);
    static std::shared_ptr<Database> openConnection(const QString& path, Access access,
                                                    const QString& uriMode);
    [[noreturn]] void fail(int number, const QString& what, const QString& sql = {}) const;
    QSqlQuery run(const QString& sql, const QVariantList& values);

    QString path_;
    Access access_;
    QString connectionName_;
    int transactionDepth_ = 0;
};

// A transaction on a database, RAII style: it commits only when commit() is called and rolls back when
// it ends otherwise (an exception, an early return). Transactions nest: one begun while another is
// open on the same connection becomes a savepoint inside it, so an operation built from smaller ones
// commits or rolls back whole. Commit and roll back in the reverse order of beginning.
class Transaction {
public:
    explicit Transaction(Database& db);
    explicit Transaction(const std::shared_ptr<Database>& db) : Transaction(*db) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isNested() const { return level_ > 1; }

private:
    void checkInnermost(const char* action) const;
    QString savepoint() const;

    std::shared_ptr<Database> keep_; // the connection lives at least as long as its transaction
    Database& db_;
    int level_;
    bool open_ = true;
};
