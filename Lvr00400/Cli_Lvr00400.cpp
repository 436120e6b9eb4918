#include "Cli_Lvr00400.h"

#include <lvr/Application.h>

// Module initialization: set each time the package is loaded.
bool boStCriado = false;
TfrmTermoAbertEncerramento *frmTermoAbertEncerramento = nullptr;

TfrmTermoAbertEncerramento::TfrmTermoAbertEncerramento() = default;
TfrmTermoAbertEncerramento::~TfrmTermoAbertEncerramento() = default;

void CriaTermoAbertEncerra()
{
    Screen->SetCursor(crHourGlass);
    try {
        if (!boStCriado) {
            Application->CreateForm(frmTermoAbertEncerramento);
            boStCriado = true;
            // An instance destroyed without its close (the application
            // ending) must not be shown again through a stale reference.
            TfrmTermoAbertEncerramento *created = frmTermoAbertEncerramento;
            QObject::connect(created, &QObject::destroyed, [created] {
                if (frmTermoAbertEncerramento == created) {
                    frmTermoAbertEncerramento = nullptr;
                    boStCriado = false;
                }
            });
        }
        frmTermoAbertEncerramento->Show();
        frmTermoAbertEncerramento->SetWindowState(wsNormal);
    } catch (...) {
        // a busy cursor left on screen would outlive the failure
        Screen->SetCursor(crDefault);
        throw;
    }
    Screen->SetCursor(crDefault);
}

void IniProc()
{
    CriaTermoAbertEncerra();
}

void TfrmTermoAbertEncerramento::FormClose(QObject *Sender, TCloseAction &Action)
{
    TfrmDadosGerRel::FormClose(Sender, Action);
    boStCriado = false;
    Release();
}

void TfrmTermoAbertEncerramento::FormActivate(QObject *Sender)
{
    TfrmDadosGerRel::FormActivate(Sender);
    Repaint();
    cbbReportNames->OnChange(cbbReportNames);
}
