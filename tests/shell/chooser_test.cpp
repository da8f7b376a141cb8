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
#include "shell/analyse_dump.h"
#include "shell/chooser.h"
#include "shell/file_names.h"
#include "shell/result_window.h"
#include "shell/file_chooser.h"
#include "window_fixture.h"

namespace murelka {
namespace {

class ChooserTest : public WindowTest {
 protected:
  // Shows the chooser in `mode` over a bare opener and runs `step` in it.
  void Run(ChooserMode mode, std::function<void(TlmOpSv&)> step, const ChooserTarget& target = {}) {
    ui.modalSteps.push_back([step](QDialog& d) { step(As<TlmOpSv>(d)); });
    ShowChooser(ctx, opener, mode, target);
  }
};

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
    Run(ChooserMode::OPEN, [&](TlmOpSv& chooser) {
      EXPECT_EQ(Names(chooser.File1), c.files);
      chooser.NoFile->click();
    });
  }

  Run(ChooserMode::OPEN, [&](TlmOpSv& chooser) {
    // Ancestors from the root (first), the folder itself (current), then its
    // subfolders, each level indented further.
    const QStringList dirs = Names(chooser.Dir1);
    const int depth = QDir(scratch.path()).absolutePath().count('/');
    ASSERT_EQ(dirs.size(), depth + 1 + 2);
    EXPECT_EQ(dirs.front(), "/");
    EXPECT_EQ(chooser.Dir1->currentRow(), depth);
    EXPECT_EQ(dirs[depth].trimmed(), QDir(scratch.path()).dirName());
    EXPECT_EQ(dirs[depth + 1], QString(2 * (depth + 1), ' ') + "Other");
    EXPECT_EQ(dirs[depth + 2].trimmed(), "sub");
    EXPECT_EQ(chooser.Drive1->itemText(0), "/");

    // Into a subfolder (double click): its files; the current directory
    // changes only when a file is picked there.
    chooser.Dir1->setCurrentRow(depth + 2);
    emit chooser.Dir1->itemDoubleClicked(chooser.Dir1->currentItem());
    EXPECT_EQ(chooser.dirPath(), PathOf("sub"));
    EXPECT_EQ(QDir::currentPath(), scratch.path());
    Pick(chooser.File1, "inner.txt");
    EXPECT_EQ(chooser.NowFile->text(), "inner.txt");
    EXPECT_EQ(QDir::currentPath(), PathOf("sub"));

    // A folder that cannot be read: a message, and the chooser stays where it was.
    EXPECT_FALSE(chooser.setDirPath(PathOf("gone")));
    EXPECT_EQ(chooser.dirPath(), PathOf("sub"));
    ASSERT_EQ(ui.textsOf(UiCall::Message).size(), 1u);
    EXPECT_TRUE(ui.textsOf(UiCall::Message)[0].contains(PathOf("gone")));

    // A folder entry that cannot be entered: the folder list marks again the
    // folder whose files are listed.
    chooser.Dir1->setCurrentRow(0);
    const int marked = chooser.Dir1->currentRow();
    chooser.Dir1->item(0)->setData(Qt::UserRole, PathOf("gone"));
    emit chooser.Dir1->itemDoubleClicked(chooser.Dir1->currentItem());
    EXPECT_NE(chooser.Dir1->currentRow(), marked);
    EXPECT_EQ(chooser.Dir1->currentItem()->data(Qt::UserRole).toString(), PathOf("sub"));
    chooser.Dir1->item(0)->setData(Qt::UserRole, QStringLiteral("/"));

    // Up to the parent again (first ancestor above the current entry).
    chooser.Dir1->setCurrentRow(depth);
    QTest::keyClick(chooser.Dir1, Qt::Key_Return);
    EXPECT_EQ(chooser.dirPath(), scratch.path());
    EXPECT_TRUE(chooser.isVisible());  // Enter in the folder list opens it, nothing else

    // A folder typed as the name: the lists go there, nothing is opened.
    ui.calls.clear();
    chooser.NowFile->setText(PathOf("sub") + "/");
    chooser.OkFile->click();
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.dirPath(), PathOf("sub"));
    EXPECT_EQ(chooser.NowFile->text(), "");
    EXPECT_EQ(ui.count(UiCall::Message), 0) << Describe(ui.calls).toStdString();
    chooser.NoFile->click();
  });
}

