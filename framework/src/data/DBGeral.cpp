/*
 * Holds two connections, one for Firebird and one for the other engines, of which Connect opens
 * one: it closes both, then chooses by the target's engine. Connection gives the open one, or
 * null.
 */
#include <lvr/data/DBGeral.h>


TdtmDBGeral *dtmDBGeral = nullptr;

TdtmDBGeral::TdtmDBGeral(QObject *owner)
    : TComponent(owner), adcGeral(new TADOConnection(this)), dtbGeral(new TIBDatabase(this)),
      ibtGeral(new TIBTransaction(this))
{
    setObjectName(QStringLiteral("dtmDBGeral"));
    adcGeral->setObjectName(QStringLiteral("adcGeral"));
    dtbGeral->setObjectName(QStringLiteral("dtbGeral"));
    ibtGeral->setObjectName(QStringLiteral("ibtGeral"));
    ibtGeral->SetDefaultDatabase(dtbGeral);
    lvr::RegisterModule(this);
    // The first instance takes the global pointer; a later one leaves it alone, and only the
    // instance it points to clears it.
    if (!dtmDBGeral)
        dtmDBGeral = this;
}

TdtmDBGeral::~TdtmDBGeral()
{
    lvr::UnregisterModule(this);
    if (dtmDBGeral == this)
        dtmDBGeral = nullptr;
}

void TdtmDBGeral::Connect(const TDatabaseTarget &target)
{
    Disconnect();
    if (target.engine == TEngine::Firebird)
        dtbGeral->Open(target);
    else
        adcGeral->Open(target);
}

// Set on both, as the engine is known only at Connect.
void TdtmDBGeral::SetWaitLimit(int seconds)
{
    adcGeral->SetWaitLimit(seconds);
    dtbGeral->SetWaitLimit(seconds);
}

void TdtmDBGeral::Disconnect()
{
    adcGeral->Close();
    dtbGeral->Close();
}

TSqlConnection *TdtmDBGeral::Connection() const
{
    if (dtbGeral->Connected())
        return dtbGeral;
    if (adcGeral->Connected())
        return adcGeral;
    return nullptr;
}
