// The file chooser on its own: its lists, its modes' hand-overs and its failures.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "analysis/codepage.h"
#include "result/analyse_dump.h"
#include "result/open_dump.h"
#include "ui/messages.h"
#include "ui/chooser.h"
#include "ui/file_names.h"
#include "result/result_window.h"
#include "ui/file_chooser.h"
#include "ui/folder_listing.h"
#include "window_fixture.h"

namespace murelka {
namespace {

class ChooserTest : public WindowTest {
 protected:
  // Shows the chooser in `mode` over a bare opener and runs `step` in it; what
  // ShowChooser returned. Mode OpenDump goes on as the open command does: a
  // dump chosen is analysed and shown (result/open_dump.h).
  QString Run(ChooserMode mode, std::function<void(FileChooser&)> step, const ChooserTarget& target = {}) {
    ui.modalSteps.push_back([step](QDialog& d) { step(As<FileChooser>(d)); });
    if (mode != ChooserMode::OpenDump) return ShowChooser(ctx, opener, mode, target);
    ChooseAndOpenDump(ctx, opener);
    return {};
  }
  // What the windows hand over: the result window's report in mode
  // ReportText, a chart text in the others.
  static ChooserTarget TargetOf(ChooserMode mode, const ResultWindow& result) {
    if (mode == ChooserMode::ReportText) return {.text = [&result] { return result.report(); }};
    return {.text = [] { return QStringLiteral("chart"); }};
  }
};

// The folder list's chain from the root: a Windows drive is a root of its
// own ("Z:/", never "/" then "/Z:").
TEST(FolderAncestry, FromTheRootDown) {
  const struct {
    const char* path;
    QStringList chain;
  } cases[] = {
      {"/", {"/"}},
      {"/home/user/パス", {"/", "/home", "/home/user", "/home/user/パス"}},
      {"/a:b/c", {"/", "/a:b", "/a:b/c"}},
      {"Z:/", {"Z:/"}},
      {"Z:/tmp/wz", {"Z:/", "Z:/tmp", "Z:/tmp/wz"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Ancestry(QString::fromUtf8(c.path)), c.chain) << c.path;
}

TEST_F(ChooserTest, ListsFollowThePatternAndTheFolders) {
  WriteFile("a.txt", "");
  WriteFile("B.TXT", "");
  WriteFile("data", "");
  WriteFile(".hidden", "");
  QDir(scratch.path()).mkdir("sub");
  QDir(scratch.path()).mkdir("Other");
  WriteFile("sub/inner.txt", "");

  struct Case {
    const char* pattern;
    QStringList files;
  };
  for (const Case& c : {Case{"*.*", {"a.txt", "B.TXT", "data"}}, Case{"*.txt", {"a.txt", "B.TXT"}}}) {
    SCOPED_TRACE(c.pattern);
    ctx.filePattern = QString::fromLatin1(c.pattern);
    Run(ChooserMode::OpenDump, [&](FileChooser& chooser) {
      EXPECT_EQ(Names(chooser.fileList), c.files);
      chooser.backButton->click();
    });
  }

  Run(ChooserMode::OpenDump, [&](FileChooser& chooser) {
    // Ancestors from the root (first), the folder itself (current), then its
    // subfolders, each level indented further.
    const QStringList dirs = Names(chooser.folderList);
    const int depth = QDir(scratch.path()).absolutePath().count('/');
    ASSERT_EQ(dirs.size(), depth + 1 + 2);
    EXPECT_EQ(dirs.front(), "/");
    EXPECT_EQ(chooser.folderList->currentRow(), depth);
    EXPECT_EQ(dirs[depth].trimmed(), QDir(scratch.path()).dirName());
    EXPECT_EQ(dirs[depth + 1], QString(2 * (depth + 1), ' ') + "Other");
    EXPECT_EQ(dirs[depth + 2].trimmed(), "sub");
    EXPECT_EQ(chooser.driveCombo->itemText(0), "/");

    // Into a subfolder (double click): its files; the current directory
    // changes only when a file is picked there.
    chooser.folderList->setCurrentRow(depth + 2);
    emit chooser.folderList->itemDoubleClicked(chooser.folderList->currentItem());
    EXPECT_EQ(chooser.dirPath(), PathOf("sub"));
    EXPECT_EQ(QDir::currentPath(), scratch.path());
    Pick(chooser.fileList, "inner.txt");
    EXPECT_EQ(chooser.nameEdit->text(), "inner.txt");
    EXPECT_EQ(QDir::currentPath(), PathOf("sub"));

    // A folder that cannot be read: a message, and the chooser stays where it was.
    EXPECT_FALSE(chooser.setDirPath(PathOf("gone")));
    EXPECT_EQ(chooser.dirPath(), PathOf("sub"));
    ASSERT_EQ(ui.textsOf(UiCall::Message).size(), 1u);
    EXPECT_TRUE(ui.textsOf(UiCall::Message)[0].contains(PathOf("gone")));

    // A folder entry that cannot be entered: the folder list marks again the
    // folder whose files are listed.
    chooser.folderList->setCurrentRow(0);
    const int marked = chooser.folderList->currentRow();
    chooser.folderList->item(0)->setData(Qt::UserRole, PathOf("gone"));
    emit chooser.folderList->itemDoubleClicked(chooser.folderList->currentItem());
    EXPECT_NE(chooser.folderList->currentRow(), marked);
    EXPECT_EQ(chooser.folderList->currentItem()->data(Qt::UserRole).toString(), PathOf("sub"));
    chooser.folderList->item(0)->setData(Qt::UserRole, QStringLiteral("/"));

    // Up to the parent again (first ancestor above the current entry).
    chooser.folderList->setCurrentRow(depth);
    QTest::keyClick(chooser.folderList, Qt::Key_Return);
    EXPECT_EQ(chooser.dirPath(), scratch.path());
    EXPECT_TRUE(chooser.isVisible());  // Enter in the folder list opens it, nothing else

    // A folder typed as the name: the lists go there, nothing is opened.
    ui.calls.clear();
    chooser.nameEdit->setText(PathOf("sub") + "/");
    chooser.okButton->click();
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.dirPath(), PathOf("sub"));
    EXPECT_EQ(chooser.nameEdit->text(), "");
    EXPECT_EQ(ui.count(UiCall::Message), 0) << Describe(ui.calls).toStdString();
    chooser.backButton->click();
  });
}

// A dump opened by its full path from another folder: the saves that follow
// begin in the dump's folder.
TEST_F(ChooserTest, ADumpOpenedByItsFullPathMakesItsFolderCurrent) {
  QDir(scratch.path()).mkpath("elsewhere/dumps");
  WriteFile("elsewhere/dumps/d.txt", SampleBytes());
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& chooser = As<FileChooser>(d);
    chooser.nameEdit->setText(PathOf("elsewhere/dumps/d.txt"));
    chooser.okButton->click();
  });
  ui.modalSteps.push_back([&](QDialog& d) { d.reject(); });  // the result window
  ChooseAndOpenDump(ctx, opener);
  EXPECT_EQ(CurrentFolder(), PathOf("elsewhere/dumps"));
}

TEST_F(ChooserTest, CaptionsControlsAndColoursOfEachMode) {
  struct Case {
    ChooserMode mode;
    const char* tag;
    const char* caption;
    bool pickFromList;  // OpenDump marks the list, the other modes the name box
  };
  for (const Case& c : {Case{ChooserMode::OpenDump, "OpenDump", "murelka データ加工ファイルの選択", true},
                        Case{ChooserMode::ReportText, "ReportText", "murelka 解析ファイルに名前を付けて保存", false},
                        Case{ChooserMode::ChartText, "ChartText", "murelka グラフに名前を付けて保存", false},
                        Case{ChooserMode::GraphPicture, "GraphPicture", "murelka グラフに名前を付けて保存", false}}) {
    SCOPED_TRACE(c.tag);
    Run(c.mode, [&](FileChooser& chooser) {
      EXPECT_EQ(chooser.windowTitle(), QString::fromUtf8(c.caption));
      EXPECT_EQ(chooser.property("chooserMode").toString(), c.tag);
      EXPECT_EQ(chooser.fileNameLabel->text(), "ファイル名：");
      EXPECT_EQ(chooser.okButton->text(), "ＯＫ");
      EXPECT_TRUE(chooser.okButton->isDefault());
      EXPECT_EQ(chooser.backButton->text(), "戻る");
      EXPECT_EQ(chooser.endButton->text(), "終了");
      const QColor face = chooser.palette().color(QPalette::Button);
      const QColor window = chooser.palette().color(QPalette::Base);
      ASSERT_NE(face, window);
      EXPECT_EQ(chooser.nameEdit->palette().color(QPalette::Base), c.pickFromList ? face : window);
      EXPECT_EQ(chooser.fileList->palette().color(QPalette::Base), c.pickFromList ? window : face);
      EXPECT_EQ(chooser.folderList->palette().color(QPalette::Base), window);
      EXPECT_TRUE(chooser.nameEdit->isEnabled() && chooser.fileList->isEnabled());
      QTest::keyClick(&chooser, Qt::Key_Escape);  // Esc is the back button
      EXPECT_FALSE(chooser.isVisible());
    });
  }
  EXPECT_EQ(ui.count(UiCall::Modal), 4);
}

TEST_F(ChooserTest, OkWithoutANameOrWithAPatternDoesNothing) {
  WriteFile("a.txt", "");
  QDir(scratch.path()).mkdir("sub");
  for (ChooserMode mode : {ChooserMode::ReportText, ChooserMode::ChartText, ChooserMode::GraphPicture}) {
    SCOPED_TRACE(ChooserModeName(mode).toStdString());
    ui.calls.clear();
    QDir::setCurrent(scratch.path());
    const QString chosen = Run(mode,
        [&](FileChooser& chooser) {
          // No name, and a name of blanks only, which is no name either.
          for (const char* name : {"", "   "}) {
            chooser.nameEdit->setText(QString::fromLatin1(name));
            chooser.okButton->click();
            EXPECT_TRUE(chooser.isVisible()) << '"' << name << '"';
          }
          EXPECT_EQ(ui.count(UiCall::Beep), 2);
          chooser.setDirPath(PathOf("sub"));
          chooser.nameEdit->setText("*.txt");
          chooser.okButton->click();
          EXPECT_TRUE(chooser.isVisible());
          EXPECT_EQ(QDir::currentPath(), PathOf("sub"));  // OK moved there all the same
          EXPECT_EQ(ui.count(UiCall::Beep), 2);
          chooser.backButton->click();
        },
        {.text = [] { return QStringLiteral("chart"); }});
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(ui.count(UiCall::Message), 0);
    EXPECT_EQ(QDir(PathOf("sub")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files), QStringList({"a.txt"}));
  }
}

// Whether the name was typed, typed as a full path or picked from the list, a
// file of that name is replaced only after "上書き保存しますか？" was answered
// Yes; No keeps the chooser open with the name, and the file as it was.
// The dump the windows show is never replaced by a save, by whatever name:
// the chooser says so and stays open, and no question is asked.
TEST_F(ChooserTest, TheDumpShownIsNeverReplaced) {
  WriteFile("dump.txt", SampleBytes());
  ASSERT_EQ(::symlink("dump.txt", PathOf("alias.txt").toLocal8Bit().constData()), 0);
  ASSERT_EQ(::link(PathOf("dump.txt").toLocal8Bit().constData(), PathOf("hard.txt").toLocal8Bit().constData()), 0);
  ResultWindow result(ctx, &opener);
  result.setFileCaption(PathOf("dump.txt"));
  AnalyseIntoResultWindow(ctx, result);
  ASSERT_FALSE(result.report().isEmpty());
  const QString said = QString::fromUtf8(kDumpNotReplacedMessage);
  for (ChooserMode mode : {ChooserMode::ReportText, ChooserMode::ChartText, ChooserMode::GraphPicture}) {
    for (const QString& name : {QStringLiteral("dump.txt"), QStringLiteral("alias.txt"), PathOf("hard.txt")}) {
      SCOPED_TRACE(name.toStdString() + " in mode " + std::to_string(static_cast<int>(mode)));
      ui.calls.clear();
      const QString chosen = Run(
          mode,
          [&](FileChooser& chooser) {
            chooser.nameEdit->setText(name);
            chooser.okButton->click();
            EXPECT_TRUE(chooser.isVisible());
            chooser.backButton->click();
          },
          TargetOf(mode, result));
      const auto messages = ui.textsOf(UiCall::Message);
      ASSERT_EQ(messages.size(), 1u) << Describe(ui.calls).toStdString();
      EXPECT_TRUE(messages.front().startsWith(said)) << messages.front().toStdString();
      EXPECT_EQ(ui.count(UiCall::Ask), 0);
      EXPECT_EQ(chosen, "");
      EXPECT_EQ(result.fileCaption(), PathOf("dump.txt"));
    }
  }
  EXPECT_EQ(ReadFile("dump.txt"), SampleBytes());
}

TEST_F(ChooserTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
  ResultWindow result(ctx, &opener);
  result.setFileCaption(PathOf("dump.txt"));
  result.setReport("report\r\n");
  QDir(scratch.path()).mkdir("sub");

  enum class Way { Typed, FullPath, Picked };
  struct Case {
    ChooserMode mode;
    Way way;
    const char* label;
  };
  const Case cases[] = {
      {ChooserMode::ReportText, Way::Typed, "ReportText, typed"},
      {ChooserMode::ReportText, Way::FullPath, "ReportText, full path"},
      {ChooserMode::ReportText, Way::Picked, "ReportText, picked"},
      {ChooserMode::ChartText, Way::Typed, "ChartText, typed"},
      {ChooserMode::ChartText, Way::FullPath, "ChartText, full path"},
      {ChooserMode::ChartText, Way::Picked, "ChartText, picked"},
      {ChooserMode::GraphPicture, Way::Typed, "GraphPicture, typed"},
      {ChooserMode::GraphPicture, Way::FullPath, "GraphPicture, full path"},
      {ChooserMode::GraphPicture, Way::Picked, "GraphPicture, picked"},
  };
  const QString question = QStringLiteral("上書き保存しますか？");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFile("sub/old.txt", "precious");
    ui.calls.clear();
    ui.answers = {false, true};
    const QString name = c.way == Way::FullPath ? PathOf("sub/old.txt") : QStringLiteral("old.txt");
    const QString chosen = Run(
        c.mode,
        [&](FileChooser& chooser) {
          chooser.setDirPath(PathOf("sub"));
          if (c.way == Way::Picked) {
            Pick(chooser.fileList, name);
          } else {
            chooser.nameEdit->setText(name);
          }
          chooser.okButton->click();  // No
          EXPECT_TRUE(chooser.isVisible());
          EXPECT_EQ(chooser.nameEdit->text(), name);
          EXPECT_EQ(ReadFile("sub/old.txt"), "precious");
          chooser.okButton->click();  // Yes
          EXPECT_FALSE(chooser.isVisible());
        },
        TargetOf(c.mode, result));
    EXPECT_EQ(ui.textsOf(UiCall::Ask), std::vector<QString>({question, question})) << Describe(ui.calls).toStdString();
    const QByteArray expected = c.mode == ChooserMode::ReportText  ? "report\r\n\r\n"
                                : c.mode == ChooserMode::ChartText ? "chart\r\n"
                                                                   : "precious";  // the line graph window writes it
    EXPECT_EQ(ReadFile("sub/old.txt"), expected);
    EXPECT_EQ(chosen, c.mode == ChooserMode::GraphPicture ? name : PathOf("sub/old.txt"));
  }

