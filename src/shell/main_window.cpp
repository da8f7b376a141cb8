/*
 * Builds the program's main window and routes its commands. The constructor lays out the menu bar,
 * three buttons, the picture and the file-type combo in twips, connects each one to a handler, and
 * copies the combo's text into the shared context's filePattern. A data file is opened either
 * through the chooser or by dropping it on the window. The Help button and the Help menu both lead
 * to one of three modal information windows, shown through the context's UiServices.
 */
#include "shell/main_window.h"

#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "shell/app_context.h"
#include "shell/chooser.h"
#include "shell/file_names.h"
#include "shell/how_to_use_window.h"
#include "shell/picture.h"
#include "shell/window_rules.h"
#include "version.h"

namespace murelka {

TlmCntr::TlmCntr(AppContext& ctx) : ctx_(ctx) {
  setObjectName(QStringLiteral("TlmCntr"));
  setWindowTitle(QStringLiteral("衛星FO-29 ＰＳＫテレメトリ解析 Ver" MURELKA_VERSION));
  setFont(JapaneseFixedFont(11.25, true));

  // The menu bar entry only shows the name and version; it is disabled, so choosing it does
  // nothing.
  S = menuBar()->addAction(QStringLiteral("  murelka Ver" MURELKA_VERSION "    "));
  S->setObjectName(QStringLiteral("S"));
  S->setEnabled(false);
  H = menuBar()->addMenu(QStringLiteral("Help"));
  H->setObjectName(QStringLiteral("H"));
  H->menuAction()->setObjectName(QStringLiteral("H"));
  Hlpe = H->addAction(QStringLiteral("How to use"));
  Hlpe->setObjectName(QStringLiteral("Hlpe"));
  L = H->addSeparator();
  L->setObjectName(QStringLiteral("L"));
  Info = H->addAction(QStringLiteral("Information"));
  Info->setObjectName(QStringLiteral("Info"));
  Ver = H->addAction(QStringLiteral("Version"));
  Ver->setObjectName(QStringLiteral("Ver"));

  auto* client = new QWidget(this);
  setCentralWidget(client);
  auto button = [client](const char* name, const QString& text, const QRect& where) {
    auto* made = new QPushButton(text, client);
    made->setObjectName(QString::fromLatin1(name));
    made->setGeometry(where);
    return made;
  };
  // At 96 dpi these twips give a 216 by 49 pixel button at 24, 24. The buttons below it sit 960
  // twips (64 pixels) apart.
  OpenComd = button("OpenComd", QStringLiteral("データファイルの選択"), TwipsRect(360, 360, 3240, 735));
  EndComd = button("EndComd", QStringLiteral("終　了"), TwipsRect(360, 1320, 3240, 735));
  HelpComd = button("HelpComd", QStringLiteral("Help"), TwipsRect(360, 2280, 3240, 735));
  Image1 = new SatellitePicture(client);
  Image1->setGeometry(TwipsRect(3840, 240, 2805, 2505));
  Label1 = new QLabel(QStringLiteral("ファイルの種類："), client);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(TwipsRect(1920, 3360, 1920, 420));
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Combo1 = new QComboBox(client);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setGeometry(TwipsRect(3840, 3330, 2805, 450));
  Combo1->addItems({QStringLiteral("*.*"), QStringLiteral("*.txt")});

  connect(OpenComd, &QPushButton::clicked, this, &TlmCntr::Open);
  // End goes through the services: QtUiServices::endProgram flushes the C streams and ends the
  // process at once, without coming back to this window.
  connect(EndComd, &QPushButton::clicked, this, [this] { ctx_.ui.endProgram(); });
  connect(HelpComd, &QPushButton::clicked, this, &TlmCntr::PopUpHelp);
  connect(Hlpe, &QAction::triggered, this, [this] { ShowHelp(0); });
  connect(Info, &QAction::triggered, this, [this] { ShowHelp(1); });
  connect(Ver, &QAction::triggered, this, [this] { ShowHelp(2); });
  connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& text) { ctx_.filePattern = text; });

  setAcceptDrops(true);
  // 6885 by 4995 twips is 459 by 333 pixels at 96 dpi. The size is fixed before centring so that
  // CentreOnScreen uses the final size.
  setFixedSize(TwipsSize(6885, 4995));
  CentreOnScreen(*this);
  // addItems already made "*.*" current before the signal above was connected. Setting index 0
  // again emits nothing, so the pattern has to be copied into the context by hand.
  Combo1->setCurrentIndex(0);
  ctx_.filePattern = Combo1->currentText();
}

void TlmCntr::Open() { ShowChooser(ctx_, *this, ChooserMode::OPEN); }

namespace {

// The local file that a drag brings, or an empty text.
QString DroppedFile(const QMimeData* data) {
  // Only the first URL of a drag counts. Missing mime data or an empty URL list gives the empty
  // text, which both drag handlers take as a refusal.
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QUrl url = data->urls().first();
  if (!url.isLocalFile()) return {};
  // The name's own bytes (a name in code page 932 is no UTF-8), shown as the chooser shows it.
  return ShownName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

}  // namespace

// Accepting here is what lets the drop through: Qt delivers no drop event for a drag that was left
// unaccepted, such as one without a local file.
void TlmCntr::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TlmCntr::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drop has finished, so that the program the file came from
  // is not held while the result window is shown.
  QTimer::singleShot(0, this, [this, path] { OpenDump(ctx_, *this, path); });
}

// The Help button opens the same menu as the menu bar, placed at the mouse pointer rather than
// under the button.
void TlmCntr::PopUpHelp() { H->popup(QCursor::pos()); }

// 0 is How to use, 1 is Information, and any other value is Version. Each window lives on the
// stack here, and showModal returns only once it is closed. Only How to use is given the services,
// which is what offers its user-guide button.
void TlmCntr::ShowHelp(int which) {
  switch (which) {
    case 0: {
      TlmHlpe window(this, &ctx_.ui);
      ctx_.ui.showModal(window);
      break;
    }
    case 1: {
      TlmHlfo window(this);
      ctx_.ui.showModal(window);
      break;
    }
    default: {
      TlmHlvr window(this);
      ctx_.ui.showModal(window);
      break;
    }
  }
}

}  // namespace murelka
