// A small screen over the report base form, with a definition of its own.

#include <lvr/core/Application.h>
#include <lvr/reports/DadosGerRel.h>

class TfrmExterno : public TfrmDadosGerRel
{
    Q_OBJECT
    Q_CLASSINFO("FormDefinition", ":/externo/Externo.dfm")
    Q_PROPERTY(TLabel *lblAviso MEMBER lblAviso)
public:
    TLabel *lblAviso = nullptr;

public Q_SLOTS:
    void FormClose(QObject *Sender, TCloseAction &Action)
    {
        TfrmDadosGerRel::FormClose(Sender, Action);
        Release();
    }
};

static TfrmExterno *frmExterno = nullptr;

extern "C" LVR_PACKAGE_EXPORT void IniProc()
{
    Application->CreateForm(frmExterno);
    frmExterno->Show();
}

#include "Externo.moc"
