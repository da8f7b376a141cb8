// The file chooser: drive, directory and file lists, the name box, OK, back
// and end. Shown through ShowChooser (chooser.h).
#pragma once

#include <QDialog>
#include <QString>

#include "ui/chooser.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace murelka {

struct AppContext;

class FileChooser : public QDialog {
  Q_OBJECT

 public:
  FileChooser(AppContext& ctx, QWidget& opener, ChooserMode mode, ChooserTarget target);

  QComboBox* driveCombo;
  QListWidget* folderList;
  QListWidget* fileList;
  QLabel* fileNameLabel;
  QLineEdit* nameEdit;
  QPushButton* okButton;
  QPushButton* backButton;
  QPushButton* endButton;

  ChooserMode mode() const { return mode_; }
  // The directory that the directory list shows and the file list lists.
  QString dirPath() const { return dirPath_; }
  // Directory list change: shows `path` (and its files) when it can be read;
  // otherwise says so and keeps the folder shown before. True when shown.
  bool setDirPath(const QString& path);
  // The file list's selected file name ("" when none is selected).
  QString selectedFileName() const;
  // What OK chose (ShowChooser returns it); empty after back or end.
  QString chosenName() const { return chosenName_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillDrives();
  void DriveChanged(int index);
  void FolderActivated();
  void FillFiles();
  void FileClicked();
  void Ok();
  void Back();
  bool WriteText(const QString& text, const QByteArray& diskPath, const QString& shownPath);
  // The bytes on disk of the file that OK names (`name` as in nameEdit).
  QByteArray DiskPathOf(const QString& name, const QString& fullPath) const;

  AppContext& ctx_;
  ChooserMode mode_;
  ChooserTarget target_;
  QString dirPath_;
  QString chosenName_;
  int driveIndex_ = -1;
  bool filling_ = false;
};

}  // namespace murelka
