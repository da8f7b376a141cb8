#include "ui/file_chooser.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "files/atomic_write.h"
#include "files/file_identity.h"
#include "ui/app_context.h"
#include "ui/file_names.h"
#include "ui/folder_listing.h"
#include "ui/messages.h"
#include "ui/window_rules.h"
#include "ui/window_text.h"
#include "platform/system.h"

namespace murelka {

namespace {

struct ModeLook {
  const char* caption;
  bool nameBoxGrey;  // OpenDump: pick from the list; the other modes: type a name
};

ModeLook LookOf(ChooserMode mode) {
  switch (mode) {
    case ChooserMode::OpenDump: return {QT_TRANSLATE_NOOP("murelka", "murelka データ加工ファイルの選択"), true};
    case ChooserMode::ReportText:
      return {QT_TRANSLATE_NOOP("murelka", "murelka 解析ファイルに名前を付けて保存"), false};
    case ChooserMode::ChartText: return {QT_TRANSLATE_NOOP("murelka", "murelka グラフに名前を付けて保存"), false};
    case ChooserMode::GraphPicture: return {QT_TRANSLATE_NOOP("murelka", "murelka グラフに名前を付けて保存"), false};
  }
  return {QT_TRANSLATE_NOOP("murelka", "murelka ファイル OPEN / SAVE"), false};
}

void SetBoxColour(QWidget* box, QPalette::ColorRole role) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, palette.color(role));
  box->setPalette(palette);
}

bool Readable(const QString& path) { return OpenableFolder(DiskPath(path)); }

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The program's current folder, by its bytes on disk.
void MakeCurrent(const QString& folder) { platform::ChangeFolder(DiskPath(folder).toStdString()); }

}  // namespace

QString ChooserModeName(ChooserMode mode) {
  switch (mode) {
    case ChooserMode::OpenDump: return QStringLiteral("OpenDump");
    case ChooserMode::ReportText: return QStringLiteral("ReportText");
    case ChooserMode::ChartText: return QStringLiteral("ChartText");
    case ChooserMode::GraphPicture: return QStringLiteral("GraphPicture");
  }
  return {};
}

