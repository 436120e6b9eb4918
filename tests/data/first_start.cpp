// One start of the program as the host makes it, for the test of several
// started at once: waits until the file named by LVR_START_SIGNAL exists, so
// that all start together, then chooses the database (making the demo one on
// a first start), connects and prints how many companies it holds.

#include <lvr/data/DBGeral.h>
#include <lvr/data/DatabaseCreation.h>
#include <lvr/data/Query.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lvr"));
    const QString signal = qEnvironmentVariable("LVR_START_SIGNAL");
    for (int i = 0; i < 20000 && !QFileInfo::exists(signal); ++i)
        QThread::usleep(500);
    try {
        TdtmDBGeral module;
        module.Connect(lvr::ChooseDatabase(QString()));
        TADOIBQuery q;
        q.SetADOConnection(module.adcGeral);
        q.SetSQL({QStringLiteral("SELECT CDEMPRESA FROM EMPRESA")});
        q.Open();
        std::printf("%d\n", q.Query()->RecordCount());
        return 0;
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    }
    return 1;
}