  // A name that no file has yet is written without a question.
  ui.calls.clear();
  Run(
      ChooserMode::ReportText,
      [&](FileChooser& chooser) {
        chooser.nameEdit->setText("new.txt");
        chooser.okButton->click();
      },
      TargetOf(ChooserMode::ReportText, result));
  EXPECT_EQ(ui.count(UiCall::Ask), 0);
  EXPECT_EQ(ReadFile("sub/new.txt"), "report\r\n\r\n");
}

// Makes a test that would block on a pipe fail instead of hanging: after
// `seconds` it opens the pipe for reading and writing, which lets a blocked
// open() on either side return, and a blocked read() see the end once it
// closes again. `fired` says whether it had to.
class PipeWatchdog {
 public:
  PipeWatchdog(const QString& pipe, int seconds) : path_(QFile::encodeName(pipe).toStdString()) {
    thread_ = std::thread([this, seconds] {
      std::unique_lock lock(mutex_);
      if (wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) return;
      fired_ = true;
      const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK);
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (fd >= 0) ::close(fd);
    });
  }
  ~PipeWatchdog() { Stop(); }
  bool Stop() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  std::string path_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::atomic<bool> fired_ = false;
};

TEST_F(ChooserTest, ListsShowRegularFilesAndFoldersOnly) {
  WriteFile("a.txt", "");
  QDir(scratch.path()).mkdir("sub");
  ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf("pipe")).constData(), 0600), 0);
  struct Link {
    const char* name;
    const char* target;
  };
  for (const Link& link : {Link{"link.txt", "a.txt"}, Link{"sublink", "sub"}, Link{"null", "/dev/null"},
                           Link{"pipelink", "pipe"}, Link{"gone", "nowhere"}}) {
    ASSERT_EQ(::symlink(link.target, QFile::encodeName(PathOf(link.name)).constData()), 0) << link.name;
  }
  Run(ChooserMode::OpenDump, [&](FileChooser& chooser) {
    EXPECT_EQ(Names(chooser.fileList), QStringList({"a.txt", "link.txt"}));
    QStringList subfolders;
    for (int row = chooser.folderList->currentRow() + 1; row < chooser.folderList->count(); ++row)
      subfolders << chooser.folderList->item(row)->text().trimmed();
    EXPECT_EQ(subfolders, QStringList({"sub", "sublink"}));
    chooser.backButton->click();
  });
}