// A dump opened by its full path from another folder: the saves that follow
// begin in the dump's folder.
TEST_F(ChooserTest, ADumpOpenedByItsFullPathMakesItsFolderCurrent) {
  QDir(scratch.path()).mkpath("elsewhere/dumps");
  WriteFile("elsewhere/dumps/d.txt", SampleBytes());
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& chooser = As<TlmOpSv>(d);
    chooser.NowFile->setText(PathOf("elsewhere/dumps/d.txt"));
    chooser.OkFile->click();
  });
  ui.modalSteps.push_back([&](QDialog& d) { d.reject(); });  // the result window
  ShowChooser(ctx, opener, ChooserMode::OPEN);
  EXPECT_EQ(CurrentFolder(), PathOf("elsewhere/dumps"));
}

TEST_F(ChooserTest, CaptionsControlsAndColoursOfEachMode) {
  struct Case {
    ChooserMode mode;
    const char* tag;
    const char* caption;
    bool pickFromList;  // OPEN marks the list, the other modes the name box
  };
  for (const Case& c : {Case{ChooserMode::OPEN, "OPEN", "murelka データ加工ファイルの選択", true},
                        Case{ChooserMode::SAVE, "SAVE", "murelka 解析ファイルに名前を付けて保存", false},
                        Case{ChooserMode::GRAPH, "GRAPH", "murelka グラフに名前を付けて保存", false},
                        Case{ChooserMode::ORES, "ORES", "murelka グラフに名前を付けて保存", false}}) {
    SCOPED_TRACE(c.tag);
    Run(c.mode, [&](TlmOpSv& chooser) {
      EXPECT_EQ(chooser.windowTitle(), QString::fromUtf8(c.caption));
      EXPECT_EQ(chooser.property("Tag").toString(), c.tag);
      EXPECT_EQ(chooser.Label1->text(), "ファイル名：");
      EXPECT_EQ(chooser.OkFile->text(), "ＯＫ");
      EXPECT_TRUE(chooser.OkFile->isDefault());
      EXPECT_EQ(chooser.NoFile->text(), "戻る");
      EXPECT_EQ(chooser.EndComd->text(), "終了");
      const QColor face = chooser.palette().color(QPalette::Button);
      const QColor window = chooser.palette().color(QPalette::Base);
      ASSERT_NE(face, window);
      EXPECT_EQ(chooser.NowFile->palette().color(QPalette::Base), c.pickFromList ? face : window);
      EXPECT_EQ(chooser.File1->palette().color(QPalette::Base), c.pickFromList ? window : face);
      EXPECT_EQ(chooser.Dir1->palette().color(QPalette::Base), window);
      EXPECT_TRUE(chooser.NowFile->isEnabled() && chooser.File1->isEnabled());
      QTest::keyClick(&chooser, Qt::Key_Escape);  // Esc is the back button
      EXPECT_FALSE(chooser.isVisible());
    });
  }
  EXPECT_EQ(ui.count(UiCall::Modal), 4);
}

