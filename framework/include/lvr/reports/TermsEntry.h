#pragma once
// What a screen package hands the host's terms without a window (`lvr
// --terms`): its form and the fields a term is typed into, in their order,
// as typed pointers, so that a field renamed in the package breaks its build
// instead of a run. The package exports one function, LvrTermsEntry, whose
// table starts with the version it was built against; the host reads nothing
// else of a table of another version.
// Contract names: LvrTermsEntry, lvr::TermsEntry, lvr::TermsEntryVersion,
// lvr::TermField, lvr::TermName.

class TEdit;
class TMaskEdit;
class TfrmDadosGerRel;

namespace lvr {

// Raised whenever the table below changes its shape or its meaning.
inline constexpr int TermsEntryVersion = 1;

// The fields of a term, one per column of the host's list that the screen
// takes (the report is the base form's list; the signers are the host's).
enum class TermField {
    Imposto,
    Empresa,
    InscricaoEstadual,
    InscricaoMunicipal,
    NumeroOrdem,
    DataAbertura,
    DataEncerramento,
    PaginaInicial,
    PaginaFinal,
};

// What the screen shows for a code once it is checked.
enum class TermName {
    Imposto,
    Empresa,
};

struct TermsEntry
{
    // TermsEntryVersion as the package was built: first in every version.
    int version;
    // Opens the screen, as its IniProc does, and returns its form (raises
    // what IniProc raises).
    TfrmDadosGerRel *(*open)();
    // The fields in the order they are typed, `fieldCount` of them.
    const TermField *fields;
    int fieldCount;
    // The form's edit for a field, and for a name; null for one it lacks.
    TMaskEdit *(*field)(TfrmDadosGerRel *form, TermField which);
    TEdit *(*name)(TfrmDadosGerRel *form, TermName which);
};

} // namespace lvr

// The name the host resolves, and its type.
#define LVR_TERMS_ENTRY "LvrTermsEntry"
using LvrTermsEntryFunction = const lvr::TermsEntry *(*)();
