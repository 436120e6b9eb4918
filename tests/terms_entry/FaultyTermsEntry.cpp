// A screen package whose entry for the terms without a window is wrong in
// the one way it is built for, which the host must refuse, saying why.

#include <lvr/core/Application.h>
#include <lvr/core/Export.h>
#include <lvr/reports/DadosGerRel.h>
#include <lvr/reports/TermsEntry.h>

extern "C" LVR_PACKAGE_EXPORT void IniProc() {}

#if !defined(FAULT_WITHOUT_ENTRY)
namespace {
[[maybe_unused]] const lvr::TermField fields[]{lvr::TermField::Empresa};

[[maybe_unused]] TfrmDadosGerRel *OpenNothing() { return nullptr; }
// a report form, but not one with the fields it lists
[[maybe_unused]] TfrmDadosGerRel *OpenBaseForm()
{
    TfrmDadosGerRel *form = nullptr;
    Application->CreateForm(form);
    form->Show();
    return form;
}
[[maybe_unused]] TMaskEdit *NoField(TfrmDadosGerRel *, lvr::TermField) { return nullptr; }
[[maybe_unused]] TEdit *NoName(TfrmDadosGerRel *, lvr::TermName) { return nullptr; }
} // namespace

extern "C" LVR_PACKAGE_EXPORT const lvr::TermsEntry *LvrTermsEntry()
{
#if defined(FAULT_OTHER_VERSION)
    // a table of another shape: nothing past its version may be read
    static const lvr::TermsEntry entry{lvr::TermsEntryVersion + 1, nullptr, nullptr, -1, nullptr, nullptr};
#elif defined(FAULT_INCOMPLETE)
    static const lvr::TermsEntry entry{lvr::TermsEntryVersion, nullptr, fields, 1, NoField, NoName};
#elif defined(FAULT_NO_FORM)
    static const lvr::TermsEntry entry{lvr::TermsEntryVersion, OpenNothing, fields, 1, NoField, NoName};
#elif defined(FAULT_NO_FIELD)
    static const lvr::TermsEntry entry{lvr::TermsEntryVersion, OpenBaseForm, fields, 1, NoField, NoName};
#endif
    return &entry;
}
#endif
