// What the windows say about a dump's findings: the details of the rejection
// message, and the warnings of an accepted dump in the result window.
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QPushButton>
#include <QRect>
#include <QTest>

#include "analysis/analysis.h"
#include "result/analyse_dump.h"
#include "app/main_window.h"
#include "result/result_window.h"
#include "ui/services.h"
#include "window_fixture.h"

namespace murelka {
namespace {

using testing::Q;

class FindingsWindowTest : public WindowTest {
 protected:
  // Opens `bytes` through the main window and the chooser; when the result
  // window comes, keeps the place of each of its controls and its warning line.
  void Open(const QByteArray& bytes) {
    WriteFile("dump.txt", bytes);
    ui.calls.clear();
    MainWindow main(ctx);
    ChooserAnswers("dump.txt");
    ui.modalSteps.push_back([this](QDialog& d) {
      auto& result = As<ResultWindow>(d);
      places.clear();
      for (QWidget* control : result.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (control != result.warningsLabel) places[control->objectName()] = control->geometry();
      warningShown = result.warningsLabel->isVisible();
      warningText = result.warningsLabel->text();
      warningTip = result.warningsLabel->toolTip();
      if (!warningShown) return;
      // Reached from the keyboard, and clicked: the whole list in a message.
      result.warningsLabel->setFocus(Qt::TabFocusReason);
      QTest::keyClick(result.warningsLabel, Qt::Key_Return);
      QTest::mouseClick(result.warningsLabel, Qt::LeftButton);
      QTest::mouseClick(result.warningsLabel, Qt::RightButton);  // not this one
    });
    main.openButton->click();
  }
  QMap<QString, QRect> places;
  bool warningShown = false;
  QString warningText, warningTip;
};

TEST_F(FindingsWindowTest, TheRejectionMessageCarriesTheFindingsAsDetails) {
  QByteArray dump = SampleBytes();
  dump.replace("9C 03 63 08 01 5B 00 01 00 00", "9C,03,63,08,01,5B,00,01,00,00");
  dump.replace("00 00 30 F7", "00 00 30 G7");
  Open(dump);
  EXPECT_EQ(ModalWindows(ui), std::vector<QString>({"FileChooser"}));  // no result window
  EXPECT_EQ(ui.textsOf(UiCall::Message), std::vector<QString>({Q(kRejectMessage)}));
  EXPECT_EQ(ui.count(UiCall::Beep), 1);
  EXPECT_EQ(ui.details,
            std::vector<QString>({
                "1行目3文字目 エラー：3文字目が空白ではありません（数と数の間は空白1つ）\n"
                "1行目6文字目 エラー：6文字目が空白ではありません（数と数の間は空白1つ）\n"
                "2行目10文字目 警告：「G7」は2桁の16進数ではありません（07と読まれます。00〜FFで書いてください）",
            }));
}

TEST_F(FindingsWindowTest, WarningsShowAboveTheRawTextWithoutMovingAnyControl) {
  Open(SampleBytes());
  ASSERT_FALSE(places.isEmpty());
  EXPECT_FALSE(warningShown);  // a clean dump: nothing to say
  const QMap<QString, QRect> clean = places;

  QByteArray dump = SampleBytes();
  dump.replace("00 00 30 F7", "00 00 30 G7");
  dump.replace("30 A9 31 7D 65 B6 BA 8A 85 86", "30 A9 31 7D 65 B6 BA 8A 85");
  Open(dump);
  EXPECT_EQ(ModalWindows(ui), std::vector<QString>({"FileChooser", "ResultWindow"}));
  EXPECT_EQ(ui.textsOf(UiCall::Message), std::vector<QString>({"警告2件\n" + warningTip, "警告2件\n" + warningTip}));
  EXPECT_TRUE(warningShown);
  EXPECT_TRUE(warningText.startsWith("警告2件：2行目10文字目 警告：「G7」")) << warningText.toStdString();
  EXPECT_EQ(warningTip,
            "2行目10文字目 警告：「G7」は2桁の16進数ではありません（07と読まれます。00〜FFで書いてください）\n"
            "11行目25文字目 警告：数が9個しかありません（1行に10個。10個目の数として行末の「85」が読まれます）");
  EXPECT_EQ(places, clean);  // every control where it was
}

TEST_F(FindingsWindowTest, ARejectedCaptureThatTidiesIsOfferedTidied) {
  // The sample's numbers sixteen a line under a date line.
  QByteArray numbers = SampleBytes();
  numbers.replace("\r\n", " ");
  const QList<QByteArray> all = numbers.simplified().split(' ');
  QByteArray capture = "2026/12/13 08:00 JA1XYZ\r\n";
  for (int i = 0; i < all.size(); ++i) capture += all[i] + (i % 16 == 15 || i + 1 == all.size() ? "\r\n" : " ");
  QString raw, note;
  auto keepRaw = [&](QDialog& d) {
    raw = As<ResultWindow>(d).rawText();
    note = As<ResultWindow>(d).warningsLabel->toolTip();
  };

  ui.answers = {true};
  WriteFile("dump.txt", capture);
  ui.calls.clear();
  {
    MainWindow main(ctx);
    ChooserAnswers("dump.txt");
    ui.modalSteps.push_back(keepRaw);
    main.openButton->click();
  }
  EXPECT_EQ(ui.textsOf(UiCall::Message), std::vector<QString>({Q(kRejectMessage)}));
  EXPECT_EQ(ui.textsOf(UiCall::Ask), std::vector<QString>({"整形して解析しますか？"}));
  EXPECT_EQ(ModalWindows(ui), std::vector<QString>({"FileChooser", "ResultWindow"}));
  EXPECT_EQ(raw.toUtf8(), SampleBytes());                                              // the tidied text
  EXPECT_TRUE(note.startsWith(QString::fromUtf8(kTidiedNote))) << note.toStdString();  // and it says so
  EXPECT_EQ(ReadFile("dump.txt"), capture);                                            // the file is not touched

  ui.answers = {false};
  Open(capture);
  ui.modalSteps.clear();  // no result window came
  EXPECT_EQ(ui.count(UiCall::Ask), 1);
  EXPECT_EQ(ModalWindows(ui), std::vector<QString>({"FileChooser"}));  // No: back as before

  QByteArray bad = SampleBytes();
  bad.replace("D5 02", "D4 02");  // does not tidy into a dump that passes
  Open(bad);
  ui.modalSteps.clear();
  EXPECT_EQ(ui.count(UiCall::Ask), 0);
}

// The message of a dump with a thousand warnings fits the screen, its OK button
// in view: the list scrolls inside the box. A short message is the usual box.
TEST_F(FindingsWindowTest, ALongListScrollsInsideABoxThatFitsTheScreen) {
  QStringList warnings{QStringLiteral("警告1080件")};
  for (int i = 1; i <= 1080; ++i)
    warnings << QStringLiteral(
                    "%1行目29文字目 警告：数が9個しかありません（1行に10個。10個目の数として行末の「90」が読まれます）")
                    .arg(i);
  const QString text = warnings.join(QLatin1Char('\n'));
  opener.show();
  const QRect room = opener.screen()->availableGeometry();
  const std::unique_ptr<QDialog> box = NewMessageBox(&opener, text);
  box->show();
  EXPECT_LE(box->frameGeometry().height(), room.height());
  EXPECT_LE(box->frameGeometry().width(), room.width());
  const auto* lines = box->findChild<QPlainTextEdit*>(QStringLiteral("messageText"));
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->toPlainText(), text);
  EXPECT_TRUE(lines->isReadOnly());
  const auto* ok = box->findChild<QPushButton*>();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QStringLiteral("ＯＫ"));
  EXPECT_TRUE(box->rect().contains(ok->geometry()));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("murelka"));
  EXPECT_NE(qobject_cast<QMessageBox*>(NewMessageBox(&opener, QStringLiteral("警告1件\n1行目 警告：…")).get()),
            nullptr);
}

}  // namespace
}  // namespace murelka