FileChooser::FileChooser(AppContext& ctx, QWidget& opener, ChooserMode mode, ChooserTarget target)
    : QDialog(&opener), ctx_(ctx), mode_(mode), target_(std::move(target)) {
  setObjectName(QStringLiteral("FileChooser"));
  setFont(JapaneseFixedFont(9.75));
  setProperty("chooserMode", ChooserModeName(mode));

  driveCombo = new QComboBox(this);
  driveCombo->setObjectName(QStringLiteral("driveCombo"));
  driveCombo->setGeometry(TwipsRect(240, 240, 3360, 390));
  folderList = new QListWidget(this);
  folderList->setObjectName(QStringLiteral("folderList"));
  folderList->setGeometry(TwipsRect(240, 750, 3360, 3090));
  fileList = new QListWidget(this);
  fileList->setObjectName(QStringLiteral("fileList"));
  fileList->setGeometry(TwipsRect(3840, 240, 3510, 3600));
  fileList->setSelectionMode(QAbstractItemView::SingleSelection);
  fileNameLabel = new QLabel(tr("ファイル名："), this);
  fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
  fileNameLabel->setGeometry(TwipsRect(240, 4140, 1500, 330));
  nameEdit = new QLineEdit(this);
  nameEdit->setObjectName(QStringLiteral("nameEdit"));
  nameEdit->setGeometry(TwipsRect(1740, 4080, 5610, 420));
  okButton = new QPushButton(tr("ＯＫ"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setGeometry(TwipsRect(2160, 4800, 1575, 555));
  backButton = new QPushButton(tr("戻る"), this);
  backButton->setObjectName(QStringLiteral("backButton"));
  backButton->setGeometry(TwipsRect(3960, 4800, 1575, 555));
  endButton = new QPushButton(tr("終了"), this);
  endButton->setObjectName(QStringLiteral("endButton"));
  endButton->setGeometry(TwipsRect(5760, 4800, 1575, 555));
  for (QPushButton* button : {okButton, backButton, endButton}) button->setAutoDefault(false);
  okButton->setDefault(true);

  // What ShowChooser prepares: caption, empty name, the box colours of the mode.
  const ModeLook look = LookOf(mode);
  SetBoxColour(driveCombo, QPalette::Base);
  SetBoxColour(folderList, QPalette::Base);
  SetBoxColour(nameEdit, look.nameBoxGrey ? QPalette::Button : QPalette::Base);
  SetBoxColour(fileList, look.nameBoxGrey ? QPalette::Base : QPalette::Button);
  nameEdit->clear();

  connect(driveCombo, &QComboBox::activated, this, &FileChooser::DriveChanged);
  connect(folderList, &QListWidget::itemDoubleClicked, this, &FileChooser::FolderActivated);
  folderList->installEventFilter(this);
  connect(fileList, &QListWidget::itemSelectionChanged, this, &FileChooser::FileClicked);
  connect(fileList, &QListWidget::itemDoubleClicked, this, [this] { okButton->click(); });
  connect(okButton, &QPushButton::clicked, this, &FileChooser::Ok);
  connect(backButton, &QPushButton::clicked, this, &FileChooser::Back);
  connect(endButton, &QPushButton::clicked, this, [this] { ctx_.ui.endProgram(); });

  // The lists start at the program's current directory, or where the user
  // may not read that, at the home folder or the root.
  FillDrives();
  QString start = QDir::rootPath();
  for (const QString& candidate : {CurrentFolder(), QDir::homePath()}) {
    if (Readable(candidate)) {
      start = candidate;
      break;
    }
  }
  dirPath_ = QDir::cleanPath(QDir(start).absolutePath());
  setDirPath(dirPath_);

  SetUpSubWindow(*this, WindowText(look.caption), 7590, 5595);
  // What the user types as soon as the chooser opens is the file name.
  nameEdit->setFocus();
}

bool FileChooser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == folderList && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      FolderActivated();  // Enter opens the folder, like a double click
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FileChooser::keyPressEvent(QKeyEvent* event) {
  if (!PressCancelOnEscape(*event, *backButton)) QDialog::keyPressEvent(event);
}

void FileChooser::FillDrives() {
  QList<QStorageInfo> volumes;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && QFileInfo(volume.rootPath()).isDir()) volumes << volume;
  }
  // The root file system first (drive letters in order on Windows), then the
  // other mount points in name order.
  std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
    if (a.isRoot() != b.isRoot()) return a.isRoot();
    return a.rootPath() < b.rootPath();
  });
  driveCombo->clear();
  for (const QStorageInfo& volume : volumes) driveCombo->addItem(Native(volume.rootPath()), volume.rootPath());
  if (driveCombo->count() == 0) driveCombo->addItem(Native(QDir::rootPath()), QDir::rootPath());
}

void FileChooser::DriveChanged(int index) {
  const QString root = driveCombo->itemData(index).toString();
  const QStorageInfo volume(root);
  if (!volume.isReady() || !Readable(root)) {
    ctx_.ui.complain(this, tr("ドライブ %1 は使用できません。").arg(Native(root)));
    driveCombo->setCurrentIndex(driveIndex_);
    return;
  }
  if (!setDirPath(root)) driveCombo->setCurrentIndex(driveIndex_);
}

void FileChooser::FolderActivated() {
  const QListWidgetItem* item = folderList->currentItem();
  if (item != nullptr) setDirPath(item->data(Qt::UserRole).toString());
}

