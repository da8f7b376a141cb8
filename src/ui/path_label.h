// The file-name labels of the result and bar chart windows: they hold a full
// path and show it with its folders cut in the middle ("/home/ob…/dawn/pass-0615.txt")
// when it is wider than the label, so that the file name itself stays in
// sight. The tool tip shows the whole path.
#pragma once

#include <QLabel>
#include <QString>

namespace murelka {

class PathLabel : public QLabel {
 public:
  explicit PathLabel(QWidget* parent = nullptr);

  void setPath(const QString& path);
  QString path() const { return path_; }

  // The width the label's text may take.
  int textWidth() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ShowPath();

  QString path_;
};

}  // namespace murelka
