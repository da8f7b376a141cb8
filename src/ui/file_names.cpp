/*
 * Maps between file names as the windows show them and their bytes on disk, through POSIX calls.
 * ShownName decodes bytes for display, and DiskPath finds the bytes of a shown path by testing
 * each part in turn. KindOf, Exists and ReadFolder only look at entries and never open a file.
 */
#include "ui/file_names.h"

#include <dirent.h>
#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "analysis/codepage.h"

namespace murelka {

QString ShownName(const QByteArray& bytes) {
  return QString::fromStdString(
      NameAsUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

bool Exists(const QByteArray& path) {
  struct stat info {};
  return ::lstat(path.constData(), &info) == 0;
}

QByteArray DiskPath(const QString& shown) {
  const QByteArray utf8 = QFile::encodeName(shown);
  // A path that exists as UTF-8, or an empty one, is taken whole, with no part-by-part search.
  if (shown.isEmpty() || Exists(utf8)) return utf8;
  // Part by part from the start: the first part that exists in neither form
  // and everything after it stay UTF-8.
  QByteArray path = shown.startsWith(QLatin1Char('/')) ? QByteArray("/") : QByteArray();
  const QStringList parts = shown.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  bool found = true;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QByteArray asUtf8 = path + parts[i].toUtf8();
    // Once a part is found in no form, nothing below it can exist, so the later parts skip the
    // lookups and stay UTF-8.
    if (found && !Exists(asUtf8)) {
      const std::string cp932 = Utf8ToCp932(parts[i].toStdString());
      const QByteArray asCp932 = path + QByteArray(cp932.data(), static_cast<qsizetype>(cp932.size()));
      // Latin-1 is tried only when every character fits in a byte, since toLatin1 would replace
      // the others.
      const bool latin1 = std::all_of(parts[i].begin(), parts[i].end(), [](QChar c) { return c.unicode() <= 0xFF; });
      const QByteArray asLatin1 = path + parts[i].toLatin1();
      found = true;
      if (Exists(asCp932))
        path = asCp932;
      else if (latin1 && Exists(asLatin1))
        path = asLatin1;
      else
        found = false, path = asUtf8;
    } else {
      path = asUtf8;
    }
    // Empty parts were dropped, so "/a//b/" becomes "/a/b/": a slash between parts and a trailing
    // one only when the shown path had it.
    if (i + 1 < parts.size() || shown.endsWith(QLatin1Char('/'))) path += '/';
  }
  return path;
}

QString CurrentFolder() {
  char* folder = ::getcwd(nullptr, 0);
  // If getcwd fails, as after the current folder was removed, Qt's own path is used.
  if (folder == nullptr) return QDir::currentPath();
  const QString shown = ShownName(QByteArray(folder));
  std::free(folder);
  return shown;
}

FileKind KindOf(const QByteArray& path) {
  struct stat info {};
  // stat follows links: a link to a file is RegularFile, and a broken link is Missing even though
  // Exists (lstat) finds it.
  if (::stat(path.constData(), &info) != 0) return FileKind::Missing;
  if (S_ISREG(info.st_mode)) return FileKind::RegularFile;
  if (S_ISDIR(info.st_mode)) return FileKind::Folder;
  return FileKind::Other;
}

bool OpenableFolder(const QByteArray& path) {
  // Listing a folder needs read permission and entering it needs execute permission.
  return KindOf(path) == FileKind::Folder && ::access(path.constData(), R_OK | X_OK) == 0;
}

std::vector<FolderEntry> ReadFolder(const QByteArray& folder) {
  std::vector<FolderEntry> entries;
  DIR* dir = ::opendir(folder.constData());
  if (dir == nullptr) return entries;
  const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name == "." || name == "..") continue;
    entries.push_back({ShownName(name), name, KindOf(prefix + name)});
  }
  ::closedir(dir);
  return entries;
}

}  // namespace murelka
