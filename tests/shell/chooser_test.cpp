// The file chooser on its own: its lists, its modes' hand-overs and its failures.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "analysis/codepage.h"
#include "shell/chooser.h"
#include "shell/tlmdecd.h"
#include "shell/tlmopsv.h"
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

    // Up to the parent again (first ancestor above the current entry).
    chooser.Dir1->setCurrentRow(depth);
    QTest::keyClick(chooser.Dir1, Qt::Key_Return);
    EXPECT_EQ(chooser.dirPath(), scratch.path());
    EXPECT_TRUE(chooser.isVisible());  // Enter in the folder list opens it, nothing else
    chooser.NoFile->click();
  });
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
  Run(ChooserMode::SAVE, [&](TlmOpSv& chooser) {
    chooser.OkFile->click();
    EXPECT_EQ(ui.count(UiCall::Beep), 1);
    chooser.setDirPath(PathOf("sub"));
    chooser.NowFile->setText("*.txt");
    chooser.OkFile->click();
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(QDir::currentPath(), PathOf("sub"));  // OK moved there all the same
    EXPECT_EQ(ui.count(UiCall::Beep), 1);
    chooser.NoFile->click();
  });
  EXPECT_EQ(QDir(PathOf("sub")).entryList(QDir::Files), QStringList());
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
