// File names as the windows show them and as the disk holds them. A name on
// disk is bytes: mostly UTF-8, but names from an archive or a stick made on
// Windows are code page 932. The windows show each name decoded by what it is
// and go back to the very bytes on disk whenever they touch the file.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace murelka {

// A name's bytes as the windows show them: as UTF-8 when they are UTF-8,
// otherwise as code page 932 when they are that, otherwise as Latin-1.
QString ShownName(const QByteArray& bytes);

// The bytes on disk of a path as shown: each of its parts as UTF-8 when
// something of that name exists, otherwise as code page 932 or else as
// Latin-1 when something of that name exists, otherwise as UTF-8 (a name
// still to be made).
QByteArray DiskPath(const QString& shown);

// The program's current folder as shown (QDir::currentPath() cannot show a
// folder whose name is not UTF-8).
QString CurrentFolder();

// What a path names now, links followed.
enum class FileKind { Missing, RegularFile, Folder, Other };
FileKind KindOf(const QByteArray& path);
// True when the path itself exists (a link that leads nowhere too).
bool Exists(const QByteArray& path);

// A folder the user may list and enter.
bool OpenableFolder(const QByteArray& path);

struct FolderEntry {
  QString shown;
  QByteArray bytes;  // the name on disk
  FileKind kind = FileKind::Missing;
};
// The entries of a folder other than "." and "..", in no particular order;
// none when it cannot be read. Only names and kinds are looked at: no file is
// opened.
std::vector<FolderEntry> ReadFolder(const QByteArray& folder);

}  // namespace murelka
