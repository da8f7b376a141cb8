// The line graph picture: a Windows bitmap of 24 bits per pixel, read back byte
// by byte, or PNG for a name that asks for it.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "analysis/items.h"
#include "chart_fixture.h"
#include "drawing/bmp_file.h"
#include "drawing/graph_drawing.h"
#include "drawing/picture_file.h"

namespace murelka {
namespace {

std::uint32_t Le(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BmpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Analyse(store_, testing::kTwentyFrameDump);
    image_ = InitialGraphImage(store_, kItems[2].title);
  }
  TelemetryStore store_;
  QImage image_;
};

TEST_F(BmpFile, HeadersAndBottomUpPaddedRowsHoldTheImage) {
  const std::string bytes = EncodeBmp24(image_);
  const std::size_t stride = 1980;  // 659 pixels of 3 bytes, padded to a multiple of 4
  ASSERT_EQ(bytes.size(), 54 + stride * 488);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(Le(bytes, 2, 4), bytes.size());
  EXPECT_EQ(Le(bytes, 10, 4), 54u);   // pixels right after the two headers
  EXPECT_EQ(Le(bytes, 14, 4), 40u);   // BITMAPINFOHEADER
  EXPECT_EQ(Le(bytes, 18, 4), 659u);  // width
  EXPECT_EQ(Le(bytes, 22, 4), 488u);  // height, positive: bottom row first
  EXPECT_EQ(Le(bytes, 26, 2), 1u);    // planes
  EXPECT_EQ(Le(bytes, 28, 2), 24u);   // bits per pixel
  EXPECT_EQ(Le(bytes, 30, 4), 0u);    // no compression
  EXPECT_EQ(Le(bytes, 34, 4), stride * 488);
  EXPECT_EQ(Le(bytes, 46, 4), 0u);  // no palette

  int mismatches = 0;
  for (int y = 0; y < 488; ++y) {
    const std::size_t row = 54 + stride * (487 - y);
    for (int x = 0; x < 659; ++x) {
      const QRgb p = image_.pixel(x, y);
      const std::size_t at = row + 3 * x;
      const QRgb stored = qRgb(static_cast<unsigned char>(bytes[at + 2]), static_cast<unsigned char>(bytes[at + 1]),
                               static_cast<unsigned char>(bytes[at]));
      if (stored != p && ++mismatches < 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
    EXPECT_EQ(bytes.substr(row + 3 * 659, 3), std::string(3, '\0')) << "padding of row " << y;
  }
  EXPECT_EQ(mismatches, 0);

  // Another reader sees the same picture.
  const QImage decoded = QImage::fromData(QByteArray::fromStdString(bytes), "BMP");
  EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), image_);
}

// A name ending in .png (any case) gets PNG; every other name BMP.
TEST_F(BmpFile, WrittenAsPngForPngNamesAndAsBmpForEveryOther) {
  QTemporaryDir dir;
  const QByteArray bmp = QByteArray::fromStdString(EncodeBmp24(image_));
  const struct {
    const char* name;
    bool png;
  } cases[] = {{"graph.bmp", false}, {"graph", false},     {"graph.txt", false}, {"グラフ.BMP", false},
               {"graph.png", true},  {"グラフ.PNG", true}, {"graph.Png", true},  {"graph.png.bmp", false},
               {"png", false},       {"graph.png ", false}};
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromUtf8(c.name));
    QString reason;
    ASSERT_TRUE(WriteGraphPicture(path, image_, reason)) << c.name << ": " << reason.toStdString();
    const QByteArray written = ReadAll(path);
    if (!c.png) {
      EXPECT_EQ(written, bmp) << c.name;
      continue;
    }
    // The PNG signature, an IHDR of the image's size, and the same pixels read back.
    EXPECT_TRUE(written.startsWith("\x89PNG\r\n\x1a\n")) << c.name;
    const std::string bytes = written.toStdString();
    ASSERT_GE(bytes.size(), 24u) << c.name;
    EXPECT_EQ(bytes.substr(12, 4), "IHDR") << c.name;
    EXPECT_EQ(static_cast<unsigned char>(bytes[18]) << 8 | static_cast<unsigned char>(bytes[19]), 659) << c.name;
    EXPECT_EQ(static_cast<unsigned char>(bytes[22]) << 8 | static_cast<unsigned char>(bytes[23]), 488) << c.name;
    EXPECT_LT(written.size(), bmp.size() / 10) << c.name << ": a line drawing compresses well";
    EXPECT_EQ(QImage::fromData(written, "PNG").convertToFormat(QImage::Format_RGB32), image_) << c.name;
  }
  // An existing file is replaced whole.
  const QString path = dir.filePath("graph");
  QImage blank = NewGraphImage();
  QString reason;
  ASSERT_TRUE(WriteGraphPicture(path, blank, reason));
  EXPECT_EQ(ReadAll(path), QByteArray::fromStdString(EncodeBmp24(blank)));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 10) << "no temporary left";
}

TEST_F(BmpFile, AFileThatCannotBeWrittenGivesAReasonAndLeavesThingsAlone) {
  QTemporaryDir dir;
  const QString plain = dir.filePath("plain");
  {
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
  }
  QDir(dir.path()).mkdir("folder");
  for (const QString& path :
       {dir.filePath("missing/graph.bmp"), plain + "/graph.bmp", dir.filePath("folder"), QString()}) {
    QString reason;
    EXPECT_FALSE(WriteGraphPicture(path, image_, reason)) << path.toStdString();
    EXPECT_FALSE(reason.isEmpty()) << path.toStdString();
  }
  EXPECT_EQ(ReadAll(plain), "keep me");
  EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
}

}  // namespace
}  // namespace murelka
