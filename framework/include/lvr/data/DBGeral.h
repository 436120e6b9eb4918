#pragma once
// The shared data module: the connections every screen's queries bind to
// (dtmDBGeral.adcGeral, dtmDBGeral.dtbGeral, dtmDBGeral.ibtGeral), connected
// by the host before any screen opens. Contract names: TdtmDBGeral,
// dtmDBGeral and its three connections.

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
    // How long any wait on the database may last (TSqlConnection::WaitLimit).
    void SetWaitLimit(int seconds);
    // The connected component, or null.
    TSqlConnection *Connection() const;

    TADOConnection *adcGeral;
    TIBDatabase *dtbGeral;
    TIBTransaction *ibtGeral;
};

// The module of the running program, while it lives.
extern LVR_FRAMEWORK_EXPORT TdtmDBGeral *dtmDBGeral;