// A pipe, a link to it, or a device named in the chooser is never opened
// (nothing would come from it until someone writes, and the windows would
// stand still): a beep, the message with its path, and the chooser stays open.
TEST_F(ChooserTest, ANameThatIsNotARegularFileIsNeitherReadNorWritten) {
  const QString pipe = PathOf("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_EQ(::symlink("pipe", QFile::encodeName(PathOf("pipelink")).constData()), 0);
  ResultWindow result(ctx, &opener);
  result.setReport("report\r\n");

  struct Case {
    ChooserMode mode;
    QString name, path;
  };
  const Case cases[] = {
      {ChooserMode::OpenDump, "pipe", pipe},     {ChooserMode::OpenDump, "pipelink", PathOf("pipelink")},
      {ChooserMode::OpenDump, pipe, pipe},       {ChooserMode::OpenDump, "/dev/null", "/dev/null"},
      {ChooserMode::ReportText, "pipe", pipe},   {ChooserMode::ChartText, "pipelink", PathOf("pipelink")},
      {ChooserMode::GraphPicture, "pipe", pipe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((ChooserModeName(c.mode) + ' ' + c.name).toStdString());
    ui.calls.clear();
    PipeWatchdog watchdog(pipe, 5);
    const QString chosen = Run(
        c.mode,
        [&](FileChooser& chooser) {
          chooser.nameEdit->setText(c.name);
          chooser.okButton->click();
          EXPECT_TRUE(chooser.isVisible());
          chooser.backButton->click();
        },
        TargetOf(c.mode, result));
    EXPECT_FALSE(watchdog.Stop()) << "the window waited on the pipe";
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "FileChooser"},
                                             {UiCall::Beep, {}},
                                             {UiCall::Message, "通常のファイルではありません。\n" + c.path}}))
        << Describe(ui.calls).toStdString();
    EXPECT_EQ(chosen, "");
  }
  EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());

  // A pipe put in the file's place after it was chosen is not waited on either.
  ui.calls.clear();
  result.setFileCaption(pipe);
  PipeWatchdog watchdog(pipe, 5);
  AnalyseIntoResultWindow(ctx, result);
  EXPECT_FALSE(watchdog.Stop()) << "the analysis waited on the pipe";
  EXPECT_EQ(ui.textsOf(UiCall::Message), std::vector<QString>({"通常のファイルではありません。\n" + pipe}));
  EXPECT_EQ(ui.busyDepth, 0);
}

