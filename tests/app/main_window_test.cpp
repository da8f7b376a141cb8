// The main window, its Help menu and the three help windows.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "analysis/analysis.h"
#include "app/app_setup.h"
#include "help/help_window_parts.h"
#include "help/how_to_use_window.h"
#include "help/information_window.h"
#include "help/version_window.h"
#include "app/picture.h"
#include "app/main_window.h"
#include "barchart/bar_chart_window.h"
#include "result/result_window.h"
#include "window_fixture.h"

namespace murelka {
namespace {

// Adds nothing to WindowTest. ctx, store, ui and opener come from that fixture.
class MainWindowTest : public WindowTest {};

TEST_F(MainWindowTest, MainWindowCaptionControlsAndFileType) {
  MainWindow main(ctx);
  EXPECT_EQ(main.windowTitle(), "衛星FO-29 ＰＳＫテレメトリ解析 Ver5.70");
  EXPECT_EQ(main.openButton->text(), "データファイルの選択");
  EXPECT_EQ(main.endButton->text(), "終　了");
  EXPECT_EQ(main.helpButton->text(), "Help");
  EXPECT_EQ(main.fileTypeLabel->text(), "ファイルの種類：");
  EXPECT_EQ(main.fileTypeCombo->currentText(), "*.*");
  EXPECT_EQ(ctx.filePattern, "*.*");
  main.fileTypeCombo->setCurrentIndex(1);
  // Changing the combo writes its pattern into ctx.filePattern at once.
  EXPECT_EQ(ctx.filePattern, "*.txt");
  main.fileTypeCombo->setCurrentIndex(2);
  EXPECT_EQ(main.fileTypeCombo->currentText(), "録音ファイル");
  // The third entry's label differs from its pattern, which joins several extensions with ';'.
  EXPECT_EQ(ctx.filePattern, "*.wav;*.flac;*.ogg;*.opus;*.mp3");
  // Every file type fits the box when chosen.
  QStyleOptionComboBox option;
  option.initFrom(main.fileTypeCombo);
  // room is the width of the combo's edit field as the current style lays it out.
  const int room = main.fileTypeCombo->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, main.fileTypeCombo)
                       .width();
  for (int i = 0; i < main.fileTypeCombo->count(); ++i)
    EXPECT_LE(main.fileTypeCombo->fontMetrics().horizontalAdvance(main.fileTypeCombo->itemText(i)), room)
        << main.fileTypeCombo->itemText(i).toStdString();
  // The buttons one above the other, the file type under the picture.
  EXPECT_LT(main.openButton->y(), main.endButton->y());
  EXPECT_LT(main.endButton->y(), main.helpButton->y());
  EXPECT_GE(main.fileTypeCombo->y(), main.satellitePicture->geometry().bottom());
  EXPECT_LT(main.fileTypeLabel->geometry().right(), main.fileTypeCombo->x());
  // The listening command under them all, in the buttons' column, inside the window.
  EXPECT_EQ(main.listenButton->text(), "ＣＷビーコンの受信");
  EXPECT_EQ(main.listenButton->x(), main.openButton->x());
  EXPECT_EQ(main.listenButton->size(), main.openButton->size());
  EXPECT_GT(main.listenButton->y(), main.fileTypeCombo->geometry().bottom());
  // The listen button's bottom edge, in window coordinates, must lie within the window's height.
  EXPECT_LE(main.listenButton->mapTo(&main, QPoint(0, main.listenButton->height())).y(), main.height());
}

// The build draws the picture and the icon ahead; what it drew must be what the
// drawing gives now, and satellitePicture shows it at that size and draws any other.
TEST_F(MainWindowTest, TheSatellitePictureIsTheDrawingAtEverySize) {
  // The baked images must equal fresh drawings at their baked sizes.
  EXPECT_EQ(BakedSatellitePicture(), DrawSatelliteImage(kPictureBakedWidth, kPictureBakedHeight));
  EXPECT_EQ(BakedIcon(), DrawSatelliteImage(kIconBakedSize, kIconBakedSize));
  // The icon is converted to RGB32 so a pixel-format difference alone does not fail the
  // comparison.
  EXPECT_EQ(SatelliteIcon().pixmap(kIconBakedSize).toImage().convertToFormat(QImage::Format_RGB32), BakedIcon());

  MainWindow main(ctx);
  EXPECT_EQ(main.satellitePicture->size(),
            QSize(kPictureBakedWidth, kPictureBakedHeight));  // 2805 x 2505 twips at 96 dpi
  // The baked size and two other sizes: grab renders the widget as it paints at each size.
  for (const QSize size : {main.satellitePicture->size(), QSize(120, 100), QSize(300, 260)}) {
    main.satellitePicture->resize(size);
    EXPECT_EQ(main.satellitePicture->grab().toImage().convertToFormat(QImage::Format_RGB32),
              DrawSatelliteImage(size.width(), size.height()))
        << size.width() << " x " << size.height();
  }
}

// The program's set-up makes Qt's own texts Japanese. (It also sets the style
// and the icon: each test runs in a process of its own.)
TEST_F(MainWindowTest, QtsOwnButtonsSpeakJapanese) {
  // Without Qt's Japanese translation file, SetUpApplication has nothing to load, so the test is
  // skipped.
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm")))
    GTEST_SKIP() << "Qt's Japanese translation is not installed";
  SetUpApplication(*qApp);
  QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
  EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
}

// Enter presses the focused button as Space does, in the main, result and bar
// chart windows; a window with a default button keeps Enter for it.
TEST_F(MainWindowTest, EnterAndSpacePressTheFocusedButton) {
  SetUpApplication(*qApp);
  // Stubbed so that pressing the bar chart button opens no window.
  ctx.openBarChart = [](QWidget&, const QString&) {};
  MainWindow main(ctx);
  ResultWindow result(ctx, &opener);
  QString title;
  BarChartWindow chart(ctx, title, &opener);
  for (QPushButton* button :
       {main.openButton, result.saveButton, result.barChartButton, chart.allItemsButton, chart.saveButton}) {
    SCOPED_TRACE(button->objectName().toStdString());
    // The window is shown and the button focused because key clicks go to the focused button of a
    // visible window.
    button->window()->show();
    button->setFocus();
    QSignalSpy pressed(button, &QAbstractButton::clicked);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1) << "Enter";
    // Keypad Enter is a separate key carrying KeypadModifier, so it is checked separately.
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed.count(), 2) << "Enter of the keypad";
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(pressed.count(), 3) << "Space";
    button->window()->hide();
  }
  // A default button keeps Enter: the focused other button is not pressed.
  QDialog dialog;
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  auto* other = new QPushButton(QStringLiteral("other"), &dialog);
  ok->setDefault(true);
  // With autoDefault off, focusing the other button cannot make it the default, so Return still
  // goes to OK.
  other->setAutoDefault(false);
  QSignalSpy okPressed(ok, &QAbstractButton::clicked), otherPressed(other, &QAbstractButton::clicked);
  dialog.show();
  other->setFocus();
  QTest::keyClick(other, Qt::Key_Return);
  EXPECT_EQ(otherPressed.count(), 0);
  EXPECT_EQ(okPressed.count(), 1);
}