bool FileChooser::setDirPath(const QString& path) {
  const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
  if (!Readable(absolute)) {
    ctx_.ui.complain(this, tr("フォルダ %1 を開けません。").arg(Native(absolute)));
    // The folder list marks the folder the file list shows, not the refused one.
    for (int row = 0; row < folderList->count(); ++row)
      if (folderList->item(row)->data(Qt::UserRole).toString() == dirPath_) folderList->setCurrentRow(row);
    return false;
  }
  dirPath_ = absolute;

  // The directory list: the folder's ancestors from the root, the folder
  // itself (open), then its subfolders, each level indented further. Two
  // blanks a level, less in deep folders: the subfolders' indent stays within
  // kMaxIndent blanks, so that the names stay in sight.
  constexpr int kMaxIndent = 12;
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  folderList->clear();
  const QStringList chain = Ancestry(dirPath_);
  const int levels = static_cast<int>(chain.size());
  auto indentOf = [levels](int level) {
    return QString(levels * 2 <= kMaxIndent ? level * 2 : level * kMaxIndent / levels, QLatin1Char(' '));
  };
  for (int level = 0; level < levels; ++level) {
    auto* item = new QListWidgetItem(open, indentOf(level) + FolderLabel(chain[level]), folderList);
    item->setData(Qt::UserRole, chain[level]);
  }
  folderList->setCurrentRow(levels - 1);
  const QString indent = indentOf(levels);
  const QString prefix = dirPath_.endsWith(QLatin1Char('/')) ? dirPath_ : dirPath_ + QLatin1Char('/');
  for (const FolderEntry& folder : VisibleEntries(dirPath_, FileKind::Folder)) {
    auto* item = new QListWidgetItem(closed, indent + folder.shown, folderList);
    item->setData(Qt::UserRole, prefix + folder.shown);
  }

  // The drive list follows the folder (the nearest folder up whose name the
  // volume lookup can take).
  QStorageInfo volume;
  for (auto folder = chain.crbegin(); folder != chain.crend() && !volume.isValid(); ++folder)
    volume = QStorageInfo(*folder);
  const int index = driveCombo->findData(volume.rootPath());
  if (index >= 0) driveCombo->setCurrentIndex(index);
  driveIndex_ = driveCombo->currentIndex();

  FillFiles();
  return true;
}

void FileChooser::FillFiles() {
  filling_ = true;
  fileList->clear();
  // Regular files and links to them only: a pipe or a device would hold the
  // windows up when opened.
  const std::vector<QRegularExpression> filters = NameFilters(ctx_.filePattern);
  for (const FolderEntry& file : VisibleEntries(dirPath_, FileKind::RegularFile)) {
    if (std::none_of(filters.begin(), filters.end(),
                     [&](const QRegularExpression& filter) { return filter.match(file.shown).hasMatch(); }))
      continue;
    auto* item = new QListWidgetItem(file.shown, fileList);
    item->setData(Qt::UserRole, file.bytes);
  }
  filling_ = false;
}

QString FileChooser::selectedFileName() const {
  const QList<QListWidgetItem*> selected = fileList->selectedItems();
  return selected.isEmpty() ? QString() : selected.front()->text();
}

void FileChooser::FileClicked() {
  if (filling_) return;
  nameEdit->setText(selectedFileName());
  if (!nameEdit->text().isEmpty()) MakeCurrent(dirPath_);
}

QByteArray FileChooser::DiskPathOf(const QString& name, const QString& fullPath) const {
  // The entry picked in the list is that very file, whatever other name the
  // same text could stand for on disk.
  const QList<QListWidgetItem*> selected = fileList->selectedItems();
  if (!selected.isEmpty() && selected.front()->text() == name) {
    const QByteArray folder = DiskPath(dirPath_);
    return (folder.endsWith('/') ? folder : folder + '/') + selected.front()->data(Qt::UserRole).toByteArray();
  }
  return DiskPath(QDir::fromNativeSeparators(fullPath));
}

