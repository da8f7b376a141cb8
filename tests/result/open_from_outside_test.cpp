// A dump opened from outside the program: named on murelka's command line or
// dropped on the main window; and the user guide that the how-to-use window opens.
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <cstdio>

#include "analysis/analysis.h"
#include "result/analyse_dump.h"
#include "result/open_dump.h"
#include "ui/chooser.h"
#include "ui/file_names.h"
#include "help/how_to_use_window.h"
#include "app/main_window.h"
#include "result/result_window.h"
#include "ui/file_chooser.h"
#include "window_fixture.h"

namespace murelka {
namespace {

// A dump that the analysis takes opens its result window, as the chooser
// would; back leads to the chooser at the dump's folder. A dump that goes
// wrong gets its usual message and nothing else: the main window stays.
TEST_F(WindowTest, ADumpNamedFromOutsideOpensItsResultWindow) {
  const QString reject = QString::fromUtf8(kRejectMessage.data(), kRejectMessage.size());
  struct Case {
    const char* what;
    const char* name;
    QByteArray bytes;  // not written when empty
    std::vector<QString> windows;
    QString messageStart;  // "" when no message
  };
  const Case cases[] = {
      {"a dump", "sub/sample2.txt", SampleBytes(), {"ResultWindow", "FileChooser"}, ""},
      {"not a dump", "letter.txt", "Dear friend,\r\n", {}, reject},
      {"a missing file", "gone.txt", {}, {}, "ファイルを読み込めませんでした。"},
      {"a name in code page 932", "\x83\x66\x81\x5b\x83\x5e.txt", SampleBytes(), {"ResultWindow", "FileChooser"}, ""},
      {"a name in Latin-1", "caf\xe9 na\xefve.txt", SampleBytes(), {"ResultWindow", "FileChooser"}, ""},
  };
  QDir(scratch.path()).mkpath("sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.calls.clear();
    // The file by its name's bytes; the windows show the name decoded.
    const QByteArray diskPath = QFile::encodeName(scratch.path()) + "/" + c.name;
    if (!c.bytes.isEmpty()) {
      std::FILE* file = std::fopen(diskPath.constData(), "wb");
      ASSERT_NE(file, nullptr);
      std::fwrite(c.bytes.constData(), 1, c.bytes.size(), file);
      std::fclose(file);
    }
    const QString path = ShownName(diskPath);
    QString caption, chooserFolder;
    int reportLength = 0;
    ui.modalSteps.push_back([&](QDialog& d) {
      auto& result = As<ResultWindow>(d);
      caption = result.dumpPathLabel->path();
      reportLength = result.report().size();
      result.backButton->click();
    });
    ui.modalSteps.push_back([&](QDialog& d) {
      auto& chooser = As<FileChooser>(d);
      chooserFolder = chooser.dirPath();
      EXPECT_EQ(chooser.property("chooserMode").toString(), "OpenDump");
      chooser.backButton->click();
    });
    MainWindow main(ctx);
    OpenDump(ctx, main, path);

    EXPECT_EQ(ModalWindows(ui), c.windows) << Describe(ui.calls).toStdString();
    const auto messages = ui.textsOf(UiCall::Message);
    if (c.messageStart.isEmpty()) {
      EXPECT_TRUE(messages.empty()) << Describe(ui.calls).toStdString();
      EXPECT_EQ(caption, QDir::toNativeSeparators(path));
      EXPECT_GT(reportLength, 0);
      EXPECT_EQ(chooserFolder, QFileInfo(path).absolutePath());
    } else {
      ASSERT_EQ(messages.size(), 1u) << Describe(ui.calls).toStdString();
      EXPECT_TRUE(messages.front().startsWith(c.messageStart)) << messages.front().toStdString();
      EXPECT_EQ(ui.count(UiCall::Beep), 1);
    }
    EXPECT_FALSE(ctx.showDumpPath);  // the result window is gone
    ui.modalSteps.clear();
  }
}

// A file dropped on the main window is opened the same way, once the drop has
// finished, its name by its own bytes (here code page 932); a drag that brings
// no local file is refused.
TEST_F(WindowTest, AFileDroppedOnTheMainWindowIsOpened) {
  const QByteArray diskPath = QFile::encodeName(scratch.path()) + "/\x83\x66\x81\x5b\x83\x5e.txt";
  std::FILE* written = std::fopen(diskPath.constData(), "wb");
  ASSERT_NE(written, nullptr);
  const QByteArray sample = SampleBytes();
  std::fwrite(sample.constData(), 1, sample.size(), written);
  std::fclose(written);
  MainWindow main(ctx);
  main.show();
  QString caption;
  ui.modalSteps.push_back([&](QDialog& d) { caption = As<ResultWindow>(d).dumpPathLabel->path(); });

  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.org/sample2.txt"))});
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&main, &refused);
  EXPECT_FALSE(refused.isAccepted());

  QMimeData file;
  file.setUrls({QUrl::fromEncoded("file://" + diskPath.toPercentEncoding("/"))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&main, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&main, &drop);
  EXPECT_TRUE(ModalWindows(ui).empty()) << "opened inside the drop";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ModalWindows(ui).empty(); }, 2000));
  EXPECT_EQ(ModalWindows(ui), std::vector<QString>{"ResultWindow"});
  EXPECT_EQ(caption, QDir::toNativeSeparators(ShownName(diskPath)));
}

// The how-to-use window keeps its content and offers the guide, which the
// build puts where the program finds it: the guide of the sources.
TEST_F(WindowTest, TheHowToUseWindowOpensTheUserGuide) {
  HowToUseWindow window(&opener, &ui);
  ASSERT_NE(window.guideButton, nullptr);
  EXPECT_TRUE(window.okButton->isDefault());
  window.guideButton->click();
  ASSERT_EQ(ui.textsOf(UiCall::OpenDocument), std::vector<QString>{QDir::toNativeSeparators(UserGuidePath())})
      << Describe(ui.calls).toStdString();
  QFile shown(UserGuidePath()), source(QStringLiteral(MURELKA_SOURCE_DIR "/dist/murelka.txt"));
  ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  EXPECT_EQ(shown.readAll(), source.readAll());
}

}  // namespace
}  // namespace murelka
