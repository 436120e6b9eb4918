#include <lvr/BtnPesquisa.h>
#include <lvr/Component.h>
#include <lvr/Connection.h>
#include <lvr/Controls.h>
#include <lvr/Data.h>
#include <lvr/DadosGerRel.h>
#include <lvr/DateEdit.h>
#include <lvr/Menus.h>
#include <lvr/Messages.h>
#include <lvr/Query.h>
#include <lvr/Reports.h>

// The classes every form definition can name.
void lvrRegisterFrameworkClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TClassRegistry::Register<TLabel>();
    TClassRegistry::Register<TEdit>();
    TClassRegistry::Register<TMaskEdit>();
    TClassRegistry::Register<TComboBox>();
    TClassRegistry::Register<TPanel>();
    TClassRegistry::Register<TGroupBox>();
    TClassRegistry::Register<TBevel>();
    TClassRegistry::Register<TSpeedButton>();
    TClassRegistry::Register<TDateEditPlus>();
    TClassRegistry::Register<TBtnPesquisa>();
    TClassRegistry::Register<TMessages>();
    TClassRegistry::Register<TMenuItem>();
    TClassRegistry::Register<TPopupMenu>();
    TClassRegistry::Register<TSaveDialog>();
    TClassRegistry::Register<TReportDesignerDialog>();
    TClassRegistry::Register<TADOIBQuery>();
    TClassRegistry::Register<TADOIBStringField>();
    TClassRegistry::Register<TStringField>();
    TClassRegistry::Register<TDataSource>();
    TClassRegistry::Register<TADOConnection>();
    TClassRegistry::Register<TIBDatabase>();
    TClassRegistry::Register<TIBTransaction>();
}
