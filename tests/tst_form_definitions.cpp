// The form-definition reader: values, inheritance, binding by name, and
// faults reported with file and line.

#include "TestSupport.h"

#include <lvr/core/Consiste.h>
#include <lvr/core/FormReader.h>
#include <lvr/core/Messages.h>

#include <QTemporaryDir>

// Feeds short definitions to the form reader and checks either the form that results or the fault
// that is thrown. The small form classes supply what the reader looks up by name: slots for events
// and properties for components. Definitions are passed as text, or as a base file followed by a
// derived one, and the faults come from a table of broken texts with the expected line and reason.
// One TApplication lives from initTestCase to cleanupTestCase, around the forms that the tests
// create.
class PlainForm : public TForm
{
    Q_OBJECT
public:
    // Log of the handlers that ran, in order, so a test can tell which class's slot was bound and
    // whether it ran once.
    QStringList calls;
public slots:
    // Logs the name of the sender, which proves that the button itself was passed on and not the
    // form or null.
    void Clicked(QObject *Sender) { calls.append(QStringLiteral("base:") + Sender->objectName()); }
    // Exists to be refused: its name is found, but an int does not match the sender that OnClick
    // passes.
    void WrongParameters(int) {}
};

class DerivedForm : public PlainForm
{
    Q_OBJECT
public slots:
    // the most-derived handler of a name is the one bound
    void Clicked(QObject *Sender)
    {
        // Logged before the base is called, so the order in the log shows that the derived slot
        // was entered first. The base slot is not virtual and runs because it is called by its
        // qualified name.
        calls.append(QStringLiteral("derived"));
        PlainForm::Clicked(Sender);
    }
};

// The MEMBER properties let the reader store components in these pointers through the meta-object.
// A property must therefore have the same name as its component in the definition. A declared
// property with no component, or with one of another class, is a fault.
class FieldsForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TMaskEdit *medCodigo MEMBER medCodigo)
    Q_PROPERTY(TLabel *lblCodigo MEMBER lblCodigo)
public:
    TMaskEdit *medCodigo = nullptr;
    TLabel *lblCodigo = nullptr;
};

class FormDefinitionsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TApplication> app;

    // The class named in the text must be that of F, or the reader throws. An exception leaves
    // through this function and fails the test that called it, while the unique_ptr frees the
    // half-built form.
    template<class F>
    static std::unique_ptr<F> read(const QString &text)
    {
        auto form = std::make_unique<F>();
        lvr::ReadFormDefinitionText(form.get(), text, QStringLiteral("teste.dfm"));
        return form;
    }

