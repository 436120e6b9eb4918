/*
 * Runs one SQL query with named parameters and puts its rows into a data set the query owns.
 * Setting a text parses its markers, and prepare() turns them into the engine's placeholders and a
 * list of parameter indexes, one per place. Open() chooses the connection, prepares again when the
 * connection, its generation or the choice of text has changed, then binds, reads and fills the
 * data set. Setting a text or a connection closes the data set and drops the prepared statement.
 * When read from a definition, properties are assigned first and Loaded() then does an opening
 * that had to wait.
 */
#include <lvr/data/Query.h>

#include "data/Engine_p.h"

#include <QCoreApplication>
#include <QSqlRecord>

#include <optional>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Query)
};
} // namespace

// --- TADOIBQuery -----------------------------------------------------------

namespace {
// A parameter of undeclared type counts as text, so it gets the dialect's text placeholder and the
// length check in Open().
bool isText(TFieldType type) { return type == ftString || type == ftWideString || type == ftUnknown; }

// Lines of nothing but white space count as blank, so such an Oracle text does not displace the
// general one.
bool nonBlank(const QStringList &lines)
{
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            return true;
    return false;
}
} // namespace

TADOIBQuery::TADOIBQuery(QObject *owner) : TComponent(owner), m_dataSet(new TDataSet(this))
{
    m_dataSet->setObjectName(QStringLiteral("Query"));
}

TADOIBQuery::~TADOIBQuery()
{
    releaseStatement();
}

void TADOIBQuery::SetSQL(const QStringList &lines)
{
    // Close comes first, so the data set does not stay open on rows of a statement that is no
    // longer set.
    Close();
    m_sql = lines;
    m_markers = lvr::ParseStatementMarkers(lines.join(QLatin1Char('\n')));
    statementChanged();
}

void TADOIBQuery::SetSQL_ORACLE(const QStringList &lines)
{
    Close();
    m_sqlOracle = lines;
    m_oracleMarkers = lvr::ParseStatementMarkers(lines.join(QLatin1Char('\n')));
    statementChanged();
}

// Turning the check off keeps the parameters there are; turning it on builds them anew from the
// texts set by then.
void TADOIBQuery::SetParamCheck(bool check)
{
    m_paramCheck = check;
    if (check)
        rebuildParams();
}

// Without the check the parameters stay as they were, and a marker that has none is reported by
// prepare().
void TADOIBQuery::statementChanged()
{
    releaseStatement();
    if (m_paramCheck)
        rebuildParams();
}

void TADOIBQuery::rebuildParams()
{
    // The names of both statements: they take the same parameters.
    QStringList names = m_markers.names;
    names += m_oracleMarkers.names;
    m_params.Rebuild(names);
}

void TADOIBQuery::SetADOConnection(TADOConnection *connection)
{
    // The data set and the reader belong to the former connection, so both are let go before the
    // pointer changes.
    Close();
    releaseStatement();
    m_adoConnection = connection;
}

void TADOIBQuery::SetDataBase(TIBDatabase *database)
{
    Close();
    releaseStatement();
    m_ibDatabase = database;
}

// The TIBDatabase is preferred when both are connected; the other serves when the first is unset
// or not connected. The two errors tell a connection that is closed from one that was not set. It
// does not return null, so callers use the result unchecked.
TSqlConnection *TADOIBQuery::ActiveConnection() const
{
    if (m_ibDatabase && m_ibDatabase->Connected())
        return m_ibDatabase;
    if (m_adoConnection && m_adoConnection->Connected())
        return m_adoConnection;
    if (m_ibDatabase || m_adoConnection)
        throw EDatabaseError(Texts::tr("%1: o banco de dados não está conectado.").arg(objectName()));
    throw EDatabaseError(Texts::tr("%1: a consulta não tem conexão com um banco de dados.").arg(objectName()));
}

TParam *TADOIBQuery::ParamByName(const QString &name) const
{
    if (TParam *p = m_params.FindParam(name))
        return p;
    throw EDatabaseError(Texts::tr("%1: parâmetro '%2' não encontrado.").arg(objectName(), name));
}

