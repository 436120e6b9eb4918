// EmptyString, Ajusta, MensErro and the message table.

#include "TestSupport.h"

#include <lvr/core/Consiste.h>
#include <lvr/core/Messages.h>

// Checks how blank text is recognised, how codes are padded to a fixed width, how an error message
// is shown and then aborts, and how message texts are found by key. The first two run from tables:
// Qt Test calls the _data slot, then the slot of the same name once per row. The error test alone
// builds an application object, to give the messages a presenter that records them.
class ConsisteTest : public QObject
{
    Q_OBJECT
private slots:
    void emptyString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blanks") << QStringLiteral("   ") << true;
        QTest::newRow("tab and newline") << QStringLiteral("\t \n") << true;
        QTest::newRow("blank mask positions") << QStringLiteral("  ") << true;
        QTest::newRow("digit") << QStringLiteral(" 1 ") << false;
        QTest::newRow("zero") << QStringLiteral("0") << false;
        // Slashes count as text, so a date mask with no digit typed is not empty here.
        QTest::newRow("separators only") << QStringLiteral("  /  /    ") << false;
    }
    void emptyString()
    {
        QFETCH(QString, text);
        QFETCH(bool, empty);
        QCOMPARE(EmptyString(text), empty);
    }

    void ajusta_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("result");
        QTest::newRow("one digit code") << "1" << 2 << "01";
        QTest::newRow("one digit in a mask") << "1 " << 2 << "01";
        QTest::newRow("blank then digit") << " 7" << 2 << "07";
        QTest::newRow("full width") << "12" << 2 << "12";
        QTest::newRow("zero") << "0" << 2 << "00";
        QTest::newRow("page") << "12" << 5 << "00012";
        QTest::newRow("page with blanks") << " 9   " << 5 << "00009";
        // Blank input stays blank instead of turning into 00, so an empty field cannot pass for a
        // code.
        QTest::newRow("empty gives blanks") << "" << 2 << "  ";
        QTest::newRow("blanks give blanks") << "     " << 5 << "     ";
        QTest::newRow("longer comes back unchanged") << "123" << 2 << "123";
        // Even without its blanks the text has six digits, more than the five allowed, so it comes
        // back whole, blanks included.
        QTest::newRow("longer with blanks unchanged") << " 123456 " << 5 << " 123456 ";
        QTest::newRow("letters right-aligned with blanks") << "A" << 2 << " A";
        // The blank between the digits rules out zeros, so the three characters get two blanks in
        // front to make five.
        QTest::newRow("inner blank is no digit text") << "1 2" << 5 << "  1 2";
        QTest::newRow("non-ascii digit is no digit") << QString::fromUtf8("\u0661") << 2 << QString::fromUtf8(" \u0661");
    }
    void ajusta()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, result);
        QCOMPARE(Ajusta(text, width), result);
        // Padding must neither fill a blank text nor blank a filled one, whatever the row.
        if (!EmptyString(text))
            QVERIFY(!EmptyString(Ajusta(text, width)));
        else
            QVERIFY(EmptyString(Ajusta(text, width)));
    }

    // Equal-width results from digit texts compare in numeric order.
    void ajustaKeepsNumericOrder()
    {
        const QList<int> pages = {0, 1, 9, 10, 11, 99, 100, 999, 1000, 9999, 10000, 99999};
        // As plain text "9" sorts after "10", but 00009 sorts before 00010; 99999 is the largest
        // number five places hold.
        for (int a : pages)
            for (int b : pages)
                QCOMPARE(Ajusta(QString::number(a), 5) < Ajusta(QString::number(b), 5), a < b);
    }

    void mensErroShowsThenAborts()
    {
        TApplication app;
        auto recorder = std::make_unique<RecordingPresenter>();
        // Taken before the move, which leaves recorder null.
        RecordingPresenter *presenter = recorder.get();
        app.SetPresenter(std::move(recorder));

        QVERIFY_THROWS_EXCEPTION(EAbort, MensErro(QStringLiteral("Empresa não cadastrada"), true));
        MensErro(QStringLiteral("só avisa"), false);
        QCOMPARE(presenter->Texts(), (QStringList{QStringLiteral("Empresa não cadastrada"), QStringLiteral("só avisa")}));
        QCOMPARE(presenter->messages.first().kind, TPresenter::Kind::Error);

        // the default handling shows the silent abort not at all, others once
        presenter->messages.clear();
        // The message is recorded before the throw, so a handler that also reported the EAbort
        // would add a second text.
        lvr::Dispatch([] { MensErro(QStringLiteral("uma vez"), true); });
        lvr::Dispatch([] { throw Exception(QStringLiteral("erro do banco")); });
        lvr::Dispatch([] { throw std::runtime_error("falha"); });
        QCOMPARE(presenter->Texts(), (QStringList{QStringLiteral("uma vez"), QStringLiteral("erro do banco"), QStringLiteral("falha")}));
    }

    void messageTable()
    {
        TMessages table;
        // One key, Impo, is the beginning of another, Impo_Cad, so a lookup by prefix could return
        // the wrong text.
        table.SetMessages({QStringLiteral("Impo_Cad|Imposto não cadastrado"),
                           QStringLiteral("Impo|só o prefixo"),
                           QStringLiteral("PagIni>PagFim|Página inicial deve ser menor ou igual a página final"),
                           QStringLiteral("Arq_Rel_Err|relatório '%s' em '%s'.")});
        QCOMPARE(table.Msg(QStringLiteral("Impo_Cad")), QStringLiteral("Imposto não cadastrado"));
        QCOMPARE(table.Msg(QStringLiteral("Impo")), QStringLiteral("só o prefixo"));
        QCOMPARE(table.Msg(QStringLiteral("PagIni>PagFim")), QStringLiteral("Página inicial deve ser menor ou igual a página final"));
        QCOMPARE(table.Msg(QStringLiteral("Arq_Rel_Err")), QStringLiteral("relatório '%s' em '%s'."));
        QVERIFY(!table.HasKey(QStringLiteral("Impo_C")));
        // An unknown key comes back as its own text, not as an empty one.
        QCOMPARE(table.Msg(QStringLiteral("Nao_Existe")), QStringLiteral("Nao_Existe"));
    }
};

QTEST_MAIN(ConsisteTest)
#include "tst_consiste.moc"
