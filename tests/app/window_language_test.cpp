// Every window in the language the user's settings and --lang choose, as
// murelka's main() chooses it: Japanese as written for LANG=C, ja_JP and no
// setting; English, without a Japanese letter, for de_DE, LANGUAGE=en and
// --lang en. Captions, menus and their item entries, buttons, labels, the
// message boxes' buttons (also of a message too long for the screen), the
// chooser's filters and the waterfall window are all looked at.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include <cstdlib>
#include <memory>

#include "analysis/analysis.h"
#include "analysis/items.h"
#include "analysis/language_choice.h"
#include "analysis/translation.h"
#include "barchart/bar_chart_window.h"
#include "linegraph/line_graph_window.h"
#include "app/app_setup.h"
#include "ui/file_chooser.h"
#include "help/how_to_use_window.h"
#include "help/information_window.h"
#include "app/main_window.h"
#include "listening/listening_window.h"
#include "result/progress_window.h"
#include "result/result_window.h"
#include "result/waterfall_window.h"
#include "ui/services.h"
#include "ui/window_text.h"
#include "help/version_window.h"
#include "version.h"
#include "window_fixture.h"

namespace murelka {
namespace {

// Kana, kanji and full-width forms.
bool HasJapanese(const QString& text) {
  // Tests each UTF-16 unit against three ranges: CJK punctuation with kana (0x3000–0x30FF), the
  // common kanji (0x4E00–0x9FFF) and full-width forms (0xFF00–0xFFEF). For example, "ＯＫ" as the
  // program writes it counts as Japanese, while "OK" does not.
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
  }
  return false;
}

// Recurses into each submenu, so entries at any depth are collected. A submenu's own title arrives
// as the text of its menu action, added by the loop one level up.
void AddMenuTexts(const QList<QAction*>& actions, QStringList& texts) {
  for (QAction* action : actions) {
    texts << action->text();
    if (action->menu() != nullptr) AddMenuTexts(action->menu()->actions(), texts);
  }
}

// What a window shows in words.
QStringList TextsOf(QWidget& window) {
  // The same menu may be reached both through a menu bar and through findChildren, so texts can
  // repeat. That is harmless because callers only look for whether a kind of letter is present.
  QStringList texts{window.windowTitle()};
  for (QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) texts << button->text();
  for (QComboBox* box : window.findChildren<QComboBox*>())
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  for (QMenuBar* bar : window.findChildren<QMenuBar*>()) AddMenuTexts(bar->actions(), texts);
  for (QMenu* menu : window.findChildren<QMenu*>()) AddMenuTexts(menu->actions(), texts);
  // Drops empty texts, such as those of separators and icon-only buttons, so they neither count as
  // English nor hide an empty window from the ASSERT below.
  texts.removeAll(QString());
  return texts;
}

// The texts of labels and buttons placed by hand (not in a layout) that are
// wider than their control: a translation that would be cut.
QStringList CutTexts(QWidget& window) {
  QStringList cut;
  // Controls inside a layout are skipped because the layout sizes them to their text. Each line of
  // a multi-line text is measured on its own, and '&' is removed since it is drawn as an
  // underline, not a letter. For example, "はい(&Y)" is measured as "はい(Y)".
  auto check = [&](QWidget* control, const QString& text, int room) {
    if (control->parentWidget() != nullptr && control->parentWidget()->layout() != nullptr) return;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      QString shown = line;
      shown.remove(QLatin1Char('&'));
      if (control->fontMetrics().horizontalAdvance(shown) > room)
        cut << line + QStringLiteral(" (%1 > %2 pixels)").arg(control->fontMetrics().horizontalAdvance(shown)).arg(room);
    }
  };
  for (QLabel* label : window.findChildren<QLabel*>()) {
    // Word-wrapped and rich-text labels are skipped, because the width they draw is not that of
    // one plain line.
    if (!label->wordWrap() && label->textFormat() != Qt::RichText)
      check(label, label->text(), label->contentsRect().width());
  }
  // A button's frame takes two pixels on each side (Fusion's).
  constexpr int kButtonMarginPixels = 4;
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    check(button, button->text(), button->width() - kButtonMarginPixels);
  }
  return cut;
}

class WindowLanguageTest : public WindowTest {
 protected:
  // Resets the environment, the language and the installed translations, so that the next test in
  // this process again sees the program's own language.
  void TearDown() override {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    SetLanguage(kOwnLanguage);
    InstallTranslations(*qApp);
    WindowTest::TearDown();
  }
};

