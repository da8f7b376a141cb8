#include "app/app_setup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QTranslator>

#include "analysis/translation.h"
#include "app/picture.h"
#include "ui/enter_key_filter.h"
#include "ui/window_rules.h"
#include "ui/window_translations.h"

namespace murelka {

namespace {

// The platform's style, with the arrow of a menu bar's extension button (shown
// when the menus do not fit) drawn here. The style's own arrow is an image file
// whose format Qt finds by asking every image format plugin, loading them all,
// each time a window with a menu bar is made.
class MurelkaStyle : public QProxyStyle {
 public:
  // `base`: the style's key (the platform's, or the one the user asked for).
  explicit MurelkaStyle(const QString& base) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
      return ExtensionArrow(which == SP_ToolBarVerticalExtensionButton, widget);
    return QProxyStyle::standardIcon(which, option, widget);
  }

  // Dialog buttons (the print dialog's, say) show their text only, as every
  // button of the program does.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }

 private:
  // Two chevrons pointing right (horizontal bar) or down (vertical).
  static QIcon ExtensionArrow(bool down, const QWidget* widget) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette palette = widget != nullptr ? widget->palette() : QApplication::palette();
    painter.setPen(QPen(palette.color(QPalette::ButtonText), 1.5));
    if (down) {
      painter.translate(16, 0);
      painter.rotate(90);
    }
    for (const double x : {4.5, 9.5}) {
      const QPointF chevron[] = {{x, 4.5}, {x + 3, 8}, {x, 11.5}};
      painter.drawPolyline(chevron, 3);
    }
    return QIcon(pixmap);
  }
};


}  // namespace

void InstallTranslations(QApplication& app) {
  // Those of an earlier call go first (a test may speak one language, then another).
  static QTranslator* qtTexts = nullptr;
  static QTranslator* windowTexts = nullptr;
  for (QTranslator** installed : {&qtTexts, &windowTexts}) {
    if (*installed == nullptr) continue;
    QApplication::removeTranslator(*installed);
    delete *installed;
    *installed = nullptr;
  }
  const std::string_view language = CurrentLanguage();
  const QString code = QString::fromLatin1(language.data(), static_cast<qsizetype>(language.size()));
  // Qt's own texts (the buttons of the message boxes, the print dialog, the
  // text boxes' context menu) in the program's language, when Qt's translation
  // is installed (qt6-translations-l10n); in English otherwise.
  qtTexts = new QTranslator(&app);
  if (qtTexts->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(qtTexts);
  } else {
    delete qtTexts;
    qtTexts = nullptr;
  }
  // The windows' own texts are written in Japanese: other languages have a translation built in.
  for (std::size_t i = 0; i < kWindowTranslationCount && !InOwnLanguage(); ++i) {
    if (kWindowTranslations[i].language != language) continue;
    windowTexts = new QTranslator(&app);
    if (windowTexts->load(kWindowTranslations[i].qm, static_cast<int>(kWindowTranslations[i].size))) {
      QApplication::installTranslator(windowTexts);
    } else {
      delete windowTexts;
      windowTexts = nullptr;
    }
  }
}

void SetUpApplication(QApplication& app) {
  app.setStyle(new MurelkaStyle(QApplication::style()->name()));  // the application owns it
  InstallTranslations(app);
  // Message boxes, pop-up menus and Qt's dialogs in the windows' own face.
  QApplication::setFont(JapaneseFixedFont(9.75));
  QApplication::setWindowIcon(SatelliteIcon());
  app.installEventFilter(new EnterKeyFilter(&app));  // Enter presses the focused button, as Space does
}

}  // namespace murelka
