// Printing through a real print system: a CUPS scheduler of the test's own
// (configuration, spool, logs and socket in a temporary folder, a port of its
// own; the machine's scheduler is never touched) with a PDF queue, fed by the
// three print commands exactly as the program prints, the queue chosen as the
// print dialog returns it. What the PDF queue writes is read back: the report
// and the bar chart text line by line in order, the graph's red pixels.
//
// Where the scheduler cannot start these tests fail: the machines that run
// them (CI runs as root) have everything scripts/setup installs.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "print_windows.h"
#include "ui/printing.h"
#include "ui/window_rules.h"

namespace murelka {
namespace {

using testing::PrintCommands;

constexpr const char* kCupsPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

bool WriteText(const QString& path, const QString& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs a program to its end; its output (both streams), or why it failed.
bool RunTool(const QString& program, const QStringList& arguments, QString& output, int timeoutMs = 30000) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  const bool finished = process.waitForFinished(timeoutMs);
  output = QString::fromUtf8(process.readAll());
  if (!finished) {
    output += QStringLiteral("\n%1 did not finish: %2").arg(program, process.errorString());
    process.kill();
    process.waitForFinished();
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A free TCP port on the loopback interface for the scheduler to listen on.
int FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(probe);
  return port;
}

class CupsPrinting : public ::testing::Test {
 protected:
  // One scheduler for the test program, started by the first test: the print
  // system's client library keeps the first scheduler it has talked to.
  void SetUp() override {
    if (s_) {
      ASSERT_EQ(s_->cupsd.state(), QProcess::Running) << "the scheduler did not start";
      return;
    }
    s_ = std::make_unique<Scheduler>();
    ASSERT_TRUE(s_->home.isValid());
    s_->root = s_->home.path();
    // The scheduler's filters run as user lp: they must reach the spool below.
    QFile::setPermissions(s_->root, QFile::permissions(s_->root) | QFile::ReadOther | QFile::ExeOther |
                                        QFile::ReadGroup | QFile::ExeGroup);
    for (const char* sub : {"etc/ppd", "spool", "cache", "state", "log", "pdf", "pdf-spool"}) {
      ASSERT_TRUE(QDir(s_->root).mkpath(sub)) << sub;
    }
    s_->socket = s_->root + "/cups.sock";
    const int port = FreePort();
    ASSERT_NE(port, 0) << "no free port";
    ASSERT_TRUE(
        WriteText(Path("etc/cups-files.conf"),
                  QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                 "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                 "Printcap %1/printcap\nFileDevice No\nSystemGroup root\n")
                      .arg(s_->root)));
    ASSERT_TRUE(
        WriteText(Path("etc/cupsd.conf"),
                  QStringLiteral("LogLevel info\nListen 127.0.0.1:%1\nListen %2\nBrowsing Off\nWebInterface No\n"
                                 "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                      .arg(port)
                      .arg(s_->socket)));

    // The PDF backend reads its settings from the machine's configuration
    // folder only, from a file named for the queue: this queue's file sends
    // its PDF files, spool and log into the test's folder.
    s_->queue = QStringLiteral("murelka-test-%1").arg(::getpid());
    s_->backendConf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(s_->queue);
    ASSERT_TRUE(
        WriteText(s_->backendConf, QStringLiteral("Out %1/pdf\nSpool %1/pdf-spool\nLog %1/log\n").arg(s_->root)))
        << "cannot write " << s_->backendConf.toStdString() << " (the tests need root)";

    s_->cupsd.setProcessChannelMode(QProcess::MergedChannels);
    s_->cupsd.start("/usr/sbin/cupsd", {"-f", "-c", Path("etc/cupsd.conf"), "-s", Path("etc/cups-files.conf")});
    ASSERT_TRUE(s_->cupsd.waitForStarted(10000)) << "cupsd does not start: " << s_->cupsd.errorString().toStdString();
    QString output;
    QElapsedTimer clock;
    clock.start();
    while (!RunTool("lpstat", {"-h", s_->socket, "-r"}, output, 5000)) {
      ASSERT_EQ(s_->cupsd.state(), QProcess::Running) << "cupsd ended: " << Log().toStdString();
      ASSERT_LT(clock.elapsed(), 30000) << "cupsd does not answer: " << output.toStdString() << Log().toStdString();
      QThread::msleep(100);
    }
    // Every libcups call of this process (Qt's print support) asks this scheduler.
    qputenv("CUPS_SERVER", s_->socket.toLocal8Bit());
  }

  static void TearDownTestSuite() {
    if (!s_) return;
    if (s_->cupsd.state() != QProcess::NotRunning) {
      s_->cupsd.terminate();
      if (!s_->cupsd.waitForFinished(10000)) {
        s_->cupsd.kill();
        s_->cupsd.waitForFinished();
      }
    }
    if (!s_->backendConf.isEmpty()) QFile::remove(s_->backendConf);
    qunsetenv("CUPS_SERVER");
    s_.reset();
  }

  QString Path(const QString& relative) const { return s_->root + "/" + relative; }
  QString Log() const {
    return "\n" + ReadText(Path("log/error_log")) + ReadText(Path("log/cups-pdf-" + s_->queue + "_log"));
  }

  void AddPdfQueue() {
    ASSERT_TRUE(QFile::exists(kCupsPdfPpd)) << kCupsPdfPpd << " is missing (printer-driver-cups-pdf)";
    // The pdftocairo renderer keeps the texts' characters through the
    // PostScript that the backend takes (Ghostscript's own does not).
    const QStringList arguments{"-h",
                                s_->socket,
                                "-p",
                                s_->queue,
                                "-E",
                                "-v",
                                "cups-pdf:/" + s_->queue,
                                "-P",
                                kCupsPdfPpd,
                                "-o",
                                "pdftops-renderer-default=pdftocairo"};
    QString output;
    // A scheduler that has just started may still drop its first connections.
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (RunTool("lpadmin", arguments, output)) return;
      QThread::msleep(250);
    }
    FAIL() << "lpadmin: " << output.toStdString() << Log().toStdString();
  }

  // Waits until the queue is empty and the backend has written one more PDF
  // file than `before`; returns the newest PDF file.
  QString NextPdf(int before) {
    QElapsedTimer clock;
    clock.start();
    QString output;
    while (clock.elapsed() < 90000) {
      const QStringList pdfs = QDir(Path("pdf")).entryList({"*.pdf"}, QDir::Files, QDir::Time);
      RunTool("lpstat", {"-h", s_->socket, "-o", s_->queue}, output, 5000);
      if (pdfs.size() > before && output.trimmed().isEmpty()) return Path("pdf/" + pdfs.front());
      QThread::msleep(200);
    }
    ADD_FAILURE() << "no PDF from the queue within 90 s; lpstat -o: " << output.toStdString() << Log().toStdString();
    return {};
  }

  struct Scheduler {
    QTemporaryDir home{QDir::tempPath() + "/murelka-cups-XXXXXX"};
    QString root;
    QString socket;
    QString queue;
    QString backendConf;
    QProcess cupsd;
  };
  static inline std::unique_ptr<Scheduler> s_;
};

// The non-blank lines of a text without their blanks (pdftotext guesses the
// blanks from the glyphs' positions).
QStringList Lines(const QString& text) {
  static const QRegularExpression blanks("\\s", QRegularExpression::UseUnicodePropertiesOption);
  QStringList lines;
  for (QString line : QString(text).replace("\r\n", "\n").split(QRegularExpression("[\n\f]"))) {
    line.remove(blanks);
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}

// Every line of `text` printed, in order, each whole or cut at the page's edge.
void ExpectPrintedInOrder(const QStringList& printed, const QStringList& text) {
  ASSERT_EQ(printed.size(), text.size()) << printed.join('\n').toStdString();
  for (qsizetype i = 0; i < text.size(); ++i) {
    EXPECT_TRUE(!printed[i].isEmpty() && text[i].startsWith(printed[i]))
        << "line " << i + 1 << ": printed \"" << printed[i].toStdString() << "\" for \"" << text[i].toStdString()
        << "\"";
  }
}

QString PdfText(const QString& pdf) {
  QString output;
  QProcess process;
  process.start("pdftotext", {"-layout", pdf, "-"});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return "<pdftotext failed>";
  return QString::fromUtf8(process.readAllStandardOutput());
}

bool Red(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 90 && qBlue(pixel) < 90; }

QRect RedBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (Red(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// The pages of a PDF file rendered in grey at 100 dots per inch.
std::vector<QImage> Pages(const QString& pdf, const QString& prefix) {
  QString output;
  std::vector<QImage> pages;
  if (!RunTool("pdftoppm", {"-r", "100", "-gray", "-png", pdf, prefix}, output)) {
    ADD_FAILURE() << "pdftoppm " << pdf.toStdString() << ": " << output.toStdString();
    return pages;
  }
  const QFileInfo base(prefix);
  const QStringList names = QDir(base.path()).entryList({base.fileName() + "-*.png"}, QDir::Files, QDir::Name);
  for (const QString& name : names)
    pages.push_back(QImage(base.path() + "/" + name).convertToFormat(QImage::Format_Grayscale8));
  return pages;
}

bool Ink(const QImage& page, QPoint at) { return page.rect().contains(at) && qGray(page.pixel(at)) < 128; }

QRect InkBox(const QImage& page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (Ink(page, {x, y})) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// Counts the ink pixels of `a` left of `right` that have ink of `b` within a
// pixel, `b` moved by `shift`.
int Matched(const QImage& a, const QImage& b, QPoint shift, int right, int& total) {
  int matched = 0;
  total = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < std::min(right, int(a.width())); ++x) {
      if (!Ink(a, {x, y})) continue;
      ++total;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) found = Ink(b, QPoint(x + dx, y + dy) + shift);
      }
      matched += found ? 1 : 0;
    }
  }
  return matched;
}

// The same lines in the same places: laid over each other by their ink's
// top-left corner, nearly every ink pixel of each page has ink of the other
// beside it: 97 %, as the two renderings differ in some 1 % of the ink, and a
// line left out moves every line below it. Lines cut at the page's edge are
// compared as far as both reach.
void ExpectSameInk(const QImage& printed, const QImage& expected) {
  const QRect a = InkBox(printed), b = InkBox(expected);
  ASSERT_FALSE(b.isEmpty());
  ASSERT_FALSE(a.isEmpty()) << "a blank page";
  EXPECT_NEAR(a.height(), b.height(), 3);
  const QPoint shift = a.topLeft() - b.topLeft();
  const int right = std::min(a.right() - shift.x(), b.right()) - 2;
  int total = 0;
  const int there = Matched(expected, printed, shift, right, total);
  EXPECT_GE(there, total - total / 33) << there << " of " << total << " ink pixels of the text are printed";
  const int own = Matched(printed, expected, -shift, right + shift.x(), total);
  EXPECT_GE(own, total - total / 33) << own << " of " << total << " printed ink pixels belong to the text";
}

TEST_F(CupsPrinting, NoPrinterIsReported) {
  ScriptedUiServices ui;
  TelemetryStore store;
  AppContext ctx{ui, store};
  QWidget opener;
  const testing::PrintedMatter matter = testing::Analysed(ctx, opener);
  for (const auto& command : PrintCommands()) {
    SCOPED_TRACE(command.name);
    ui.calls.clear();
    command.run(ctx, matter, opener);  // the dialog confirmed with no printer in it
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::AskPrint, {}},
                                             {UiCall::Beep, {}},
                                             {UiCall::Message, "印刷できませんでした。\nプリンタがありません。"}}))
        << Describe(ui.calls).toStdString();
  }
}

