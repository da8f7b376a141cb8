#include "app/app_setup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QTranslator>

#include "app/picture.h"
#include "ui/window_rules.h"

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

// Qt's own texts (the buttons of the message boxes, the print dialog, the text
// boxes' context menu) in Japanese like the rest of the program, when Qt's
// Japanese translation is installed; in English otherwise.
void InstallJapaneseQtTexts(QApplication& app) {
  auto* qtTexts = new QTranslator(&app);
  if (qtTexts->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(qtTexts);
  else
    delete qtTexts;
}

}  // namespace

void SetUpApplication(QApplication& app) {
  app.setStyle(new MurelkaStyle(QApplication::style()->name()));  // the application owns it
  InstallJapaneseQtTexts(app);
  // Message boxes, pop-up menus and Qt's dialogs in the windows' own face.
  QApplication::setFont(JapaneseFixedFont(9.75));
  QApplication::setWindowIcon(SatelliteIcon());
}

}  // namespace murelka