void FileChooser::Ok() {
  const QString name = nameEdit->text();
  // Blanks alone are no name either when saving (a file named with blanks
  // only is one nobody meant).
  if (name.isEmpty() || (mode_ != ChooserMode::OpenDump && name.trimmed().isEmpty())) {
    ctx_.ui.beep();
    return;
  }
  MakeCurrent(dirPath_);
  if (name.startsWith(QLatin1Char('*'))) return;  // a pattern, not a file name

  QString folder = Native(dirPath_);
  if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
  const QString fullPath = QDir::isAbsolutePath(name) ? Native(name) : folder + name;

  // The windows read and write regular files only: a pipe or a device would
  // hold them up until someone else writes or reads. (A folder named for a
  // save gets the reason from the write.)
  const QByteArray diskPath = DiskPathOf(name, fullPath);
  const FileKind kind = KindOf(diskPath);
  if (mode_ == ChooserMode::OpenDump && kind == FileKind::Folder) {
    // A folder typed where a dump is asked for: the lists go there.
    if (setDirPath(QDir::fromNativeSeparators(fullPath))) nameEdit->clear();
    return;
  }
  if (kind == FileKind::Other) {
    ctx_.ui.complain(this, WindowText(kNotRegularFileMessage) + QLatin1Char('\n') + fullPath);
    return;
  }
  // A dump that is not there (a name mistyped): said here, and the chooser
  // stays open with the name, to be mended.
  if (const platform::PathStatus status = platform::StatusOf(diskPath.toStdString());
      mode_ == ChooserMode::OpenDump && kind == FileKind::Missing && !status.found) {
    const QString reason = QString::fromLocal8Bit(std::strerror(status.error));
    ctx_.ui.complain(this, WindowText(kCannotReadMessage) + QLatin1Char('\n') + fullPath + QLatin1Char('\n') + reason);
    return;
  }

  QString previousCaption;
  if (ctx_.showDumpPath) {
    previousCaption = ctx_.shownDumpPath();
    ctx_.showDumpPath(fullPath);
  }

  if (mode_ == ChooserMode::OpenDump) {
    // A dump named by its full path makes its own folder the current one,
    // where the saves that follow begin.
    if (QDir::isAbsolutePath(name)) MakeCurrent(QFileInfo(fullPath).absolutePath());
    chosenName_ = fullPath;  // analysed once this window is gone (result/open_dump.h)
    done(QDialog::Accepted);
    return;
  }

  // The dump that the windows show is never replaced by what they save from it.
  if (ctx_.dumpFile.known && IdentityOf(diskPath.toStdString()) == ctx_.dumpFile) {
    ctx_.ui.complain(this, WindowText(kDumpNotReplacedMessage) + QLatin1Char('\n') + fullPath);
    if (ctx_.showDumpPath) ctx_.showDumpPath(previousCaption);
    return;
  }

  // A file of that name is replaced only when the user says so, however the
  // name was given (typed, a full path, picked in the list).
  if (Exists(diskPath) && kind != FileKind::Folder && !ctx_.ui.ask(this, tr("上書き保存しますか？"))) return;

  switch (mode_) {
    case ChooserMode::ReportText:
    case ChooserMode::ChartText:
      if (!WriteText(target_.text ? target_.text() : QString(), diskPath, fullPath)) {
        // Nothing was saved: the result window keeps naming what it named.
        if (ctx_.showDumpPath) ctx_.showDumpPath(previousCaption);
        return;
      }
      chosenName_ = fullPath;
      break;
    case ChooserMode::GraphPicture: chosenName_ = name; break;
    case ChooserMode::OpenDump: break;
  }
  done(QDialog::Accepted);
}

bool FileChooser::WriteText(const QString& text, const QByteArray& diskPath, const QString& shownPath) {
  std::string reason;
  if (SaveText(diskPath.toStdString(), text.toStdString(), reason)) return true;
  ctx_.ui.complain(this, SaveFailedMessage(shownPath, QString::fromLocal8Bit(reason.c_str())));
  return false;
}

void FileChooser::Back() { done(QDialog::Rejected); }

QString ShowChooser(AppContext& ctx, QWidget& opener, ChooserMode mode, const ChooserTarget& target) {
  FileChooser chooser(ctx, opener, mode, target);
  ctx.ui.showModal(chooser);
  return chooser.chosenName();
}

}  // namespace murelka