TEST_F(CupsPrinting, TheThreePrintCommandsReachThePdfQueue) {
  AddPdfQueue();
  ScriptedUiServices ui;
  ui.printerName = s_->queue;  // as the print dialog returns the chosen queue
  TelemetryStore store;
  AppContext ctx{ui, store};
  QWidget opener;
  const testing::PrintedMatter matter = testing::Analysed(ctx, opener);
  const std::vector<testing::PrintCommand> commands = PrintCommands();
  QStringList pdfs;
  for (const auto& command : commands) {
    SCOPED_TRACE(command.name);
    ui.calls.clear();
    command.run(ctx, matter, opener);
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::AskPrint, {}}})) << Describe(ui.calls).toStdString();
    pdfs << NextPdf(static_cast<int>(pdfs.size()));
    ASSERT_FALSE(pdfs.back().isEmpty());
  }

  // The report and the bar chart text. The backend's PostScript step keeps
  // the glyphs but not which characters they are (pdftotext reads other
  // characters back), so the pages are compared as pictures with the same
  // text printed by the same code straight into a PDF file on the queue's
  // page, whose lines pdftotext reads in order.
  const QString texts[] = {matter.report, matter.chartText};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(commands[i].name);
    const QString direct = Path(QStringLiteral("direct-%1.pdf").arg(i));
    {
      QPrinter queue(QPrinter::HighResolution);
      ChoosePrinter(queue, s_->queue);
      QPrinter file(QPrinter::HighResolution);
      file.setPageLayout(queue.pageLayout());
      PrintToPdf(file, direct);
      ASSERT_TRUE(PrintText(file, texts[i], JapaneseFixedFont(10.5)));  // the print commands' font
    }
    ExpectPrintedInOrder(Lines(PdfText(direct)), Lines(texts[i]));
    const std::vector<QImage> printed = Pages(pdfs[i], Path(QStringLiteral("cups-%1").arg(i)));
    const std::vector<QImage> expected = Pages(direct, Path(QStringLiteral("direct-%1").arg(i)));
    ASSERT_EQ(printed.size(), expected.size()) << "pages";
    EXPECT_GE(printed.size(), i == 0 ? 2u : 1u);
    for (size_t page = 0; page < printed.size(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      ExpectSameInk(printed[page], expected[page]);
    }
  }

  // The graph: the page rendered, its red pixels (the line and the markers)
  // where the window's picture has them, the picture scaled as one piece.
  QString output;
  ASSERT_TRUE(RunTool("pdftoppm", {"-r", "100", "-png", "-singlefile", pdfs[2], Path("graph")}, output))
      << output.toStdString();
  const QImage page(Path("graph.png"));
  ASSERT_FALSE(page.isNull());
  const QImage& picture = matter.graph;
  const QRect drawn = RedBox(picture);
  const QRect printed = RedBox(page);
  ASSERT_FALSE(drawn.isEmpty());
  ASSERT_FALSE(printed.isEmpty()) << "no red on the printed graph page";
  const double scaleX = double(printed.width()) / drawn.width();
  const double scaleY = double(printed.height()) / drawn.height();
  EXPECT_NEAR(scaleX, scaleY, 0.03 * scaleX) << "the picture's proportions are not kept";
  EXPECT_GT(scaleX, 0.8) << "the picture is not printed as large as the page allows";
  // Each red pixel of the picture lands on red (or its anti-aliased rim) on the page.
  int redInPicture = 0, foundOnPage = 0;
  for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
    for (int x = drawn.left(); x <= drawn.right(); ++x) {
      if (!Red(picture.pixel(x, y))) continue;
      ++redInPicture;
      const QPoint at(printed.left() + qRound((x - drawn.left() + 0.5) * scaleX - 0.5),
                      printed.top() + qRound((y - drawn.top() + 0.5) * scaleY - 0.5));
      bool red = false;
      for (int dy = -1; dy <= 1 && !red; ++dy) {
        for (int dx = -1; dx <= 1 && !red; ++dx) {
          const QPoint p = at + QPoint(dx, dy);
          red = page.rect().contains(p) && Red(page.pixel(p));
        }
      }
      foundOnPage += red ? 1 : 0;
    }
  }
  EXPECT_GT(redInPicture, 500);
  EXPECT_GE(foundOnPage, redInPicture * 95 / 100) << foundOnPage << " of " << redInPicture << " red pixels";
}

}  // namespace
}  // namespace murelka
