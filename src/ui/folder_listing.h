// What the chooser's lists show of a folder: its visible entries in order,
// the chain of folders above it, the pattern of the file list.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

#include "ui/file_names.h"

namespace murelka {

// The file list's pattern: "*.*" is every file, as on the classic file lists,
// whether the name has an extension or not. Letter case does not matter. A
// named filter ("録音 (*.wav *.flac)") lists the patterns in its parentheses.
std::vector<QRegularExpression> NameFilters(QString pattern);

// The folders from the root ("/", or a drive's "C:/") down to `path` (an
// absolute, clean path with '/' between names).
QStringList Ancestry(const QString& path);

// The entries of `folder` of one kind. Hidden names (a dot first) are left
// out, as the file lists always did; the rest in name order, letter case aside.
std::vector<FolderEntry> VisibleEntries(const QString& folder, FileKind kind);

// A folder's line in the folder list: its name, or the path of a root.
QString FolderLabel(const QString& path);

}  // namespace murelka