// A mistyped dump name is said in the chooser, which stays open with the name
// to be mended, as for a pipe.
TEST_F(ChooserTest, AMistypedDumpNameKeepsTheChooserOpenWithTheName) {
  const QString missing = QStringLiteral("/tmp/no-such-dir/pass.txt");
  Run(ChooserMode::OpenDump, [&](FileChooser& chooser) {
    for (const QString& name : {missing, QStringLiteral("not-here.txt")}) {
      ui.calls.clear();
      chooser.nameEdit->setText(name);
      chooser.okButton->click();
      EXPECT_TRUE(chooser.isVisible()) << name.toStdString();
      EXPECT_EQ(chooser.nameEdit->text(), name);
      const QString path = name.startsWith('/') ? name : PathOf(name);
      EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Beep, {}},
                                               {UiCall::Message, "ファイルを読み込めませんでした。\n" + path +
                                                                     "\nNo such file or directory"}}))
          << Describe(ui.calls).toStdString();
    }
    chooser.backButton->click();
  });
}

TEST_F(ChooserTest, GraphAndOresHandOverAndSetTheResultWindowsFileName) {
  ResultWindow result(ctx, &opener);
  result.setFileCaption("/somewhere/dump.txt");

  const QString chart = QStringLiteral("太陽角\r\n  1 ###\r\n");
  Run(ChooserMode::ChartText,
      [&](FileChooser& chooser) {
        EXPECT_EQ(chooser.windowTitle(), "murelka グラフに名前を付けて保存");
        chooser.nameEdit->setText("chart.txt");
        chooser.okButton->click();
      },
      {.text = [&] { return chart; }});
  EXPECT_EQ(ReadFile("chart.txt").toStdString(), Utf8ToCp932((chart + "\r\n").toStdString()));
  EXPECT_EQ(result.fileCaption(), PathOf("chart.txt"));

  EXPECT_EQ(Run(ChooserMode::GraphPicture, [&](FileChooser& chooser) { chooser.backButton->click(); }), "");
  EXPECT_EQ(result.fileCaption(), PathOf("chart.txt"));

  const QString chosen = Run(ChooserMode::GraphPicture, [&](FileChooser& chooser) {
    EXPECT_EQ(chooser.windowTitle(), "murelka グラフに名前を付けて保存");
    chooser.nameEdit->setText("graph");
    chooser.okButton->click();
  });
  EXPECT_EQ(chosen, "graph");
  EXPECT_EQ(result.fileCaption(), PathOf("graph"));
  EXPECT_FALSE(QFile::exists(PathOf("graph")));  // the line graph window writes it
}

