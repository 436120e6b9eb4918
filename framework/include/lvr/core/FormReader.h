#pragma once
// The form-definition reader. A definition lists components by name and
// class with their properties, list items and event bindings:
//
//   object frmX: TfrmX              (or "inherited frmX: TfrmX" in a derived form)
//     Caption = 'Título'
//     Font.Style = [fsBold]
//     OnActivate = FormActivate     (a slot of the form, bound by name)
//     object lblA: TLabel           (a new component)
//       Left = 6
//     end
//     inherited lblB: TLabel        (a component the base definition made)
//       Caption = 'Outro'
//     end
//   end
//
// Values: integers, floats, 'strings' ('' for a quote, #233 for a character
// code, + to join), identifiers (enums, True/False, colours, references to
// components such as qryA.Query), sets [a, b], lists ( 'a' 'b' ) and
// collections < item Name = 'x' end >. "//" starts a comment.
//
// Contract names: none; the definitions' own names are the contract.

#include <lvr/core/Export.h>

#include <QString>
#include <QStringList>

class TForm;
struct QMetaObject;

namespace lvr {
// Reads the definitions into `form`, in order (base class first). Raises
// EFormDefinitionError naming the file and the line of the first fault.
LVR_FRAMEWORK_EXPORT void ReadFormDefinitions(TForm *form, const QStringList &files);
// The same for a definition given as text, `fileName` naming it in errors.
LVR_FRAMEWORK_EXPORT void ReadFormDefinitionText(TForm *form, const QString &text, const QString &fileName);
// The definition files of the class chain of `form`, base class first, as
// the classes declare them with Q_CLASSINFO("FormDefinition", path).
LVR_FRAMEWORK_EXPORT QStringList FormDefinitionFiles(const TForm *form);
LVR_FRAMEWORK_EXPORT QStringList FormDefinitionFiles(const QMetaObject &formClass);
// The caption a form of that class gets from its definitions, read without
// making one (the host's menu names a package's screen with it).
LVR_FRAMEWORK_EXPORT QString DefinedCaption(const QMetaObject &formClass);
} // namespace lvr
