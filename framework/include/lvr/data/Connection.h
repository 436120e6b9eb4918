#pragma once
// Connections to the databases the queries read: a connection opens its
// target read-only where the engine allows and comes back after the database
// went away. Contract names: TADOConnection, TIBDatabase, TIBTransaction and
// the PascalCase members.

#include <lvr/core/Component.h>
#include <lvr/data/DatabaseTarget.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QString>

#include <memory>

namespace lvr {
class ClientSockets;
class SqlReader;
} // namespace lvr

class LVR_FRAMEWORK_EXPORT TSqlConnection : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(bool Connected READ Connected)
public:
    explicit TSqlConnection(QObject *owner = nullptr);
    ~TSqlConnection() override;

    // Connects to `target`, read-only when `readOnly` (db/README.md says how
    // on each engine). Raises EDatabaseError naming the engine and the target.
    void Open(const TDatabaseTarget &target, bool readOnly = true);
    void Close();
    bool Connected() const { return m_connected; }
    const TDatabaseTarget &Target() const { return m_target; }
    bool ReadOnly() const { return m_readOnly; }
    // What read-only means on this connection, for the user and the log.
    QString ReadOnlyNote() const { return m_readOnlyNote; }

    QSqlDatabase Database() const;
    // The kind of database server as the driver identifies it, or as set
    // with SetDbms: a connection may present another identity (a database
    // behind ODBC whose driver does not say, or a test of a dialect).
    QSqlDriver::DbmsType Dbms() const { return m_dbmsOverride != QSqlDriver::UnknownDbms ? m_dbmsOverride : m_dbms; }
    QSqlDriver::DbmsType DetectedDbms() const { return m_dbms; }
    void SetDbms(QSqlDriver::DbmsType dbms) { m_dbmsOverride = dbms; }

    // Changes whenever the connection is made again: statements prepared
    // on an earlier one must be prepared anew.
    quint64 Generation() const { return m_generation; }

    // How long any wait on the database may last, in seconds (connecting, a
    // statement, the network); then the call fails with a message and the
    // next use connects again. Takes effect on the next Open.
    int WaitLimit() const { return m_waitSeconds; }
    void SetWaitLimit(int seconds) { m_waitSeconds = qMax(1, seconds); }

    // A reader of one statement on this connection, read-only as the
    // connection is and with its waits bounded (the query component's).
    std::unique_ptr<lvr::SqlReader> CreateReader() const;

    // A statement failed: the next use checks that the database still answers.
    void NoteFailure() { m_suspect = true; }
    // Before a statement: after a failure, reconnects when the database no
    // longer answers. Raises EDatabaseError when it cannot be reached.
    void EnsureUsable();

    // The exception of an error of this connection at `where` (a component's
    // name), for the user, with the statement that failed.
    EDatabaseError Error(const QString &where, const QSqlError &error, const QString &statement = {}) const;

Q_SIGNALS:
    // Emitted before the connection closes or is made again: statements
    // prepared on it must be released now.
    void AboutToClose();

private:
    void connectDatabase();
    bool answers(QSqlError *error = nullptr);
    void closeDatabase();

    QString m_connectionName;
    TDatabaseTarget m_target;
    bool m_readOnly = true;
    QString m_readOnlyNote;
    bool m_connected = false;
    bool m_suspect = false;
    quint64 m_generation = 0;
    QSqlDriver::DbmsType m_dbms = QSqlDriver::UnknownDbms;
    QSqlDriver::DbmsType m_dbmsOverride = QSqlDriver::UnknownDbms;
    int m_waitSeconds = 20;
    std::unique_ptr<lvr::ClientSockets> m_sockets; // those of the open connection
};

// The connection of the ADO engine: SQLite, PostgreSQL and ODBC here.
class LVR_FRAMEWORK_EXPORT TADOConnection : public TSqlConnection
{
    Q_OBJECT
public:
    explicit TADOConnection(QObject *owner = nullptr);
    ~TADOConnection() override;
};

// The database of the InterBase engine: Firebird.
class LVR_FRAMEWORK_EXPORT TIBDatabase : public TSqlConnection
{
    Q_OBJECT
public:
    explicit TIBDatabase(QObject *owner = nullptr);
    ~TIBDatabase() override;
};

// The transaction of the InterBase engine. Qt's Firebird driver starts every
// transaction with the server's default parameters (read-write), so the
// queries read in read-only transactions of their own, one per statement.
class LVR_FRAMEWORK_EXPORT TIBTransaction : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(TIBDatabase *DefaultDatabase READ DefaultDatabase WRITE SetDefaultDatabase)
public:
    explicit TIBTransaction(QObject *owner = nullptr);
    ~TIBTransaction() override;

    TIBDatabase *DefaultDatabase() const { return m_database; }
    void SetDefaultDatabase(TIBDatabase *database) { m_database = database; }

private:
    QPointer<TIBDatabase> m_database;
};
