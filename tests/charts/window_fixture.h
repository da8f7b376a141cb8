// Driving the chart windows headless: scripted services, a store analysed from
// a dump, and a scratch folder as the current directory (the chooser writes there).
#pragma once

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "analysis/store.h"
#include "chart_fixture.h"
#include "shell/app_context.h"
#include "shell/test_services.h"

namespace murelka::testing {

class ChartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.isValid());
    previousDir = QDir::currentPath();
    QDir::setCurrent(scratch.path());
    Analyse(store, kSampleDump);
  }
  void TearDown() override { QDir::setCurrent(previousDir); }

  QString PathOf(const QString& name) const { return QDir(scratch.path()).absoluteFilePath(name); }
  QByteArray ReadFile(const QString& name) const {
    QFile file(PathOf(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The next modal window: the chooser, given `name` and OK (or back when empty).
  void ChooserAnswers(const QString& name) {
    ui.modalSteps.push_back([name](QDialog& chooser) {
      EXPECT_EQ(chooser.objectName(), "TlmOpSv");
      if (name.isEmpty()) {
        chooser.findChild<QPushButton*>("NoFile")->click();
        return;
      }
      chooser.findChild<QLineEdit*>("NowFile")->setText(name);
      chooser.findChild<QPushButton*>("OkFile")->click();
    });
  }
  static QString PdfText(const QString& pdf) {
    QProcess process;
    process.start("pdftotext", {"-layout", pdf, "-"});
    if (!process.waitForFinished(20000) || process.exitCode() != 0) return "<pdftotext failed>";
    return QString::fromUtf8(process.readAllStandardOutput());
  }
  static bool HavePoppler() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

  QTemporaryDir scratch;
  QString previousDir;
  ScriptedUiServices ui;
  TelemetryStore store;
  AppContext ctx{ui, store};
  QWidget opener;
};

inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace murelka::testing