TField *TADOIBQuery::FieldByName(const QString &name) const
{
    if (TField *f = m_dataSet->FindField(name))
        return f;
    throw EDatabaseError(Texts::tr("%1: campo '%2' não encontrado.").arg(objectName(), name));
}

void TADOIBQuery::SetActive(bool active)
{
    if (!active) {
        // Also calls off an opening that was waiting for Loaded().
        m_openAfterLoad = false;
        Close();
        return;
    }
    // While a definition is read the connections are not yet resolved.
    if (!m_ibDatabase && !m_adoConnection && m_loading) {
        // With a connection already set, the query opens at once even during loading; this wait is
        // for when neither is there.
        m_openAfterLoad = true;
        return;
    }
    Open();
}

void TADOIBQuery::Close() { m_dataSet->Close(); }

// Takes direct children that have no data set yet; a field already given to another one keeps it.
// The flag spares Open() from repeating the search.
void TADOIBQuery::attachFields()
{
    m_fieldsAttached = true;
    for (QObject *child : children()) {
        if (auto *field = qobject_cast<TField *>(child); field && !field->DataSet())
            field->SetDataSet(m_dataSet);
    }
}

// Also the slot for the connection's AboutToClose, so the reader is gone before the connection it
// reads from. m_prepared at false makes the next Open() prepare, whatever the other m_prepared*
// members still hold.
void TADOIBQuery::releaseStatement()
{
    m_reader.reset();
    m_prepared = false;
    m_placeParams.clear();
}

QString TADOIBQuery::statementFor(const lvr::TStatementMarkers &markers, const TSqlConnection &connection) const
{
    const lvr::SqlDialect &dialect = lvr::SqlDialect::of(connection.DetectedDbms());
    const lvr::SqlEngine &engine = lvr::SqlEngine::of(connection.Target().engine);
    // runPieces has one piece more than there are names. "a = :x or b = :y" gives the pieces "a =
    // ", " or b = " and "", and placeholders 0 and 1 go between them. value(0) yields an empty
    // string for a statement without pieces, which prepare() then refuses.
    QString text = markers.runPieces.value(0);
    for (qsizetype i = 0; i < markers.names.size(); ++i) {
        const TParam *p = m_params.FindParam(markers.names.at(i));
        const QString placeholder = engine.placeholder(int(i));
        // Type and size of a text parameter become part of the statement's text, so a change of
        // either calls for a new preparation.
        text += p && isText(p->DataType()) ? dialect.textPlaceholder(placeholder, p->Size()) : placeholder;
        text += markers.runPieces.at(i + 1);
    }
    return text;
}

QString TADOIBQuery::EffectiveStatement() const
{
    TSqlConnection *connection = ActiveConnection();
    // The same choice as in Open(), so the text shown is the one that would run.
    const bool oracle = connection->Dbms() == QSqlDriver::Oracle && nonBlank(m_sqlOracle);
    return statementFor(oracle ? m_oracleMarkers : m_markers, *connection);
}

// Does not return: callers go on after it as if the step had worked. The error is built before
// releaseStatement(), which destroys the reader that holds the message and the text.
void TADOIBQuery::failed(TSqlConnection *connection)
{
    connection->NoteFailure();
    const EDatabaseError error = connection->Error(objectName(), m_reader->lastError(), m_reader->statement());
    // The next Open prepares it again, on the connection made again if need be.
    releaseStatement();
    throw error;
}

