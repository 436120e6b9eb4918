// A package built outside the tree against the installed framework loads in
// the host and opens its screen.

#include "TestSupport.h"

#include <lvr/reports/DadosGerRel.h>

// Loads a package from the directory named by an environment variable and inspects the single form
// it opens. The loader must offer the package before the window is asked to open it, and the form
// is then checked for its class, texts and place in the window.
class ExternalPackageTest : public QObject
{
    Q_OBJECT
private slots:
    void loadsAndOpensItsScreen()
    {
        const QString dir = qEnvironmentVariable("LVR_EXTERNAL_PACKAGE_DIR");
        QVERIFY2(!dir.isEmpty(), "LVR_EXTERNAL_PACKAGE_DIR not set");
        HostFixture host(dir);
        QCOMPARE(host.loader.Available(), QStringList{QStringLiteral("Pkg_Externo")});
        host.window.OpenPackage(QStringLiteral("Pkg_Externo"));
        QCOMPARE(host.presenter->Texts(), QStringList());
        QCOMPARE(Application->Forms().size(), 1);
        auto *form = qobject_cast<TfrmDadosGerRel *>(Application->Forms().first());
        // qobject_cast goes by the base class's meta-object, so a package that brought its own
        // copy of that class may give null here.
        QVERIFY2(form, "the package's form is not a report base form of this framework");
        QCOMPARE(QByteArray(form->metaObject()->className()), QByteArray("TfrmExterno"));
        QCOMPARE(form->Caption(), QStringLiteral("Tela externa"));
        QCOMPARE(form->lblCodTela->Caption(), QStringLiteral("EXT00100"));
        QVERIFY(form->findChild<TLabel *>(QStringLiteral("lblAviso")));
        QVERIFY(form->isVisible());
        QCOMPARE(host.window.MdiArea()->activeSubWindow(), form->SubWindow());
    }
};

QTEST_MAIN(ExternalPackageTest)
#include "tst_external_package.moc"
