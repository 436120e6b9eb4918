#pragma once
// The shared data module: the connections every screen's queries bind to
// (dtmDBGeral.adcGeral, dtmDBGeral.dtbGeral, dtmDBGeral.ibtGeral), connected
// by the host before any screen opens; and the making of a database.

#include <lvr/data/Connection.h>

#include <QStringList>

class LVR_FRAMEWORK_EXPORT TdtmDBGeral : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(TADOConnection *adcGeral MEMBER adcGeral CONSTANT)
    Q_PROPERTY(TIBDatabase *dtbGeral MEMBER dtbGeral CONSTANT)
    Q_PROPERTY(TIBTransaction *ibtGeral MEMBER ibtGeral CONSTANT)
public:
    // Registers itself under the name "dtmDBGeral" for the form definitions.
    explicit TdtmDBGeral(QObject *owner = nullptr);
    ~TdtmDBGeral() override;

    // Connects the engine's component, read-only where the engine allows:
    // Firebird through dtbGeral and ibtGeral, the others through adcGeral.
    // Raises EDatabaseError naming the engine and the target.
    void Connect(const TDatabaseTarget &target);
    void Disconnect();
    // The connected component, or null.
    TSqlConnection *Connection() const;

    TADOConnection *adcGeral;
    TIBDatabase *dtbGeral;
    TIBTransaction *ibtGeral;
};

// The module of the running program, while it lives.
extern LVR_FRAMEWORK_EXPORT TdtmDBGeral *dtmDBGeral;

namespace lvr {
// The statements of a script: one per ";" at the end of a line, lines that
// begin with "--" left out.
LVR_FRAMEWORK_EXPORT QStringList SplitScript(const QString &script);
// The schema of an engine's database and the demo data, as shipped.
LVR_FRAMEWORK_EXPORT QString SchemaScript(QSqlDriver::DbmsType dbms);
LVR_FRAMEWORK_EXPORT QString DemoDataScript();

// Creates the database of `target` with its engine's schema and, when
// `demoData`, the demo data. An existing database is refused, never
// replaced; one left half-made is removed. On ODBC the data source must
// exist and be empty. Raises EDatabaseError with a message for the user.
LVR_FRAMEWORK_EXPORT void CreateDatabase(const TDatabaseTarget &target, bool demoData = true);
// Runs the statements of `script` on `db`, in one transaction where the
// engine allows DDL in one.
LVR_FRAMEWORK_EXPORT void RunScript(QSqlDatabase db, const QString &script, const QString &what);

// The SQLite file used when nothing else is chosen, in the user's data folder.
LVR_FRAMEWORK_EXPORT QString DefaultDatabasePath();
// The database the host connects to: `commandLine` when given, else the
// settings' "database/target", else the default file, made with the demo
// data on first use. Raises EConvertError or EDatabaseError for the user.
LVR_FRAMEWORK_EXPORT TDatabaseTarget ChooseDatabase(const QString &commandLine);
} // namespace lvr