TEST_F(ChooserTest, OkWithoutANameOrWithAPatternDoesNothing) {
  WriteFile("a.txt", "");
  QDir(scratch.path()).mkdir("sub");
  for (ChooserMode mode : {ChooserMode::SAVE, ChooserMode::GRAPH, ChooserMode::ORES}) {
    SCOPED_TRACE(ChooserModeName(mode).toStdString());
    ui.calls.clear();
    QDir::setCurrent(scratch.path());
    QLineEdit hidden;
    Run(mode, [&](TlmOpSv& chooser) {
      // No name, and a name of blanks only, which is no name either.
      for (const char* name : {"", "   "}) {
        chooser.NowFile->setText(QString::fromLatin1(name));
        chooser.OkFile->click();
        EXPECT_TRUE(chooser.isVisible()) << '"' << name << '"';
      }
      EXPECT_EQ(ui.count(UiCall::Beep), 2);
      chooser.setDirPath(PathOf("sub"));
      chooser.NowFile->setText("*.txt");
      chooser.OkFile->click();
      EXPECT_TRUE(chooser.isVisible());
      EXPECT_EQ(QDir::currentPath(), PathOf("sub"));  // OK moved there all the same
      EXPECT_EQ(ui.count(UiCall::Beep), 2);
      chooser.NoFile->click();
    }, {.text = [] { return QStringLiteral("chart"); }, .nowFile = &hidden});
    EXPECT_EQ(hidden.text(), "");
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
  TlmDecd result(ctx, &opener);
  ctx.resultWindow = &result;
  result.setFileCaption(PathOf("dump.txt"));
  AnalyseIntoResultWindow(ctx, result);
  ASSERT_FALSE(result.report().isEmpty());
  const QString said = QString::fromUtf8(kDumpNotReplacedMessage);
  for (ChooserMode mode : {ChooserMode::SAVE, ChooserMode::GRAPH, ChooserMode::ORES}) {
    for (const QString& name : {QStringLiteral("dump.txt"), QStringLiteral("alias.txt"), PathOf("hard.txt")}) {
      SCOPED_TRACE(name.toStdString() + " in mode " + std::to_string(static_cast<int>(mode)));
      ui.calls.clear();
      QLineEdit hidden;
      Run(mode, [&](TlmOpSv& chooser) {
        chooser.NowFile->setText(name);
        chooser.OkFile->click();
        EXPECT_TRUE(chooser.isVisible());
        chooser.NoFile->click();
      }, {.text = [] { return QStringLiteral("chart"); }, .nowFile = &hidden});
      const auto messages = ui.textsOf(UiCall::Message);
      ASSERT_EQ(messages.size(), 1u) << Describe(ui.calls).toStdString();
      EXPECT_TRUE(messages.front().startsWith(said)) << messages.front().toStdString();
      EXPECT_EQ(ui.count(UiCall::Ask), 0);
      EXPECT_EQ(hidden.text(), "");
      EXPECT_EQ(result.fileCaption(), PathOf("dump.txt"));
    }
  }
  EXPECT_EQ(ReadFile("dump.txt"), SampleBytes());
  ctx.resultWindow = nullptr;
}

TEST_F(ChooserTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
  TlmDecd result(ctx, &opener);
  ctx.resultWindow = &result;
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
      {ChooserMode::SAVE, Way::Typed, "SAVE, typed"},     {ChooserMode::SAVE, Way::FullPath, "SAVE, full path"},
      {ChooserMode::SAVE, Way::Picked, "SAVE, picked"},   {ChooserMode::GRAPH, Way::Typed, "GRAPH, typed"},
      {ChooserMode::GRAPH, Way::FullPath, "GRAPH, full path"}, {ChooserMode::GRAPH, Way::Picked, "GRAPH, picked"},
      {ChooserMode::ORES, Way::Typed, "ORES, typed"},     {ChooserMode::ORES, Way::FullPath, "ORES, full path"},
      {ChooserMode::ORES, Way::Picked, "ORES, picked"},
  };
  const QString question = QStringLiteral("上書き保存しますか？");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFile("sub/old.txt", "precious");
    ui.calls.clear();
    ui.answers = {false, true};
    QLineEdit hidden;
    const QString name = c.way == Way::FullPath ? PathOf("sub/old.txt") : QStringLiteral("old.txt");
    Run(c.mode, [&](TlmOpSv& chooser) {
      chooser.setDirPath(PathOf("sub"));
      if (c.way == Way::Picked) {
        Pick(chooser.File1, name);
      } else {
        chooser.NowFile->setText(name);
      }
      chooser.OkFile->click();  // No
      EXPECT_TRUE(chooser.isVisible());
      EXPECT_EQ(chooser.NowFile->text(), name);
      EXPECT_EQ(ReadFile("sub/old.txt"), "precious");
      EXPECT_EQ(hidden.text(), "");
      chooser.OkFile->click();  // Yes
      EXPECT_FALSE(chooser.isVisible());
    }, {.text = [] { return QStringLiteral("chart"); }, .nowFile = &hidden});
    EXPECT_EQ(ui.textsOf(UiCall::Ask), std::vector<QString>({question, question})) << Describe(ui.calls).toStdString();
    const QByteArray expected = c.mode == ChooserMode::SAVE    ? "report\r\n\r\n"
                                : c.mode == ChooserMode::GRAPH ? "chart\r\n"
                                                               : "precious";  // the line graph window writes it
    EXPECT_EQ(ReadFile("sub/old.txt"), expected);
    EXPECT_EQ(hidden.text(), c.mode == ChooserMode::ORES ? name : QString());
  }

  // A name that no file has yet is written without a question.
  ui.calls.clear();
  Run(ChooserMode::SAVE, [&](TlmOpSv& chooser) {
    chooser.NowFile->setText("new.txt");
    chooser.OkFile->click();
  });
  EXPECT_EQ(ui.count(UiCall::Ask), 0);
  EXPECT_EQ(ReadFile("sub/new.txt"), "report\r\n\r\n");
  ctx.resultWindow = nullptr;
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
  Run(ChooserMode::OPEN, [&](TlmOpSv& chooser) {
    EXPECT_EQ(Names(chooser.File1), QStringList({"a.txt", "link.txt"}));
    QStringList subfolders;
    for (int row = chooser.Dir1->currentRow() + 1; row < chooser.Dir1->count(); ++row)
      subfolders << chooser.Dir1->item(row)->text().trimmed();
    EXPECT_EQ(subfolders, QStringList({"sub", "sublink"}));
    chooser.NoFile->click();
  });
}

