// What every window of the program reaches: the services, the telemetry
// store, the file type chosen in the main window, the analysed dump's path
// and identity, and the door to the bar chart window.
//
// One AppContext lives for the whole run (made in main.cpp); windows take it by
// reference in their constructor. Tests make their own with a
// ScriptedUiServices and a local TelemetryStore.
#pragma once

#include <QString>
#include <functional>

#include "analysis/store.h"
#include "files/file_identity.h"
#include "ui/services.h"

class QWidget;

namespace murelka {

struct AppContext {
  AppContext(UiServices& services, TelemetryStore& telemetry) : ui(services), store(telemetry) {}

  UiServices& ui;
  TelemetryStore& store;

  // The text of the main window's file-type box (fileTypeCombo): the pattern of every
  // file list. "*.*" lists every file.
  QString filePattern = QStringLiteral("*.*");

  // While the result window is loaded: the path it shows as the analysed
  // file's (its dumpPathLabel), read and set. Every OK of the chooser shows
  // the path it chose there, and puts the one before back when nothing was
  // saved. Set by the result window for its lifetime; empty otherwise.
  std::function<QString()> shownDumpPath;
  std::function<void(const QString&)> showDumpPath;

  // The folder where the listening window keeps its recordings: chosen once
  // a run (empty until then: the user's Music folder, else the home folder).
  QString recordingFolder;

  // The file of the dump analysed last, by its identity (so that any name or
  // link of it is known): no save may replace it.
  FileIdentity dumpFile;

  // The result window's graph command: must empty the bar chart window's
  // chartTextEdit, put `fileCaption` (the result window's dumpPathLabel caption) into the bar
  // chart window's dumpPathLabel, and show the bar chart window modally over
  // `opener` through ui.showModal(). Wired in main.cpp (WireWindows) by the bar
  // chart folder; when empty, the graph command does nothing after its guard.
  std::function<void(QWidget& opener, const QString& fileCaption)> openBarChart;
};

}  // namespace murelka
