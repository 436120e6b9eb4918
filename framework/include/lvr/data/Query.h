#pragma once
// The query component: a statement with :NAME parameters, run on the ADO or
// the InterBase engine, its rows held by the inner dataset `Query`.
// Contract names: TADOIBQuery, TADOIBStringField and their PascalCase members.

#include <lvr/data/Connection.h>
#include <lvr/data/Data.h>
#include <lvr/data/Statement.h>

#include <QSqlQuery>
#include <QStringList>


class LVR_FRAMEWORK_EXPORT TADOIBQuery : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(TADOConnection *ADOConnection READ ADOConnection WRITE SetADOConnection)
    Q_PROPERTY(TIBDatabase *DataBase READ DataBase WRITE SetDataBase)
    Q_PROPERTY(TIBTransaction *Transaction READ Transaction WRITE SetTransaction)
    Q_PROPERTY(TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(TDataSet *Query READ Query CONSTANT)
    Q_PROPERTY(QStringList SQL READ SQL WRITE SetSQL)
    Q_PROPERTY(QStringList SQL_ORACLE READ SQL_ORACLE WRITE SetSQL_ORACLE)
    Q_PROPERTY(bool ParamCheck READ ParamCheck WRITE SetParamCheck)
    Q_PROPERTY(TADOLockType ADOLockType MEMBER m_lockType)
    Q_PROPERTY(TCursorLocation ADOCursorLocation MEMBER m_cursorLocation)
    Q_PROPERTY(TCursorType ADOCursorType MEMBER m_cursorType)
    Q_PROPERTY(int ADOCacheSize MEMBER m_cacheSize)
    Q_PROPERTY(int ADOMaxRecords READ ADOMaxRecords WRITE SetADOMaxRecords)
    Q_PROPERTY(TMarshalOption ADOMarshalOptions MEMBER m_marshalOptions)
    Q_PROPERTY(bool ADOPrepared MEMBER m_adoPrepared)
    Q_PROPERTY(bool ADOEnableBCD MEMBER m_enableBCD)
    Q_PROPERTY(bool ADOFiltered MEMBER m_filtered)
    Q_PROPERTY(bool CachedUpdates MEMBER m_cachedUpdates)
    Q_PROPERTY(bool AutoCalcFields MEMBER m_autoCalcFields)
    Q_PROPERTY(bool ObjectView MEMBER m_objectView)
public:
    enum TADOLockType { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };
    Q_ENUM(TADOLockType)
    enum TCursorLocation { clUseServer, clUseClient };
    Q_ENUM(TCursorLocation)
    enum TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
    Q_ENUM(TCursorType)
    enum TMarshalOption { moMarshalAll, moMarshalModifiedOnly };
    Q_ENUM(TMarshalOption)

    explicit TADOIBQuery(QObject *owner = nullptr);
    ~TADOIBQuery() override;

    // Runs the statement and fetches every row into Query. Raises
    // EDatabaseError with the engine's message; the query stays closed then.
    void Open();
    void Close();
    bool Active() const { return m_dataSet->Active(); }
    void SetActive(bool active);
    // True when the open result has no row.
    bool IsEmpty() const { return m_dataSet->IsEmpty(); }

    // Raises EDatabaseError naming the query when the statement has no such parameter.
    TParam *ParamByName(const QString &name) const;
    TParams &Params() { return m_params; }
    // The inner dataset: its rows, its current row and the fields.
    TDataSet *Query() const { return m_dataSet; }
    TField *FieldByName(const QString &name) const;

    QStringList SQL() const { return m_sql; }
    void SetSQL(const QStringList &lines);
    QStringList SQL_ORACLE() const { return m_sqlOracle; }
    void SetSQL_ORACLE(const QStringList &lines);
    bool ParamCheck() const { return m_paramCheck; }
    void SetParamCheck(bool check);
    int ADOMaxRecords() const { return m_maxRecords; }
    void SetADOMaxRecords(int max) { m_maxRecords = qMax(0, max); }
    // What one Open may read: past `rows` rows or `bytes` bytes of values it
    // fails, its EDatabaseError's NativeCode "lvr:rows" or "lvr:bytes"
    // (0: no bound). A report's queries are bounded so.
    void SetReadLimits(qint64 rows, qint64 bytes)
    {
        m_maxReadRows = qMax<qint64>(0, rows);
        m_maxReadBytes = qMax<qint64>(0, bytes);
    }

    TADOConnection *ADOConnection() const { return m_adoConnection; }
    void SetADOConnection(TADOConnection *connection);
    TIBDatabase *DataBase() const { return m_ibDatabase; }
    void SetDataBase(TIBDatabase *database);
    TIBTransaction *Transaction() const { return m_transaction; }
    void SetTransaction(TIBTransaction *transaction) { m_transaction = transaction; }
    // Stored and never used: no parameter takes its value from a data source.
    TDataSource *DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource *source) { m_dataSource = source; }

    // The connection a statement runs on: the InterBase database when it is
    // connected, else the ADO connection.
    TSqlConnection *ActiveConnection() const;
    // The statement Open runs on that connection, as sent to the driver.
    QString EffectiveStatement() const;

    bool AssignDefinitionProperty(const QByteArray &name, const TDefinitionValue &value) override;
    void Loaded() override;

private:

    void statementChanged();
    void rebuildParams();
    void attachFields();
    void releaseStatement();
    void prepare(TSqlConnection *connection, bool oracle);
    QString statementFor(const lvr::TStatementMarkers &markers, const TSqlConnection &connection) const;
    [[noreturn]] void failed(TSqlConnection *connection);
    void readParamData(const TDefinitionValue &value);

    TDataSet *m_dataSet;
    TParams m_params;
    QStringList m_sql;
    QStringList m_sqlOracle;
    lvr::TStatementMarkers m_markers;
    lvr::TStatementMarkers m_oracleMarkers;
    bool m_paramCheck = true;
    bool m_loading = true;
    bool m_openAfterLoad = false;
    bool m_fieldsAttached = false;

    // The statement prepared once and run again by each Open.
    std::unique_ptr<lvr::SqlReader> m_reader;
    QPointer<TSqlConnection> m_preparedOn;
    quint64 m_preparedGeneration = 0;
    bool m_preparedOracle = false;
    bool m_prepared = false;
    QList<int> m_placeParams; // the parameter of each place

    QPointer<TADOConnection> m_adoConnection;
    QPointer<TIBDatabase> m_ibDatabase;
    QPointer<TIBTransaction> m_transaction;
    QPointer<TDataSource> m_dataSource;

    TADOLockType m_lockType = ltReadOnly;
    TCursorLocation m_cursorLocation = clUseClient;
    TCursorType m_cursorType = ctKeyset;
    int m_cacheSize = 1;
    int m_maxRecords = 0;
    qint64 m_maxReadRows = 0;
    qint64 m_maxReadBytes = 0;
    TMarshalOption m_marshalOptions = moMarshalAll;
    bool m_adoPrepared = false;
    bool m_enableBCD = false;
    bool m_filtered = false;
    bool m_cachedUpdates = false;
    bool m_autoCalcFields = true;
    bool m_objectView = false;
    QStringList m_executeOptions;
};
