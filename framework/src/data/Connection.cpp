/*
 * Opens, checks and closes one named Qt SQL connection, with a limit on how long the server may
 * keep the program waiting. Open stores the target and calls connectDatabase, which lets the
 * engine configure the driver, connects, notes which sockets appeared and ends with a ping.
 * EnsureUsable is the later check: it pings only a connection marked suspect, and connects again
 * when no answer comes. Readers are made from the state left by the last connection: its name,
 * target, m_dbms and sockets. Failures to connect are thrown as EDatabaseError.
 */
#include <lvr/data/Connection.h>

#include "data/Engine_p.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Connection)
};
} // namespace

// --- TSqlConnection --------------------------------------------------------

TSqlConnection::TSqlConnection(QObject *owner)
    : TComponent(owner),
      m_connectionName(QStringLiteral("lvr-%1").arg(quintptr(this), 0, 16)),
      m_sockets(std::make_unique<lvr::ClientSockets>())
{
}

TSqlConnection::~TSqlConnection() { Close(); }

// The false keeps QSqlDatabase::database from opening a closed connection on its own, outside the
// wait limit.
QSqlDatabase TSqlConnection::Database() const { return QSqlDatabase::database(m_connectionName, false); }

namespace {
// A word as a shell reads it back, for a command the user copies.
QString shellQuoted(const QString &word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._:@%+=,-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    // Between single quotes a shell takes all but the quote itself literally, so a quote closes
    // the string, is escaped and opens it again: it's becomes 'it'\''s'. An empty word does not
    // match the pattern either and becomes ''.
    return QLatin1Char('\'') + QString(word).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}
} // namespace

// Builds the exception and returns it; throwing is left to the caller.
EDatabaseError TSqlConnection::Error(const QString &where, const QSqlError &error, const QString &statement) const
{
    const QString text = lvr::SqlErrorText(error);
    QString reason = text.isEmpty() ? Texts::tr("o banco de dados não respondeu.") : text;
    // A database an earlier version of the program made, or one made by
    // others, may lack what this version reads: say what, and how to add it.
    if (lvr::SqlDialect::of(Dbms()).unknownObject(error)) {
        // The schema is searched only after an error about an unknown object. Without gaps the
        // reason stays as it was; with gaps it follows in parentheses.
        if (const lvr::SchemaGaps gaps = lvr::FindSchemaGaps(Database()); !gaps.isEmpty())
            reason = Texts::tr("o banco de dados não tem %1, que esta versão do programa lê; "
                                    "o comando lvr --upgrade-database %2 acrescenta o que falta sem mudar o que ele tem.\n(%3)")
                         .arg(gaps.describe(), shellQuoted(lvr::WithoutSecrets(m_target.ToString())), reason);
    }
    // The second argument is the engine's bare text, empty when it gave none, and not the longer
    // reason shown to the user.
    EDatabaseError e(Texts::tr("Erro do banco de dados %1 (%2) em %3:\n%4")
                         .arg(m_target.EngineName(), lvr::WithoutSecrets(m_target.ToString()), where, reason),
                     text, error.nativeErrorCode());
    e.SetStatement(statement);
    return e;
}

void TSqlConnection::Open(const TDatabaseTarget &target, bool readOnly)
{
    Close();
    m_target = lvr::WithNativeDriver(target);
    m_readOnly = readOnly;
    connectDatabase();
    // Reached only with a connection that answered, as connectDatabase throws otherwise.
    m_connected = true;
}

void TSqlConnection::Close()
{
    // The registered name decides, not m_connected: an attempt that failed after addDatabase
    // leaves the name behind, and that has to go too.
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    // Sent before the database is closed, while listeners can still let go of their queries on it.
    emit AboutToClose();
    closeDatabase();
    // Qt wants no query or QSqlDatabase left on the name here; closeDatabase held its own in a
    // scope that has ended.
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connected = false;
    m_suspect = false;
    m_dbms = QSqlDriver::UnknownDbms;
}

void TSqlConnection::closeDatabase()
{
    // Closing says goodbye to the server (Firebird waits for its answer).
    const lvr::ClientSockets sockets = *m_sockets;
    // The callback owns a copy of the sockets, so it does not depend on m_sockets, which is reset
    // while the limit still lives.
    lvr::WaitLimit limit(std::chrono::seconds(m_waitSeconds), [sockets] { sockets.shutDown(); });
    QSqlDatabase db = Database();
    db.close();
    *m_sockets = lvr::ClientSockets();
}

std::unique_ptr<lvr::SqlReader> TSqlConnection::CreateReader() const
{
    lvr::WaitBound bound{m_waitSeconds, *m_sockets};
    return lvr::SqlEngine::of(m_target.engine).reader(Database(), m_dbms, m_readOnly, std::move(bound));
}

