/*
 * Builds what the chooser's lists show. NameFilters turns the file-type pattern into wildcard
 * expressions, and VisibleEntries filters and sorts ReadFolder's entries. Ancestry and FolderLabel
 * give the folder list its chain of folders and the line for each.
 */
#include "ui/folder_listing.h"

#include <QDir>
#include <algorithm>

namespace murelka {

std::vector<QRegularExpression> NameFilters(QString pattern) {
  std::vector<QRegularExpression> filters;
  const qsizetype open = pattern.indexOf(QLatin1Char('(')), close = pattern.lastIndexOf(QLatin1Char(')'));
  // For "録音 (*.wav *.flac)" this keeps "*.wav *.flac" and makes it "*.wav;*.flac", so the split
  // below gives two patterns.
  if (open >= 0 && close > open)
    pattern = pattern.mid(open + 1, close - open - 1).replace(QLatin1Char(' '), QLatin1Char(';'));
  for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString trimmed = part.trimmed();
    // As a Qt wildcard "*.*" needs a dot in the name, so it becomes "*" to take "README" as well.
    filters.push_back(QRegularExpression::fromWildcard(trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed,
                                                       Qt::CaseInsensitive));
  }
  // A pattern with no parts, such as an empty one or "()", lists every name.
  if (filters.empty()) filters.push_back(QRegularExpression::fromWildcard(QStringLiteral("*")));
  return filters;
}

QStringList Ancestry(const QString& path) {
  // The root is "/", or on Windows a drive's "C:/" (Qt's names use '/').
  const bool drive = path.size() >= 2 && path[1] == QLatin1Char(':') && path[0] != QLatin1Char('/');
  const QString root = drive ? path.left(2) + QLatin1Char('/') : QStringLiteral("/");
  QStringList chain{root};
  QString walked = root.chopped(1);
  // For "C:/Data/logs" the chain is "C:/", "C:/Data", "C:/Data/logs". walked starts without the
  // root's slash so that no name gets a doubled one.
  for (const QString& part : path.mid(drive ? 2 : 0).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    walked += QLatin1Char('/') + part;
    chain << walked;
  }
  return chain;
}

std::vector<FolderEntry> VisibleEntries(const QString& folder, FileKind kind) {
  std::vector<FolderEntry> entries;
  for (FolderEntry& entry : ReadFolder(DiskPath(folder)))
    if (entry.kind == kind && !entry.bytes.startsWith('.')) entries.push_back(std::move(entry));
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    const int order = QString::compare(a.shown, b.shown, Qt::CaseInsensitive);
    // Names equal but for case, such as "a.txt" and "A.txt", fall back to their bytes, so their
    // order is fixed.
    return order != 0 ? order < 0 : a.bytes < b.bytes;
  });
  return entries;
}

QString FolderLabel(const QString& path) {
  const QString name = QDir(path).dirName();
  // A root, or a path with no last name, shows as the whole path in the platform's separators.
  return QDir(path).isRoot() || name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

}  // namespace murelka
