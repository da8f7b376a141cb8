// File names on Windows: the system keeps them in UTF-16, so a name is
// always its UTF-8 here (what the files module turns back into UTF-16); no
// name on disk is code page 932 bytes.
#include "ui/file_names.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "analysis/codepage.h"
#include "platform/system.h"

namespace murelka {

QString ShownName(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

bool Exists(const QByteArray& path) {
  return platform::StatusOf(path.toStdString()).found || QFileInfo(QString::fromUtf8(path)).isSymLink();
}

QByteArray DiskPath(const QString& shown) { return shown.toUtf8(); }

QString CurrentFolder() { return QDir::currentPath(); }

FileKind KindOf(const QByteArray& path) {
  const platform::PathStatus status = platform::StatusOf(path.toStdString());
  if (!status.found) return FileKind::Missing;
  if (status.regular) return FileKind::RegularFile;
  if (status.folder) return FileKind::Folder;
  return FileKind::Other;
}

bool OpenableFolder(const QByteArray& path) {
  return KindOf(path) == FileKind::Folder && QDir(QString::fromUtf8(path)).isReadable();
}

std::vector<FolderEntry> ReadFolder(const QByteArray& folder) {
  std::vector<FolderEntry> entries;
  const QByteArray prefix = folder.endsWith('/') || folder.endsWith('\\') ? folder : folder + '/';
  QDirIterator it(QString::fromUtf8(folder), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    const QByteArray name = it.fileName().toUtf8();
    entries.push_back({it.fileName(), name, KindOf(prefix + name)});
  }
  return entries;
}

}  // namespace murelka