void TSqlConnection::connectDatabase()
{
    const lvr::SqlEngine &engine = lvr::SqlEngine::of(m_target.engine);
    // Throws, so nothing after a call to it runs: what has to be closed is closed before the call.
    auto fail = [this](const QString &reason) -> void {
        throw EDatabaseError(Texts::tr("Não foi possível conectar ao banco de dados %1:\n%2")
                                 .arg(m_target.Describe(), reason),
                             reason);
    };
    if (!QSqlDatabase::isDriverAvailable(engine.driver()))
        fail(Texts::tr("o driver %1 do Qt não está instalado (pacote %2).").arg(engine.driver(), engine.package()));

    // The name is still registered when a lost connection is made again. The old session is closed
    // and the entry used anew, since adding a name twice would make Qt drop the first.
    if (QSqlDatabase::contains(m_connectionName)) {
        emit AboutToClose();
        closeDatabase();
    }
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? Database()
                          : QSqlDatabase::addDatabase(engine.driver(), m_connectionName);
    m_readOnlyNote.clear();
    if (const QString refused = engine.configure(db, m_target, m_readOnly, m_waitSeconds, m_readOnlyNote);
        !refused.isEmpty())
        fail(refused);

    // The sockets the client opens while connecting are this connection's:
    // those a wait that runs out shuts down.
    const lvr::WaitBound bound{m_waitSeconds, {}};
    // With sockets 5 and 7 open before and 5, 7 and 9 after, 9 is counted as this connection's.
    const lvr::ClientSockets before = lvr::ClientSockets::ofProcess();
    bool opened = false;
    bool expired = false;
    QString refused;
    m_dbms = QSqlDriver::UnknownDbms;
    QElapsedTimer waited;
    waited.start();
    {
        // The list is taken anew when the limit runs out, because the socket to shut down appears
        // only during open().
        lvr::WaitLimit limit(bound.watchdogTime(),
                             [before] { lvr::ClientSockets::ofProcess().newSince(before).shutDown(); });
        opened = db.open();
        if (opened) {
            m_dbms = db.driver()->dbmsType();
            // Runs inside the block so that the engine's first statements fall under the same
            // limit as the connecting.
            refused = engine.afterOpen(db, m_readOnly, m_waitSeconds, m_dbms, m_readOnlyNote);
        }
        // libpq gives up by itself at the limit, with a text of its own.
        expired = limit.expired() || (!opened && waited.elapsed() >= bound.seconds * 1000);
    }
    *m_sockets = lvr::ClientSockets::ofProcess().newSince(before);
    // The password is needed only to connect; it does not stay in the object.
    db.setPassword(QString());
    // Tested before opened: shutting the sockets down makes open() fail too, and the driver's text
    // would then hide that the time ran out.
    if (expired) {
        closeDatabase();
        fail(bound.message());
    }
    if (!opened) {
        // Read before closeDatabase, while the error is still that of the opening.
        QString reason = lvr::SqlErrorText(db.lastError());
        if (reason.isEmpty())
            reason = engine.silentOpenFailure();
        closeDatabase();
        fail(reason);
    }
    if (!refused.isEmpty()) {
        closeDatabase();
        fail(refused);
    }
    // A driver may report success with no usable server behind it, so the connection counts only
    // once a ping has brought a value back. The reader this takes needs m_dbms and m_sockets, both
    // set above.
    if (QSqlError error; !answers(&error)) {
        closeDatabase();
        fail(engine.noAnswer(error));
    }
    m_suspect = false;
    ++m_generation;
}

bool TSqlConnection::answers(QSqlError *error)
{
    const std::unique_ptr<lvr::SqlReader> reader = CreateReader();
    QStringList columns;
    QList<QVariant> cells;
    // The chain stops at the first step that fails, and a ping that runs but brings no cell counts
    // as no answer.
    const bool answered = reader->prepare(lvr::SqlDialect::of(m_dbms).ping())
                          && reader->run({}, lvr::ReadBound{1}, columns, cells) && !cells.isEmpty();
    if (error)
        *error = reader->lastError();
    return answered;
}

void TSqlConnection::EnsureUsable()
{
    if (!m_connected)
        throw EDatabaseError(Texts::tr("O banco de dados não está conectado."));
    // The usual case costs no round trip to the server.
    if (!m_suspect)
        return;
    if (answers()) {
        // The failure was the statement's, not the connection's.
        m_suspect = false;
        return;
    }
    // When it throws, m_suspect and m_connected stay true, so the next call tries again.
    connectDatabase(); // raises while the database is still away
}

// --- the engines' components -----------------------------------------------

TADOConnection::TADOConnection(QObject *owner) : TSqlConnection(owner) {}
TADOConnection::~TADOConnection() = default;

TIBDatabase::TIBDatabase(QObject *owner) : TSqlConnection(owner) {}
TIBDatabase::~TIBDatabase() = default;

TIBTransaction::TIBTransaction(QObject *owner) : TComponent(owner) {}
TIBTransaction::~TIBTransaction() = default;
