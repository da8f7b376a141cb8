// The windows as an ordinary user meets them: files and folders that user may
// not read or write. The tests run as root, who may do everything, so each of
// these runs itself again as the user nobody and passes when that run passes.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "result/open_dump.h"
#include "ui/chooser.h"
#include "result/analyse_dump.h"
#include "app/main_window.h"
#include "result/result_window.h"
#include "ui/file_chooser.h"
#include "window_fixture.h"

namespace murelka {
namespace {

class UnprivilegedTest : public WindowTest {
 protected:
  // As root: runs this very test again as nobody (uid and gid 65534, no other
  // groups) and returns true; the caller then returns. As anybody else: false.
  bool RunAgainAsNobody() {
    if (::geteuid() != 0) return false;
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty()) {
      ADD_FAILURE() << "setpriv is not installed (scripts/setup installs util-linux)";
      return true;
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(QStringLiteral("/"));
    child.start(setpriv,
                {"--reuid=65534", "--regid=65534", "--clear-groups", "--", QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    const bool finished = child.waitForFinished(60000);
    if (!finished) child.kill();
    const QByteArray output = child.readAll();
    EXPECT_TRUE(finished) << "the run as nobody did not end within 60 s:\n" << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[       OK ]")) << output.toStdString();
    return true;
  }
};

TEST_F(UnprivilegedTest, UnreadableDumpsAndFoldersAreReportedInTheChooser) {
  if (RunAgainAsNobody()) return;
  ASSERT_NE(::geteuid(), 0u);
  WriteFile("secret.txt", SampleBytes());
  ASSERT_EQ(::chmod(QFile::encodeName(PathOf("secret.txt")).constData(), 0), 0);
  QDir(scratch.path()).mkdir("closed");
  QDir(scratch.path()).mkdir("dark");    // may be entered, not listed
  QDir(scratch.path()).mkdir("locked");  // may be listed, not entered
  WriteFile("locked/kept.txt", "old report");
  ASSERT_EQ(::chmod(QFile::encodeName(PathOf("closed")).constData(), 0), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(PathOf("dark")).constData(), 0100), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(PathOf("locked")).constData(), 0400), 0);

  // The dump is listed (its name can be read); opening it says why not.
  MainWindow main(ctx);
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& chooser = As<FileChooser>(d);
    EXPECT_EQ(Names(chooser.fileList), QStringList({"secret.txt"}));
    Pick(chooser.fileList, "secret.txt");
    chooser.okButton->click();
  });
  main.openButton->click();
  EXPECT_EQ(ModalWindows(ui), std::vector<QString>({"FileChooser"}));
  EXPECT_EQ(ui.count(UiCall::Beep), 1);
  ASSERT_EQ(ui.textsOf(UiCall::Message).size(), 1u) << Describe(ui.calls).toStdString();
  EXPECT_EQ(ui.textsOf(UiCall::Message)[0], QString::fromUtf8(kCannotReadMessage) + '\n' + PathOf("secret.txt") + '\n' +
                                                QString::fromLocal8Bit(std::strerror(EACCES)));
  EXPECT_EQ(ui.busyDepth, 0);

  // Each folder that cannot be both listed and entered: a message naming it,
  // and the chooser stays where it was, usable.
  for (const char* name : {"closed", "dark", "locked"}) {
    SCOPED_TRACE(name);
    ui.calls.clear();
    ui.modalSteps.push_back([&](QDialog& d) {
      auto& chooser = As<FileChooser>(d);
      const auto found = chooser.folderList->findItems(QString::fromLatin1(name), Qt::MatchEndsWith);
      ASSERT_EQ(found.size(), 1);
      chooser.folderList->setCurrentItem(found.front());
      emit chooser.folderList->itemDoubleClicked(found.front());
      EXPECT_EQ(chooser.dirPath(), scratch.path());
      EXPECT_EQ(Names(chooser.fileList), QStringList({"secret.txt"}));
      chooser.backButton->click();
    });
    ChooseAndOpenDump(ctx, opener);
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "FileChooser"},
                                             {UiCall::Beep, {}},
                                             {UiCall::Message, "フォルダ " + PathOf(name) + " を開けません。"}}))
        << Describe(ui.calls).toStdString();
  }

  // A report saved into a folder the user may not write into: the reason, and
  // the chooser stays open.
  ResultWindow result(ctx, &opener);
  result.setReport("report\r\n");
  ASSERT_EQ(::chmod(QFile::encodeName(PathOf("locked")).constData(), 0500), 0);
  ui.calls.clear();
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& chooser = As<FileChooser>(d);
    chooser.nameEdit->setText(PathOf("locked/report.txt"));
    chooser.okButton->click();
    EXPECT_TRUE(chooser.isVisible());
    chooser.backButton->click();
  });
  ShowChooser(ctx, opener, ChooserMode::ReportText, {.text = [&] { return result.report(); }});
  ASSERT_EQ(ui.textsOf(UiCall::Message).size(), 1u) << Describe(ui.calls).toStdString();
  EXPECT_EQ(ui.textsOf(UiCall::Message)[0], "ファイルを保存できませんでした。\n" + PathOf("locked/report.txt") + '\n' +
                                                QString::fromLocal8Bit(std::strerror(EACCES)));
  // A file there that the user may write is replaced in place, after the question.
  ui.calls.clear();
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& chooser = As<FileChooser>(d);
    chooser.nameEdit->setText(PathOf("locked/kept.txt"));
    chooser.okButton->click();
    EXPECT_FALSE(chooser.isVisible());
  });
  ShowChooser(ctx, opener, ChooserMode::ReportText, {.text = [&] { return result.report(); }});
  EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "FileChooser"}, {UiCall::Ask, "上書き保存しますか？"}}))
      << Describe(ui.calls).toStdString();
  EXPECT_EQ(ReadFile("locked/kept.txt"), "report\r\n\r\n");

  for (const char* name : {"closed", "dark", "locked"})
    ::chmod(QFile::encodeName(PathOf(name)).constData(), 0700);  // so that the scratch folder can go
}

// The chooser opens at the current folder; where the user may not read that
// (nor the home folder), it opens at the root, without a message.
TEST_F(UnprivilegedTest, TheChooserOpensSomewhereReadable) {
  if (RunAgainAsNobody()) return;
  QDir(scratch.path()).mkdir("closed");
  QDir::setCurrent(PathOf("closed"));
  ASSERT_EQ(::chmod(QFile::encodeName(PathOf("closed")).constData(), 0), 0);
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(PathOf("closed")));
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& chooser = As<FileChooser>(d);
    EXPECT_EQ(chooser.dirPath(), "/");
    EXPECT_GT(chooser.folderList->count(), 1);  // the root and its folders
    chooser.backButton->click();
  });
  ChooseAndOpenDump(ctx, opener);
  qputenv("HOME", home);
  EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "FileChooser"}})) << Describe(ui.calls).toStdString();
  QDir::setCurrent(scratch.path());
  ::chmod(QFile::encodeName(PathOf("closed")).constData(), 0700);
}

}  // namespace
}  // namespace murelka
