// A scripted context for driving the shell's windows headless: the scripted
// services, a store of its own, and a scratch folder that is the current
// directory for the test's duration.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include "analysis/store.h"
#include "shell/app_context.h"
#include "shell/test_services.h"

namespace murelka {

class ShellTest : public ::testing::Test {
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

  QTemporaryDir scratch;
  QString previousDir;
  ScriptedUiServices ui;
  TelemetryStore store;
  AppContext ctx{ui, store};
};

inline std::vector<QString> ModalWindows(const ScriptedUiServices& ui) { return ui.textsOf(UiCall::Modal); }

}  // namespace murelka