void TADOIBQuery::prepare(TSqlConnection *connection, bool oracle)
{
    // Releasing first means that an exception from any check below leaves the query unprepared,
    // not with half of an older state.
    releaseStatement();
    const lvr::TStatementMarkers &markers = oracle ? m_oracleMarkers : m_markers;
    QList<int> places;
    places.reserve(markers.names.size());
    for (const QString &name : markers.names) {
        // Turns names by place into parameter indexes: with the parameters a and b, the places a,
        // b, a become 0, 1, 0, so one value is bound twice.
        const int index = m_params.IndexOf(name);
        if (index < 0)
            throw EDatabaseError(Texts::tr("%1: parâmetro '%2' não encontrado.").arg(objectName(), name));
        places.append(index);
    }
    const QString text = statementFor(markers, *connection);
    if (text.trimmed().isEmpty())
        throw EDatabaseError(Texts::tr("%1: a consulta não tem comando SQL.").arg(objectName()));
    // A client library ends the text at a NUL: the server would run less
    // than what was read here.
    if (text.contains(QChar(0)))
        throw EDatabaseError(Texts::tr("%1: o comando SQL contém um caractere NUL.").arg(objectName()));
    // One execution runs one statement: the servers refuse a second on the
    // engines' own paths, but a driver that splits a text itself (psqlODBC)
    // would run each, so it is refused here on every engine alike.
    if (lvr::SeveralStatements(text))
        throw EDatabaseError(Texts::tr("%1: a consulta tem mais de um comando SQL; só um comando é executado "
                                            "por vez.")
                                 .arg(objectName()));
    m_reader = connection->CreateReader();
    if (!m_reader->prepare(text))
        failed(connection);
    // UniqueConnection keeps repeated preparations on the same connection from adding further
    // calls of the slot.
    connect(connection, &TSqlConnection::AboutToClose, this, &TADOIBQuery::releaseStatement, Qt::UniqueConnection);
    // Recorded after the server took the text; Open() compares these to decide whether the
    // statement still serves.
    m_placeParams = std::move(places);
    m_preparedOn = connection;
    m_preparedGeneration = connection->Generation();
    m_preparedOracle = oracle;
    m_prepared = true;
}

void TADOIBQuery::Open()
{
    if (Active())
        return;
    if (!m_fieldsAttached)
        attachFields();
    TSqlConnection *connection = ActiveConnection();
    // Must come before the generation is compared below: if the connection is made anew here, the
    // old statement is seen as stale.
    connection->EnsureUsable();
    const bool oracle = connection->Dbms() == QSqlDriver::Oracle && nonBlank(m_sqlOracle);
    if (!m_prepared || m_preparedOn != connection || m_preparedGeneration != connection->Generation()
        || m_preparedOracle != oracle)
        prepare(connection, oracle);

    // A longer text is refused here, the same on every engine: Firebird
    // would refuse it only when fetching, or cut it in a database without
    // a character set, and the others would compare it as it is.
    for (int i = 0; i < m_params.Count(); ++i) {
        const TParam *p = m_params.Items(i);
        // Size 0 sets no limit, and a null has no length. With size 3, "ABC" passes and "ABCD" is
        // refused. The length is in UTF-16 units, so a character outside the basic plane counts as
        // two.
        if (p->Size() > 0 && !p->IsNull() && isText(p->DataType()) && p->AsString().size() > p->Size())
            throw EDatabaseError(Texts::tr("%1: o valor do parâmetro '%2' tem %3 caracteres; o máximo é %4.")
                                     .arg(objectName(), p->Name())
                                     .arg(p->AsString().size())
                                     .arg(p->Size()));
    }
    QList<QVariant> values;
    values.reserve(m_placeParams.size());
    for (int place = 0; place < m_placeParams.size(); ++place) {
        const TParam *p = m_params.Items(m_placeParams.at(place));
        QVariant value = p->Value();
        // A null still carries a type for the binding: date and time for the two date types, text
        // for the rest, numbers included.
        if (value.isNull())
            value = QVariant(p->DataType() == ftDateTime || p->DataType() == ftDate ? QMetaType::fromType<QDateTime>()
                                                                                     : QMetaType::fromType<QString>());
        values.append(value);
    }
    QStringList columns;
    QList<QVariant> cells;
    const lvr::ReadBound bound{m_maxRecords, m_maxReadRows, m_maxReadBytes};
    if (!m_reader->run(values, bound, columns, cells))
        failed(connection);
    // Reached after the whole read has succeeded, so a failed run leaves the data set closed. The
    // cells are one flat list, row after row, with as many per row as there are columns.
    m_dataSet->Open(columns, std::move(cells));
}

