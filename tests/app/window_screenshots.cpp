// window_screenshots [--lang ja|en] DIR [RECORDING WATERFALL.png]: shows the
// shell's windows one after another (main window, chooser, result window with
// warnings, progress window, the three help windows, a question; with a
// recording, its result window, the decoding's progress window and the
// waterfall window of the picture murelka-cli drew) and saves each as
// DIR/<name>.png, for looking at them as a user would (run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/window_screenshots --lang en /tmp/shots).
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <string>

#include "analysis/analysis.h"
#include "analysis/language_choice.h"
#include "analysis/translation.h"
#include "result/analyse_dump.h"
#include "ui/app_context.h"
#include "app/app_setup.h"
#include "ui/file_chooser.h"
#include "help/how_to_use_window.h"
#include "help/information_window.h"
#include "app/main_window.h"
#include "result/progress_window.h"
#include "result/result_window.h"
#include "result/waterfall_window.h"
#include "ui/services.h"
#include "help/version_window.h"
#include "window_shot.h"

using namespace murelka;

int main(int argc, char** argv) {
  if (std::string problem; !TakeLanguageOption(argc, argv, problem)) {
    std::fprintf(stderr, "window_screenshots: %s\n", problem.c_str());
    return 1;
  }
  QApplication app(argc, argv);
  SetUpApplication(app);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  QtUiServices ui;
  TelemetryStore store;
  AppContext ctx(ui, store);

  MainWindow main(ctx);
  ShootWindow(main, out.filePath("main_window.png"));
  {
    FileChooser chooser(ctx, main, ChooserMode::OpenDump, ChooserTarget{});
    ShootWindow(chooser, out.filePath("chooser_open.png"));
    FileChooser saver(ctx, main, ChooserMode::ReportText, ChooserTarget{});
    ShootWindow(saver, out.filePath("chooser_save.png"));
  }
  {
    // A dump with a line of nine numbers: the warning line shows.
    QDir::setCurrent(out.path());
    QFile dump(out.filePath("nine.txt"));
    dump.open(QIODevice::WriteOnly);
    dump.write(
        "9C 03 63 08 01 5B 00 01 00 00\r\n00 00 30 F7 78 7E 60 93 90\r\nAB 52 A8 01 DA 88 8B 8B 8D 8D\r\n"
        "D5 02 00 0A 20 00 C8 40 00 00\r\n2E A3 EC 4E 02 08 0C 8A 89 8A\r\n00 00 00 83 89 B3 F7 00 00 00\r\n");
    dump.close();
    ResultWindow result(ctx, &main);
    result.setFileCaption(out.filePath("nine.txt"));
    AnalyseIntoResultWindow(ctx, result);
    ShootWindow(result, out.filePath("result_window.png"));
  }
  {
    ProgressWindow progress(&main);
    progress.ShowStep(9, 20);
    ShootWindow(progress, out.filePath("progress_window.png"));
  }
  if (argc > 3) {
    const QString recording = QString::fromLocal8Bit(argv[2]);
    ResultWindow result(ctx, &main);
    result.setFileCaption(QDir::current().absoluteFilePath(recording));
    AnalyseIntoResultWindow(ctx, result);
    ShootWindow(result, out.filePath("result_window_recording.png"));
    ProgressWindow progress(&main);
    progress.messageLabel->setText(QCoreApplication::translate("murelka", "録音を解読中。お待ち下さい。"));
    progress.OfferCancel();
    progress.ShowStep(40, 100);
    ShootWindow(progress, out.filePath("progress_window_recording.png"));
    WaterfallWindow waterfall(ctx, &main, QImage(QString::fromLocal8Bit(argv[3])));
    ShootWindow(waterfall, out.filePath("waterfall_window.png"));
  }
  {
    HowToUseWindow help(&main, &ui);
    ShootWindow(help, out.filePath("how_to_use_window.png"));
    InformationWindow information(&main);
    ShootWindow(information, out.filePath("information_window.png"));
    VersionWindow version(&main);
    ShootWindow(version, out.filePath("version_window.png"));
  }
  {
    QMessageBox question(&main);
    PrepareMessageBox(question, true);
    question.setText(QCoreApplication::translate("murelka", "整形して解析しますか？"));
    ShootWindow(question, out.filePath("question.png"));
  }
  return 0;
}
