// The listening window's table of the frames copied so far: a column a frame,
// a row for each channel of the CW beacon that has an engineering value, the
// values as the report gives them (the CW copy's analysis, analysis/cw.h),
// "--" where the copy has no value.
#pragma once

#include <QTableWidget>

#include <string>

namespace murelka {

class FrameValuesTable : public QTableWidget {
  Q_OBJECT

 public:
  explicit FrameValuesTable(QWidget* parent = nullptr);

  // A frame's line of the copy ("HI HI 8A 03 ..."), as a new column scrolled
  // into view; a line in which the CW copy's reading finds no frame adds none.
  void AddFrame(const std::string& line);
  // No frames again.
  void Clear();
};

}  // namespace murelka