// Names from an archive or a stick made on Windows: their bytes are code page
// 932, not UTF-8. The list shows them decoded; picked or typed, it is the file
// of those very bytes that is opened or replaced.
TEST_F(ChooserTest, ShiftJisFileNamesAreListedOpenedAndReplaced) {
  const QByteArray onDisk = QFile::encodeName(scratch.path()) + "/\x83\x5f\x83\x93\x83\x76.txt";
  const QString shown = QStringLiteral("ダンプ.txt");
  {
    const QByteArray sample = SampleBytes();
    const int fd = ::open(onDisk.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, sample.constData(), sample.size()), sample.size());
    ::close(fd);
  }
  WriteFile("a.txt", "");

  for (bool picked : {true, false}) {
    SCOPED_TRACE(picked ? "picked" : "typed");
    ui.calls.clear();
    QString report;
    ui.modalSteps.push_back([&](QDialog& d) {
      auto& chooser = As<FileChooser>(d);
      EXPECT_EQ(Names(chooser.fileList), QStringList({"a.txt", shown}));
      if (picked) {
        Pick(chooser.fileList, shown);
      } else {
        chooser.nameEdit->setText(shown);
      }
      EXPECT_EQ(chooser.nameEdit->text(), shown);
      chooser.okButton->click();
    });
    ui.modalSteps.push_back([&](QDialog& d) {
      auto& result = As<ResultWindow>(d);
      EXPECT_EQ(result.fileCaption(), PathOf(shown));
      report = result.report();
    });
    ChooseAndOpenDump(ctx, opener);
    EXPECT_EQ(ModalWindows(ui), std::vector<QString>({"FileChooser", "ResultWindow"}))
        << Describe(ui.calls).toStdString();
    EXPECT_EQ(report.count("\r\n データ "), 2);
  }

  // Saved onto, it is asked about and replaced, with no UTF-8 twin beside it
  // (once the windows show another dump: the dump shown is never replaced).
  ctx.dumpFile = {};
  ResultWindow result(ctx, &opener);
  result.setReport("report\r\n");
  ui.calls.clear();
  Run(
      ChooserMode::ReportText,
      [&](FileChooser& chooser) {
        Pick(chooser.fileList, shown);
        chooser.okButton->click();
        EXPECT_FALSE(chooser.isVisible());
      },
      TargetOf(ChooserMode::ReportText, result));
  EXPECT_EQ(ui.textsOf(UiCall::Ask), std::vector<QString>({"上書き保存しますか？"}));
  char buffer[64] = {};
  const int fd = ::open(onDisk.constData(), O_RDONLY);
  EXPECT_GE(fd, 0);
  const ssize_t n = fd >= 0 ? ::read(fd, buffer, sizeof buffer) : 0;
  if (fd >= 0) ::close(fd);
  EXPECT_EQ(QByteArray(buffer, static_cast<int>(std::max<ssize_t>(n, 0))), "report\r\n\r\n");
  EXPECT_FALSE(QFile::exists(PathOf(shown)));
  EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files), QStringList({"a.txt"}));  // nothing new beside it

  // A folder of such a name is listed, entered, and a file typed there is
  // written into it.
  const QByteArray folder = QFile::encodeName(scratch.path()) + "/\x8e\x91\x97\xbf";  // 資料
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  ui.calls.clear();
  const QString picture = Run(
      ChooserMode::GraphPicture,
      [&](FileChooser& chooser) {
        const auto found = chooser.folderList->findItems(QStringLiteral("資料"), Qt::MatchEndsWith);
        ASSERT_EQ(found.size(), 1);
        chooser.folderList->setCurrentItem(found.front());
        emit chooser.folderList->itemDoubleClicked(found.front());
        EXPECT_EQ(chooser.dirPath(), PathOf("資料"));
        chooser.nameEdit->setText("graph.bmp");
        chooser.okButton->click();
      });
  EXPECT_EQ(picture, "graph.bmp");
  EXPECT_EQ(ui.count(UiCall::Message), 0) << Describe(ui.calls).toStdString();
  char* current = ::getcwd(nullptr, 0);
  EXPECT_EQ(QByteArray(current), folder);  // the chooser made it the current folder
  std::free(current);

  ::rmdir(folder.constData());
  ::unlink(onDisk.constData());  // names Qt itself cannot remove
}

TEST_F(ChooserTest, ClosedWithoutOkItDoesNothingElse) {
  WriteFile("a.txt", SampleBytes());
  Run(ChooserMode::ReportText, [](FileChooser&) {});  // shown and closed: nothing else
  EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "FileChooser"}}));
}

}  // namespace
}  // namespace murelka
