#pragma once
// Termo de Abertura/Encerramento: checks and prints the opening and closing
// terms of fiscal record books.

#include <lvr/DadosGerRel.h>

class TfrmTermoAbertEncerramento : public TfrmDadosGerRel
{
    Q_OBJECT
    Q_CLASSINFO("FormDefinition", ":/lvr/Lvr00400/Cli_Lvr00400.dfm")
public:
    TfrmTermoAbertEncerramento();
    ~TfrmTermoAbertEncerramento() override;

public Q_SLOTS:
    void FormClose(QObject *Sender, TCloseAction &Action);
    void FormActivate(QObject *Sender);
};

// The module's state and entry, looked up by name by the host.
extern "C" {
// True from the creation of an instance until its close handler has run.
LVR_PACKAGE_EXPORT extern bool boStCriado;
// The current instance; closing the screen does not clear it.
LVR_PACKAGE_EXPORT extern TfrmTermoAbertEncerramento *frmTermoAbertEncerramento;
LVR_PACKAGE_EXPORT void IniProc();
}

LVR_PACKAGE_EXPORT void CriaTermoAbertEncerra();