TEST_F(MainWindowTest, HelpMenuAndTheThreeHelpWindows) {
  MainWindow main(ctx);
  main.show();
  const QList<QAction*> bar = main.menuBar()->actions();
  // The bar holds exactly the disabled title entry and the Help menu.
  ASSERT_EQ(bar.size(), 2);
  EXPECT_EQ(bar[0], main.titleAction);
  EXPECT_TRUE(bar[0]->text().startsWith("  murelka Ver5.70"));
  EXPECT_FALSE(bar[0]->isEnabled());
  EXPECT_EQ(bar[1]->text(), "Help");
  const QList<QAction*> entries = main.helpMenu->actions();
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[0]->text(), "How to use");
  EXPECT_TRUE(entries[1]->isSeparator());
  EXPECT_EQ(entries[2]->text(), "Information");
  EXPECT_EQ(entries[3]->text(), "Version");

  // The Help button pops up the menu, which is hidden again so it does not block the steps that
  // follow.
  main.helpButton->click();
  EXPECT_TRUE(main.helpMenu->isVisible());  // popped up
  main.helpMenu->hide();

  struct Case {
    QAction* entry;
    const char* window;
    const char* caption;
  };
  for (const Case& c : {Case{main.howToUseAction, "HowToUseWindow", "murelka ヘルプ"},
                        Case{main.informationAction, "InformationWindow", "murelka について"},
                        Case{main.versionAction, "VersionWindow", "murelka バージョン情報"}}) {
    SCOPED_TRACE(c.window);
    ui.calls.clear();
    bool closedByEnter = false;
    // The queued step runs when the fixture's services show the next modal dialog. It checks the
    // caption, the parent and the OK button, then presses Return.
    ui.modalSteps.push_back([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption));
      EXPECT_EQ(d.parentWidget(), &main);
      auto* ok = d.findChild<QPushButton*>("okButton");
      ASSERT_NE(ok, nullptr);
      EXPECT_EQ(ok->text(), "ＯＫ");
      QTest::keyClick(&d, Qt::Key_Return);
      // Recorded inside the step, while the dialog's state can still be read after Return.
      closedByEnter = !d.isVisible() && d.result() == QDialog::Accepted;
    });
    c.entry->trigger();
    // ModalWindows lists the class names of the modal dialogs shown, so each entry must open
    // exactly its own window.
    EXPECT_EQ(ModalWindows(ui), std::vector<QString>({QString::fromUtf8(c.window)}));
    EXPECT_TRUE(closedByEnter);
  }
}

TEST_F(MainWindowTest, HowToUseSampleAnalysesIntoTwoFrames) {
  QWidget opener;
  HowToUseWindow help(&opener);
  const auto* data = help.findChild<QLabel*>("sampleDataLabel");
  ASSERT_NE(data, nullptr);
  const QStringList lines = data->text().split('\n');
  ASSERT_EQ(lines.size(), 12);
  // The label's 12 lines joined with CRLF, plus a final CRLF, rebuild the dump as a file would
  // hold it.
  const QString dump = lines.join("\r\n") + "\r\n";
  const AnalysisOutcome outcome = RunAnalysis(store, dump.toStdString());
  EXPECT_TRUE(outcome.accepted);
  EXPECT_EQ(store.LastFrame, 1);
  // The rebuilt text must match the sample file byte for byte.
  EXPECT_EQ(dump.toLatin1(), SampleBytes());
}

TEST_F(MainWindowTest, DistributorTextsReachTheirWindows) {
  const QStringList contact = DistributorLines("contact");
  // The contact text has four lines, and InformationWindow shows them joined with '\n'.
  EXPECT_EQ(contact.size(), 4);
  EXPECT_FALSE(DistributorLines("version").isEmpty());
  QWidget opener;
  InformationWindow about(&opener);
  EXPECT_EQ(about.findChild<QLabel*>("contactLabel")->text(), contact.join('\n'));
  VersionWindow versions(&opener);
  EXPECT_EQ(versions.findChild<QLabel*>("historyLabel")->text(), DistributorLines("version").join('\n'));
}

}  // namespace
}  // namespace murelka