private slots:
    void initTestCase() { app = std::make_unique<TApplication>(); }
    void cleanupTestCase() { app.reset(); }

    void valuesOfEveryKind()
    {
        // The label refers to medCodigo before that component is defined, so references can be
        // bound only once the objects exist. Text is joined from pieces: #33 is an exclamation
        // mark and #243 an o with acute accent, which gives "Olá!" and "Código". Two quotes inside
        // a text stand for one.
        auto form = read<FieldsForm>(QStringLiteral(R"(object frmCampos: FieldsForm
  Caption = 'Ol' + 'á'#33
  ClientWidth = 300
  ClientHeight = 200
  object lblCodigo: TLabel
    Left = 6
    Top = 52
    Caption = 'C'#243'digo'
    FocusControl = medCodigo
    Font.Height = -11
    Font.Style = [fsBold]
  end
  object medCodigo: TMaskEdit
    Left = 125
    Top = 49
    Width = 25
    Height = 21
    EditMask = '99;0; '
    MaxLength = 2
    Color = clInfoBk
    TabOrder = 1
  end
  object cbbLista: TComboBox
    Style = csDropDownList
    Items.Strings = (
      'primeiro'
      'segundo com ''aspas''')
    TabOrder = 0
  end
  object msgTabela: TMessages
    Messages.Strings = (
      'A|um'
      'B|dois')
  end
end)"));
        QCOMPARE(form->objectName(), QStringLiteral("frmCampos"));
        QCOMPARE(form->Caption(), QStringLiteral("Olá!"));
        QCOMPARE(form->size(), QSize(300, 200));
        // These pointers start as null and are set by the reader alone. QVERIFY leaves the test if
        // one is still null, before the lines below use it.
        QVERIFY(form->lblCodigo);
        QVERIFY(form->medCodigo);
        QCOMPARE(form->lblCodigo->Caption(), QStringLiteral("Código"));
        QCOMPARE(form->lblCodigo->FocusControl(), form->medCodigo);
        QVERIFY(form->lblCodigo->font().bold());
        // A negative Font.Height is a size in pixels with the sign dropped, so -11 becomes 11.
        QCOMPARE(form->lblCodigo->font().pixelSize(), 11);
        QCOMPARE(form->medCodigo->geometry(), QRect(125, 49, 25, 21));
        QCOMPARE(form->medCodigo->EditMask(), QStringLiteral("99;0; "));
        // clInfoBk is looked up in the palette as the tooltip background and not stored as a fixed
        // colour, so the comparison holds under any theme.
        QCOMPARE(form->medCodigo->palette().color(QPalette::Base), QPalette().color(QPalette::ToolTipBase));
        auto *list = form->findChild<TComboBox *>(QStringLiteral("cbbLista"));
        QCOMPARE(list->Items(), (QStringList{QStringLiteral("primeiro"), QStringLiteral("segundo com 'aspas'")}));
        QCOMPARE(list->Style(), TComboBox::csDropDownList);
        auto *table = form->findChild<TMessages *>(QStringLiteral("msgTabela"));
        // The lines of a message table are a key and a text with a bar between them: 'B|dois'
        // answers to B with dois.
        QCOMPARE(table->Msg(QStringLiteral("B")), QStringLiteral("dois"));
        // tab order follows TabOrder, not creation order
        QCOMPARE(form->TabChain(), (QList<QPointer<QWidget>>{list, form->medCodigo}));
    }

    void derivedDefinitionOverridesAndAdds()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("base.dfm"));
        const QString derived = dir.filePath(QStringLiteral("derived.dfm"));
        // The file object closes when the lambda returns, so the text is on disk before the reader
        // opens it. UTF-8 is written explicitly so that the platform's encoding plays no part.
        auto write = [](const QString &path, const QString &text) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        };
        write(base, QStringLiteral(R"(object frmBase: PlainForm
  Caption = 'Base'
  object panTopo: TPanel
    object sbtOk: TSpeedButton
      Caption = 'Ok'
      OnClick = Clicked
    end
  end
end)"));
        // "inherited" reopens a component that the base created, and "object" adds a new one, here
        // inside the inherited panel. The button gets a new caption but no OnClick, so the one
        // from the base must survive.
        write(derived, QStringLiteral(R"(inherited frmDerivado: DerivedForm
  Caption = 'Derivado'
  inherited panTopo: TPanel
    inherited sbtOk: TSpeedButton
      Caption = 'Confirmar'
    end
    object lblNovo: TLabel
      Caption = 'novo'
    end
  end
end)"));
        DerivedForm form;
        // The base goes first, since the derived file changes components that must already exist.
        // The base file names PlainForm while the form is a DerivedForm, so a base class of the
        // form is accepted there. Name and caption end up as the last file sets them.
        lvr::ReadFormDefinitions(&form, {base, derived});
        QCOMPARE(form.objectName(), QStringLiteral("frmDerivado"));
        QCOMPARE(form.Caption(), QStringLiteral("Derivado"));
        auto *ok = form.findChild<TSpeedButton *>(QStringLiteral("sbtOk"));
        QCOMPARE(ok->text(), QStringLiteral("Confirmar"));
        QVERIFY(form.findChild<TLabel *>(QStringLiteral("lblNovo")));
        ok->Click();
        // The binding is written in the base file, yet it reaches the slot of DerivedForm, because
        // the handler is looked up by name in the class of the actual form.
        QCOMPARE(form.calls, (QStringList{QStringLiteral("derived"), QStringLiteral("base:sbtOk")}));
    }

    void faultsNameFileAndLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        const QString head = QStringLiteral("object frmX: PlainForm\n");
        QTest::newRow("unknown class") << head + "  Caption = 'x'\n  object q: TNaoExiste\n  end\nend" << 3
                                       << QStringLiteral("classe desconhecida 'TNaoExiste'");
        QTest::newRow("unknown property") << head + "  object l: TLabel\n    Caption = 'a'\n    Altura = 3\n  end\nend" << 4
                                          << QStringLiteral("propriedade desconhecida 'Altura'");
        QTest::newRow("unknown handler") << head + "  object b: TSpeedButton\n\n    OnClick = NaoHa\n  end\nend" << 4
                                         << QStringLiteral("manipulador desconhecido 'NaoHa'");
        QTest::newRow("handler with other parameters") << head + "  object b: TSpeedButton\n    OnClick = WrongParameters\n  end\nend"
                                                       << 3 << QStringLiteral("não tem os parâmetros");
        QTest::newRow("value of the wrong kind") << head + "  object l: TLabel\n    Left = 'seis'\n  end\nend" << 3
                                                 << QStringLiteral("esperado um número inteiro");
        QTest::newRow("unknown enum value") << head + "  object c: TComboBox\n    Style = csNada\n  end\nend" << 3
                                            << QStringLiteral("csNada");
        QTest::newRow("unknown reference") << head + "  object l: TLabel\n    FocusControl = medNada\n  end\nend" << 3
                                           << QStringLiteral("componente desconhecido 'medNada'");
        QTest::newRow("reference of the wrong class") << head + "  object m: TMessages\n  end\n  object l: TLabel\n    FocusControl = m\n  end\nend"
                                                      << 5 << QStringLiteral("pede um QWidget");
        QTest::newRow("repeated name") << head + "  object l: TLabel\n  end\n  object l: TEdit\n  end\nend" << 4
                                       << QStringLiteral("nome de componente repetido 'l'");
        QTest::newRow("unsupported mask") << head + "  object m: TMaskEdit\n    EditMask = 'LL;0;_'\n  end\nend" << 3
                                          << QStringLiteral("máscara não suportada");
        QTest::newRow("unterminated text") << head + "  Caption = 'aberto\nend" << 2 << QStringLiteral("aspa de fechamento");
        QTest::newRow("missing end") << head + "  object l: TLabel\n  end\n" << 4 << QStringLiteral("'end' de 'frmX' esperado");
        QTest::newRow("another form's class") << QStringLiteral("object frmX: FieldsForm\nend") << 1
                                              << QStringLiteral("não é a do formulário");
        QTest::newRow("inherited without base") << head + "  inherited l: TLabel\n  end\nend" << 2
                                                << QStringLiteral("não existe na classe base");
        // Far deeper than any form: the reader stops with a fault, not a stack overflow.
        const int deep = 20000;
        QString objects = head;
        for (int i = 0; i < deep; ++i)
            objects += QStringLiteral("object p%1: TPanel\n").arg(i);
        // Runs one time more than the loop above, because the form needs an end as well. The text
        // is thus well formed, and depth is the one thing wrong with it.
        for (int i = 0; i <= deep; ++i)
            objects += QStringLiteral("end\n");
        QTest::newRow("objects nested too deep") << objects << 201 << QStringLiteral("aninhamento profundo demais");
        QTest::newRow("lists nested too deep")
            << head + "  Tag = " + QString(deep, QLatin1Char('(')) + QString(deep, QLatin1Char(')')) + "\nend" << 2
            << QStringLiteral("aninhamento profundo demais");
        QString items = head + "  Items = ";
        for (int i = 0; i < deep; ++i)
            items += QStringLiteral("<item V = ");
        QTest::newRow("collections nested too deep") << items + "1\nend" << 2
                                                     << QStringLiteral("aninhamento profundo demais");
    }
    void faultsNameFileAndLine()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, reason);
        PlainForm form;
        try {
            // A fresh form is used for each entry, as a failed read may leave components behind.
            // QFAIL is reached only if nothing was thrown. An exception of another type is not
            // caught here and fails the test as well.
            lvr::ReadFormDefinitionText(&form, text, QStringLiteral("teste.dfm"));
            QFAIL("the definition was accepted");
        } catch (const EFormDefinitionError &e) {
            QCOMPARE(e.File(), QStringLiteral("teste.dfm"));
            QCOMPARE(e.Line(), line);
            // File and line must match exactly, but the reason only has to contain the expected
            // words, so the wording around them may change. The full message must still begin in
            // the form "teste.dfm:3: ".
            QVERIFY2(e.Reason().contains(reason), qPrintable(e.Message()));
            QVERIFY(e.Message().startsWith(QStringLiteral("teste.dfm:%1: ").arg(line)));
        }
    }

    void declaredComponentMissingFromTheDefinition()
    {
        FieldsForm form;
        try {
            // Gives the label and leaves out medCodigo, which FieldsForm declares. The fault must
            // name the property, as no line of the text shows what is absent.
            lvr::ReadFormDefinitionText(&form, QStringLiteral("object f: FieldsForm\n  object lblCodigo: TLabel\n  end\nend"),
                                        QStringLiteral("campos.dfm"));
            QFAIL("a declared component was missing and nobody said so");
        } catch (const EFormDefinitionError &e) {
            QCOMPARE(e.File(), QStringLiteral("campos.dfm"));
            QVERIFY2(e.Reason().contains(QStringLiteral("'medCodigo'")), qPrintable(e.Message()));
        }
        // Needs a new form, as the first one may already hold a lblCodigo. Here medCodigo is
        // present, but as a TEdit where the property wants a TMaskEdit, and the fault must name
        // the class that was found.
        FieldsForm other;
        try {
            lvr::ReadFormDefinitionText(&other, QStringLiteral("object f: FieldsForm\n  object lblCodigo: TLabel\n  end\n"
                                                               "  object medCodigo: TEdit\n  end\nend"),
                                        QStringLiteral("campos.dfm"));
            QFAIL("a component of another class was accepted");
        } catch (const EFormDefinitionError &e) {
            QVERIFY2(e.Reason().contains(QStringLiteral("TEdit")), qPrintable(e.Message()));
        }
    }

    void screenDefinitionsOfTheClassChain()
    {
        // a form class names its own definition; a class that names none adds none
        DerivedForm form;
        // Neither DerivedForm nor PlainForm names a definition, so the list is empty and not an
        // error.
        QVERIFY(lvr::FormDefinitionFiles(&form).isEmpty());
    }
};

// Needs the main function with a GUI application, since the forms and their components are widgets
// with fonts and palettes.
QTEST_MAIN(FormDefinitionsTest)
#include "tst_form_definitions.moc"