// A pipe, a link to it, or a device named in the chooser is never opened
// (nothing would come from it until someone writes, and the windows would
// stand still): a beep, the message with its path, and the chooser stays open.
TEST_F(ChooserTest, ANameThatIsNotARegularFileIsNeitherReadNorWritten) {
  const QString pipe = PathOf("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_EQ(::symlink("pipe", QFile::encodeName(PathOf("pipelink")).constData()), 0);
  TlmDecd result(ctx, &opener);
  ctx.resultWindow = &result;
  result.setReport("report\r\n");

  struct Case {
    ChooserMode mode;
    QString name, path;
  };
  const Case cases[] = {
      {ChooserMode::OPEN, "pipe", pipe},          {ChooserMode::OPEN, "pipelink", PathOf("pipelink")},
      {ChooserMode::OPEN, pipe, pipe},            {ChooserMode::OPEN, "/dev/null", "/dev/null"},
      {ChooserMode::SAVE, "pipe", pipe},          {ChooserMode::GRAPH, "pipelink", PathOf("pipelink")},
      {ChooserMode::ORES, "pipe", pipe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((ChooserModeName(c.mode) + ' ' + c.name).toStdString());
    ui.calls.clear();
    QLineEdit hidden;
    PipeWatchdog watchdog(pipe, 5);
    Run(c.mode, [&](TlmOpSv& chooser) {
      chooser.NowFile->setText(c.name);
      chooser.OkFile->click();
      EXPECT_TRUE(chooser.isVisible());
      chooser.NoFile->click();
    }, {.text = [] { return QStringLiteral("chart"); }, .nowFile = &hidden});
    EXPECT_FALSE(watchdog.Stop()) << "the window waited on the pipe";
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "TlmOpSv"},
                                             {UiCall::Beep, {}},
                                             {UiCall::Message, "通常のファイルではありません。\n" + c.path}}))
        << Describe(ui.calls).toStdString();
    EXPECT_EQ(hidden.text(), "");
    ctx.resultWindow = &result;  // back in mode OPEN unloads it
  }
  EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
  ctx.resultWindow = nullptr;

  // A pipe put in the file's place after it was chosen is not waited on either.
  ui.calls.clear();
  result.setFileCaption(pipe);
  PipeWatchdog watchdog(pipe, 5);
  AnalyseIntoResultWindow(ctx, result);
  EXPECT_FALSE(watchdog.Stop()) << "the analysis waited on the pipe";
  EXPECT_EQ(ui.textsOf(UiCall::Message), std::vector<QString>({"通常のファイルではありません。\n" + pipe}));
  EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(ChooserTest, GraphAndOresHandOverAndSetTheResultWindowsFileName) {
  TlmDecd result(ctx, &opener);
  ctx.resultWindow = &result;
  result.setFileCaption("/somewhere/dump.txt");

  const QString chart = QStringLiteral("太陽角\r\n  1 ###\r\n");
  Run(ChooserMode::GRAPH, [&](TlmOpSv& chooser) {
    EXPECT_EQ(chooser.windowTitle(), "murelka グラフに名前を付けて保存");
    chooser.NowFile->setText("chart.txt");
    chooser.OkFile->click();
  }, {.text = [&] { return chart; }});
  EXPECT_EQ(ReadFile("chart.txt").toStdString(), Utf8ToCp932((chart + "\r\n").toStdString()));
  EXPECT_EQ(result.fileCaption(), PathOf("chart.txt"));

  QLineEdit hidden;
  Run(ChooserMode::ORES, [&](TlmOpSv& chooser) { chooser.NoFile->click(); }, {.nowFile = &hidden});
  EXPECT_EQ(hidden.text(), "");
  EXPECT_EQ(result.fileCaption(), PathOf("chart.txt"));

  Run(ChooserMode::ORES, [&](TlmOpSv& chooser) {
    EXPECT_EQ(chooser.windowTitle(), "murelka グラフに名前を付けて保存");
    chooser.NowFile->setText("graph");
    chooser.OkFile->click();
  }, {.nowFile = &hidden});
  EXPECT_EQ(hidden.text(), "graph");
  EXPECT_EQ(result.fileCaption(), PathOf("graph"));
  EXPECT_FALSE(QFile::exists(PathOf("graph")));  // the line graph window writes it
  ctx.resultWindow = nullptr;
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
      auto& chooser = As<TlmOpSv>(d);
      EXPECT_EQ(Names(chooser.File1), QStringList({"a.txt", shown}));
      if (picked) {
        Pick(chooser.File1, shown);
      } else {
        chooser.NowFile->setText(shown);
      }
      EXPECT_EQ(chooser.NowFile->text(), shown);
      chooser.OkFile->click();
    });
    ui.modalSteps.push_back([&](QDialog& d) {
      auto& result = As<TlmDecd>(d);
      EXPECT_EQ(result.fileCaption(), PathOf(shown));
      report = result.report();
    });
    ShowChooser(ctx, opener, ChooserMode::OPEN);
    EXPECT_EQ(ModalWindows(ui), std::vector<QString>({"TlmOpSv", "TlmDecd"})) << Describe(ui.calls).toStdString();
    EXPECT_EQ(report.count("\r\n データ "), 2);
  }

  // Saved onto, it is asked about and replaced, with no UTF-8 twin beside it
  // (once the windows show another dump: the dump shown is never replaced).
  ctx.dumpFile = {};
  TlmDecd result(ctx, &opener);
  ctx.resultWindow = &result;
  result.setReport("report\r\n");
  ui.calls.clear();
  Run(ChooserMode::SAVE, [&](TlmOpSv& chooser) {
    Pick(chooser.File1, shown);
    chooser.OkFile->click();
    EXPECT_FALSE(chooser.isVisible());
  });
  EXPECT_EQ(ui.textsOf(UiCall::Ask), std::vector<QString>({"上書き保存しますか？"}));
  char buffer[64] = {};
  const int fd = ::open(onDisk.constData(), O_RDONLY);
  EXPECT_GE(fd, 0);
  const ssize_t n = fd >= 0 ? ::read(fd, buffer, sizeof buffer) : 0;
  if (fd >= 0) ::close(fd);
  EXPECT_EQ(QByteArray(buffer, static_cast<int>(std::max<ssize_t>(n, 0))), "report\r\n\r\n");
  EXPECT_FALSE(QFile::exists(PathOf(shown)));
  EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files), QStringList({"a.txt"}));  // nothing new beside it
  ctx.resultWindow = nullptr;

  // A folder of such a name is listed, entered, and a file typed there is
  // written into it.
  const QByteArray folder = QFile::encodeName(scratch.path()) + "/\x8e\x91\x97\xbf";  // 資料
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  ui.calls.clear();
  QLineEdit hidden;
  Run(ChooserMode::ORES, [&](TlmOpSv& chooser) {
    const auto found = chooser.Dir1->findItems(QStringLiteral("資料"), Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    chooser.Dir1->setCurrentItem(found.front());
    emit chooser.Dir1->itemDoubleClicked(found.front());
    EXPECT_EQ(chooser.dirPath(), PathOf("資料"));
    chooser.NowFile->setText("graph.bmp");
    chooser.OkFile->click();
  }, {.nowFile = &hidden});
  EXPECT_EQ(hidden.text(), "graph.bmp");
  EXPECT_EQ(ui.count(UiCall::Message), 0) << Describe(ui.calls).toStdString();
  char* current = ::getcwd(nullptr, 0);
  EXPECT_EQ(QByteArray(current), folder);  // the chooser made it the current folder
  std::free(current);

  ::rmdir(folder.constData());
  ::unlink(onDisk.constData());  // names Qt itself cannot remove
}

TEST_F(ChooserTest, EndCommandEndsAtOnce) {
  WriteFile("a.txt", SampleBytes());
  Run(ChooserMode::SAVE, [](TlmOpSv&) {});  // shown and closed: nothing else
  ui.calls.clear();
  ui.modalSteps.push_back([](QDialog& d) {
    auto& chooser = As<TlmOpSv>(d);
    Pick(chooser.File1, "a.txt");
    chooser.EndComd->click();
  });
  EXPECT_THROW(ShowChooser(ctx, opener, ChooserMode::OPEN), ProgramEnded);
  EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "TlmOpSv"}, {UiCall::End, {}}}));
}

}  // namespace
}  // namespace murelka
