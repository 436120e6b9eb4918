/*
 * Gives the class registry one function that registers the controls, dialogs and data classes by
 * type. The address is passed in the initialiser of a namespace-scope constant, so it happens
 * during static initialisation, before any form code here could ask for it. The registrations
 * themselves run only when that function is called.
 */
#include <lvr/controls/BtnPesquisa.h>
#include <lvr/core/Component.h>
#include <lvr/data/Connection.h>
#include <lvr/controls/Controls.h>
#include <lvr/data/Data.h>
#include <lvr/reports/DadosGerRel.h>
#include <lvr/controls/DateEdit.h>
#include <lvr/controls/Menus.h>
#include <lvr/core/Messages.h>
#include <lvr/data/Query.h>
#include <lvr/reports/Reports.h>

namespace {
// The classes every form definition can name.
void registerFrameworkClasses()
{
    // Each call instantiates the template for one type, so a further class needs its own line here
    // and the header that defines it among the includes.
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

// The core's hook, filled as the library loads: the core never names the
// layers above it.
[[maybe_unused]] const bool hooked = (TClassRegistry::SetRegistration(&registerFrameworkClasses), true);
} // namespace