TEST_F(WindowLanguageTest, EveryWindowSpeaksTheLanguageChosen) {
  // Each row gives LANGUAGE, LC_ALL, LANG, the --lang value and whether English is expected. The
  // last row expects Japanese despite LC_ALL=de_DE, so --lang ja must outrank the environment. The
  // fifth row expects LANGUAGE=en to outrank LANG=ja_JP.
  const struct {
    const char *language, *lcAll, *lang, *option;
    bool english;
  } settings[] = {
      {nullptr, nullptr, "C", nullptr, false},        {nullptr, nullptr, "ja_JP.UTF-8", nullptr, false},
      {nullptr, nullptr, nullptr, nullptr, false},    {nullptr, nullptr, "de_DE.UTF-8", nullptr, true},
      {"en", nullptr, "ja_JP.UTF-8", nullptr, true},  {nullptr, nullptr, "C", "en", true},
      {nullptr, "de_DE.UTF-8", nullptr, "ja", false},
  };
  WriteFile("sample2.txt", SampleBytes());
  for (const auto& setting : settings) {
    // Names the row in every failure, with "-" for anything unset.
    const std::string label = std::string("LANGUAGE=") + (setting.language ? setting.language : "-") +
                              " LC_ALL=" + (setting.lcAll ? setting.lcAll : "-") +
                              " LANG=" + (setting.lang ? setting.lang : "-") + " --lang " +
                              (setting.option ? setting.option : "-");
    SCOPED_TRACE(label);
    // All four variables are cleared first so that nothing set for the previous row leaks into
    // this one. LC_MESSAGES is only ever cleared.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    if (setting.language) setenv("LANGUAGE", setting.language, 1);
    if (setting.lcAll) setenv("LC_ALL", setting.lcAll, 1);
    if (setting.lang) setenv("LANG", setting.lang, 1);
    // The strings outlive the call because argv points into them. The closing nullptr mirrors
    // main's argv, and argc excludes it.
    std::string program = "murelka", option = "--lang", code = setting.option ? setting.option : "";
    std::vector<char*> argv{program.data()};
    if (setting.option) argv.insert(argv.end(), {option.data(), code.data()});
    argv.push_back(nullptr);
    int argc = static_cast<int>(argv.size()) - 1;
    std::string problem;
    ASSERT_TRUE(TakeLanguageOption(argc, argv.data(), problem)) << problem;
    // For example, with --lang en, argc starts at 3 and must drop to 1, which shows the option and
    // its value were both taken out.
    EXPECT_EQ(argc, 1);
    // Reinstalled after the language is chosen and before any window is built, so the windows'
    // texts come out in that language.
    InstallTranslations(*qApp);

    // Fills the store, so windows that show data are built with some.
    RunAnalysis(ctx.store, SampleBytes().toStdString());
    QWidget opener;
    QString title;
    const QString busVoltage = QString::fromUtf8(kItems[6].title.data(), kItems[6].title.size());
    std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> windows;
    windows.emplace_back("main window", std::make_unique<MainWindow>(ctx));
    windows.emplace_back("chooser", std::make_unique<FileChooser>(ctx, opener, ChooserMode::OpenDump, ChooserTarget{}));
    windows.emplace_back("save chooser",
                         std::make_unique<FileChooser>(ctx, opener, ChooserMode::ReportText, ChooserTarget{}));
    windows.emplace_back("result window", std::make_unique<ResultWindow>(ctx, &opener));
    windows.emplace_back("progress window", std::make_unique<ProgressWindow>(&opener));
    // This progress window also gets its message set through WindowText and a cancel offer, so
    // that its extra label and button are checked as well.
    auto decoding = std::make_unique<ProgressWindow>(&opener);
    decoding->messageLabel->setText(WindowText(QT_TRANSLATE_NOOP("murelka", "録音を解読中。お待ち下さい。")));
    decoding->OfferCancel();
    windows.emplace_back("progress window of a recording", std::move(decoding));
    windows.emplace_back("bar chart window", std::make_unique<BarChartWindow>(ctx, title, &opener));
    windows.emplace_back("line graph window", std::make_unique<LineGraphWindow>(ctx, busVoltage, &opener));
    windows.emplace_back("how-to-use window", std::make_unique<HowToUseWindow>(&opener, &ui));
    windows.emplace_back("information window", std::make_unique<InformationWindow>(&opener));
    windows.emplace_back("version window", std::make_unique<VersionWindow>(&opener));
    auto question = std::make_unique<QMessageBox>();
    PrepareMessageBox(*question, true);
    windows.emplace_back("question", std::move(question));
    windows.emplace_back("waterfall window",
                         std::make_unique<WaterfallWindow>(ctx, &opener, QImage(300, 100, QImage::Format_RGB32)));
    windows.emplace_back("listening window",
                         std::make_unique<ListeningWindow>(ctx, &opener,
                                                           std::vector<AudioInput>{{"usb", QStringLiteral("USB Audio CODEC")}}));
    // A message longer than the screen scrolls in a box of its own, with its own button.
    std::unique_ptr<QDialog> longMessage = NewMessageBox(&opener, QStringLiteral("warning\n").repeated(400));
    // The object name proves the scrolling box was built rather than an ordinary message box.
    ASSERT_EQ(longMessage->objectName(), QStringLiteral("scrollingMessageBox"));
    windows.emplace_back("long message", std::move(longMessage));
    // Expecting an empty joined string makes a failure list every cut text. Japanese mode needs
    // only one Japanese text per window, while English mode checks each text separately so a
    // failure names the one at fault.
    for (auto& [name, window] : windows) {
      const QStringList texts = TextsOf(*window);
      ASSERT_FALSE(texts.isEmpty()) << name;
      EXPECT_EQ(CutTexts(*window).join(" | ").toStdString(), "") << name;
      const bool japanese = std::any_of(texts.begin(), texts.end(), HasJapanese);
      EXPECT_EQ(japanese, !setting.english) << name << ": " << texts.join(" | ").toStdString();
      if (setting.english) {
        for (const QString& text : texts) {
          EXPECT_FALSE(HasJapanese(text)) << name << ": " << text.toStdString();
        }
      }
    }
    // windows[0] is the main window, and its whole title, version included, is compared exactly.
    const QString mainTitle = windows[0].second->windowTitle();
    EXPECT_EQ(mainTitle, setting.english ? QStringLiteral("FO-29 PSK telemetry analysis Ver" MURELKA_VERSION)
                                         : QStringLiteral("衛星FO-29 ＰＳＫテレメトリ解析 Ver" MURELKA_VERSION));
    // The how-to-use window opens the guide of the language in use.
    EXPECT_EQ(UserGuidePath().section('/', -1), setting.english ? "murelka-en.txt" : "murelka.txt");
  }
}

}  // namespace
}  // namespace murelka
