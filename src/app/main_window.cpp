/*
 * The main window lays out its buttons, picture and file type box at fixed twip positions and
 * hands every command to the shared AppContext. Opening goes through ChooseAndOpenDump or
 * OpenDump, ending through ctx_.ui.endProgram, and listening through OpenListening. The file type
 * box's pattern is copied into ctx_.filePattern at construction and on each change of choice, so
 * the chooser reads it from the context, not from this window. Local files dropped on the window
 * are opened like chosen ones, after the drop has ended. The help button and menu show their
 * windows modally through ctx_.ui.
 */
#include "app/main_window.h"

#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "ui/app_context.h"
#include "listening/listening_window.h"
#include "result/open_dump.h"
#include "ui/file_names.h"
#include "help/how_to_use_window.h"
#include "help/information_window.h"
#include "help/version_window.h"
#include "app/picture.h"
#include "ui/window_rules.h"
#include "version.h"

namespace murelka {

MainWindow::MainWindow(AppContext& ctx) : ctx_(ctx) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(tr("衛星FO-29 ＰＳＫテレメトリ解析 Ver%1").arg(QStringLiteral(MURELKA_VERSION)));
  setFont(JapaneseFixedFont(11.25, true));

  // The title entry sits in the menu bar beside Help. It is disabled, so it only shows the name
  // and version.
  titleAction = menuBar()->addAction(QStringLiteral("  murelka Ver" MURELKA_VERSION "    "));
  titleAction->setObjectName(QStringLiteral("titleAction"));
  titleAction->setEnabled(false);
  helpMenu = menuBar()->addMenu(QStringLiteral("Help"));
  helpMenu->setObjectName(QStringLiteral("helpMenu"));
  helpMenu->menuAction()->setObjectName(QStringLiteral("helpMenu"));
  howToUseAction = helpMenu->addAction(QStringLiteral("How to use"));
  howToUseAction->setObjectName(QStringLiteral("howToUseAction"));
  separatorAction = helpMenu->addSeparator();
  separatorAction->setObjectName(QStringLiteral("separatorAction"));
  informationAction = helpMenu->addAction(QStringLiteral("Information"));
  informationAction->setObjectName(QStringLiteral("informationAction"));
  versionAction = helpMenu->addAction(QStringLiteral("Version"));
  versionAction->setObjectName(QStringLiteral("versionAction"));

  auto* client = new QWidget(this);
  setCentralWidget(client);
  // Each button is parented to the client widget and gets an object name, so it can be found by
  // that name.
  auto button = [client](const char* name, const QString& text, const QRect& where) {
    auto* made = new QPushButton(text, client);
    made->setObjectName(QString::fromLatin1(name));
    made->setGeometry(where);
    return made;
  };
  openButton = button("openButton", tr("データファイルの選択"), TwipsRect(360, 360, 3240, 735));
  endButton = button("endButton", tr("終　了"), TwipsRect(360, 1320, 3240, 735));
  helpButton = button("helpButton", QStringLiteral("Help"), TwipsRect(360, 2280, 3240, 735));
  listenButton = button("listenButton", tr("ＣＷビーコンの受信"), TwipsRect(360, 3960, 3240, 735));
  satellitePicture = new SatellitePicture(client);
  satellitePicture->setGeometry(TwipsRect(3840, 240, 2805, 2505));
  fileTypeLabel = new QLabel(tr("ファイルの種類："), client);
  fileTypeLabel->setObjectName(QStringLiteral("fileTypeLabel"));
  fileTypeLabel->setGeometry(TwipsRect(1920, 3360, 1920, 420));
  fileTypeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fileTypeCombo = new QComboBox(client);
  fileTypeCombo->setObjectName(QStringLiteral("fileTypeCombo"));
  fileTypeCombo->setGeometry(TwipsRect(3840, 3330, 2805, 450));
  fileTypeCombo->addItems({QStringLiteral("*.*"), QStringLiteral("*.txt")});
  // The recordings' patterns would not fit the box: it shows their name, and
  // the patterns go with it (and show as its tip).
  const QString recordingPatterns = QStringLiteral("*.wav;*.flac;*.ogg;*.opus;*.mp3");
  // Only this third entry carries data. The first two have none, so FilePattern falls back to
  // their shown text.
  fileTypeCombo->addItem(tr("録音ファイル"), recordingPatterns);
  // Index 2 is the entry just added, the third after "*.*" and "*.txt".
  fileTypeCombo->setItemData(2, recordingPatterns, Qt::ToolTipRole);

  connect(openButton, &QPushButton::clicked, this, &MainWindow::Open);
  connect(endButton, &QPushButton::clicked, this, [this] { ctx_.ui.endProgram(); });
  connect(helpButton, &QPushButton::clicked, this, &MainWindow::PopUpHelp);
  connect(listenButton, &QPushButton::clicked, this, [this] { OpenListening(ctx_, *this); });
  connect(howToUseAction, &QAction::triggered, this, [this] { ShowHelp(0); });
  connect(informationAction, &QAction::triggered, this, [this] { ShowHelp(1); });
  connect(versionAction, &QAction::triggered, this, [this] { ShowHelp(2); });
  connect(fileTypeCombo, &QComboBox::currentIndexChanged, this, [this] { ctx_.filePattern = FilePattern(); });

  setAcceptDrops(true);
  // Grown by the listening command's row under the file type.
  setFixedSize(TwipsSize(6885, 5385));
  CentreOnScreen(*this);
  // After addItems the box already stands at index 0, so this call need not emit
  // currentIndexChanged. For that reason the pattern is set directly on the next line.
  fileTypeCombo->setCurrentIndex(0);
  ctx_.filePattern = FilePattern();
}

QString MainWindow::FilePattern() const {
  const QVariant patterns = fileTypeCombo->currentData();
  // For example, "*.txt" yields "*.txt", while the recordings entry yields
  // "*.wav;*.flac;*.ogg;*.opus;*.mp3" rather than its name.
  return patterns.isValid() ? patterns.toString() : fileTypeCombo->currentText();
}

void MainWindow::Open() { ChooseAndOpenDump(ctx_, *this); }

namespace {

// The local file that a drag brings, or an empty text.
QString DroppedFile(const QMimeData* data) {
  // Only the first URL counts. A drag with no URLs, or whose first URL is not a local file, yields
  // an empty text, and both drag handlers then refuse it.
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QUrl url = data->urls().first();
  if (!url.isLocalFile()) return {};
  // The name's own bytes (a name in code page 932 is no UTF-8), shown as the chooser shows it.
  return ShownName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A drag is accepted only when it brings a local file, so other drags show no drop.
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drop has finished, so that the program the file came from
  // is not held while the result window is shown.
  QTimer::singleShot(0, this, [this, path] { OpenDump(ctx_, *this, path); });
}

void MainWindow::PopUpHelp() { helpMenu->popup(QCursor::pos()); }

// 0 shows how to use and 1 the information window. Any other value shows the version window.
void MainWindow::ShowHelp(int which) {
  switch (which) {
    case 0: {
      // Each window lives on the stack until showModal returns. Only the how-to-use window is
      // given the UI services.
      HowToUseWindow window(this, &ctx_.ui);
      ctx_.ui.showModal(window);
      break;
    }
    case 1: {
      InformationWindow window(this);
      ctx_.ui.showModal(window);
      break;
    }
    default: {
      VersionWindow window(this);
      ctx_.ui.showModal(window);
      break;
    }
  }
}

}  // namespace murelka
