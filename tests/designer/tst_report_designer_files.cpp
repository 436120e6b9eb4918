// placeholder
#include "DesignerFixture.h"
class DesignerFilesTest : public QObject { Q_OBJECT };
QTEST_MAIN(DesignerFilesTest)
#include "tst_report_designer_files.moc"
