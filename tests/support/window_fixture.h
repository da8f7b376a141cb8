// Driving the windows headless: the scripted services, a store of the test's
// own, an opener widget and a scratch folder that is the current directory for
// the test's duration (the chooser lists and writes there).
#pragma once

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "analysis/store.h"
#include "scripted_ui_services.h"
#include "ui/app_context.h"

namespace murelka {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.isValid());
    previousDir = QDir::currentPath();
    QDir::setCurrent(scratch.path());
  }
  void TearDown() override { QDir::setCurrent(previousDir); }

  QString PathOf(const QString& name) const { return QDir(scratch.path()).absoluteFilePath(name); }
  void WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile file(PathOf(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray ReadFile(const QString& name) const {
    QFile file(PathOf(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static QByteArray SampleBytes() {
    QFile file(QStringLiteral(MURELKA_SOURCE_DIR "/samples/sample2.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  // The names that a file list shows, in order.
  static QStringList Names(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }
  // Selects `name` in a file list as a click does.
  static void Pick(QListWidget* list, const QString& name) {
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list->setCurrentItem(found.front());
  }
  template <typename Window>
  static Window& As(QDialog& dialog) {
    auto* window = qobject_cast<Window*>(&dialog);
    if (window == nullptr) throw std::runtime_error("unexpected window " + dialog.objectName().toStdString());
    return *window;
  }
  // The next modal window: the chooser, given `name` and OK (or back when empty).
  void ChooserAnswers(const QString& name) {
    ui.modalSteps.push_back([name](QDialog& chooser) {
      EXPECT_EQ(chooser.objectName(), "FileChooser");
      if (name.isEmpty()) {
        chooser.findChild<QPushButton*>("backButton")->click();
        return;
      }
      chooser.findChild<QLineEdit*>("nameEdit")->setText(name);
      chooser.findChild<QPushButton*>("okButton")->click();
    });
  }
  // The text that pdftotext finds in a PDF file (one "\f" per page end).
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

inline std::vector<QString> ModalWindows(const ScriptedUiServices& ui) { return ui.textsOf(UiCall::Modal); }

namespace testing {
inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace testing

}  // namespace murelka