// Each item's properties are gathered before the parameter is touched, so their order in the
// definition does not matter. What an item leaves out is set to its default: unknown types and
// size 0.
void TADOIBQuery::readParamData(const TDefinitionValue &value)
{
    if (value.kind != TDefinitionValue::Kind::Collection)
        throw EConvertError(Texts::tr("ParamData espera uma coleção < item ... end >"));
    for (const auto &item : value.items) {
        QString name;
        TFieldType dataType = ftUnknown;
        TParamType paramType = ptUnknown;
        int size = 0;
        std::optional<QString> initial;
        for (const auto &prop : item.properties) {
            if (prop.name == "Name") {
                name = lvr::ToString(prop.value);
            } else if (prop.name == "DataType") {
                if (!lvr::FieldTypeFromName(lvr::ToIdentifier(prop.value), dataType))
                    throw EConvertError(Texts::tr("tipo de dado desconhecido %1").arg(prop.value.Describe()));
            } else if (prop.name == "ParamType") {
                if (!lvr::ParamTypeFromName(lvr::ToIdentifier(prop.value), paramType))
                    throw EConvertError(Texts::tr("tipo de parâmetro desconhecido %1").arg(prop.value.Describe()));
            } else if (prop.name == "Size") {
                size = lvr::ToInt(prop.value);
                if (size < 0)
                    throw EConvertError(Texts::tr("tamanho inválido %1").arg(size));
            } else if (prop.name == "Value") {
                initial = lvr::ToString(prop.value);
            } else {
                throw EConvertError(Texts::tr("propriedade de parâmetro desconhecida '%1'")
                                        .arg(QString::fromLatin1(prop.name)));
            }
        }
        if (name.isEmpty())
            throw EConvertError(Texts::tr("parâmetro sem nome (linha %1)").arg(item.line));
        // One entry per place: a name at two places is one parameter.
        TParam *p = m_params.CreateParam(dataType, name, paramType);
        p->SetDataType(dataType);
        p->SetParamType(paramType);
        p->SetSize(size);
        // An item without Value leaves the parameter's value alone, while an empty Value sets an
        // empty text.
        if (initial)
            p->SetAsString(*initial);
    }
    // The types and sizes just read may change the placeholders of a statement already prepared.
    releaseStatement();
}

// True means the property was dealt with here, false that the name is not one of these. A known
// name with a value that cannot be honoured throws, so it is not silently lost.
bool TADOIBQuery::AssignDefinitionProperty(const QByteArray &name, const TDefinitionValue &value)
{
    if (name == "ParamData") {
        readParamData(value);
        return true;
    }
    if (name == "ADOExecuteOptions") {
        if (value.kind != TDefinitionValue::Kind::Set)
            throw EConvertError(Texts::tr("ADOExecuteOptions espera um conjunto [ ... ]"));
        // The options are checked before any is stored, so a refused set leaves the former one in
        // place.
        for (const QString &option : value.set) {
            if (option != QLatin1String("eoExecuteNoRecords"))
                throw EConvertError(Texts::tr("opção de execução não suportada: %1 (a execução é síncrona)").arg(option));
        }
        m_executeOptions = value.set;
        return true;
    }
    if (name == "Constraints") {
        // An empty collection asks for nothing and is accepted; one with items would be ignored,
        // so it is refused.
        if (value.kind != TDefinitionValue::Kind::Collection || !value.items.isEmpty())
            throw EConvertError(Texts::tr("restrições de registro não são suportadas"));
        return true;
    }
    return false;
}

void TADOIBQuery::Loaded()
{
    m_loading = false;
    // The fields must be attached before the data set opens, so that it finds them when the
    // columns arrive.
    attachFields();
    if (m_openAfterLoad) {
        // Cleared before Open(), which may throw, so the request is not left pending.
        m_openAfterLoad = false;
        Open();
    }
}
