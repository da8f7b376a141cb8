// Stores filled from the dumps that the chart tests use.
#pragma once

#include <gtest/gtest.h>

#include <QPointF>
#include <QStringList>
#include <QXmlStreamReader>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "files/dump_file.h"
#include "analysis/store.h"

namespace murelka::testing {

inline std::string SourcePath(const std::string& relative) { return std::string(MURELKA_SOURCE_DIR) + "/" + relative; }
// Two frames, the sample that comes with the program.
inline const std::string kSampleDump = SourcePath("samples/sample2.txt");
// Twenty frames whose analogue values wander from frame to frame.
inline const std::string kTwentyFrameDump = SourcePath("tests/data/twenty_frames.txt");
// A copy of the CW beacon, three frames; its 5C (structure temperature 1) is
// garbled in frame 2.
inline const std::string kCwCopy = SourcePath("samples/cw-sample.txt");

// Analyses the dump into `store`; the dump must be accepted.
inline void Analyse(TelemetryStore& store, const std::string& path) {
  const DumpLoad load = LoadDumpFile(path);
  ASSERT_TRUE(load.ok) << path << ": " << load.reason;
  const AnalysisOutcome outcome = RunAnalysis(store, load.bytes);
  ASSERT_TRUE(outcome.accepted) << path;
  ASSERT_FALSE(outcome.report.empty()) << path;
}

// What an SVG picture of murelka-graph holds: its view box and title, its
// text runs in document order (one text may come in several runs, one per
// script), and the centres of the circles filled red (the markers).
struct SvgContent {
  QString viewBox, title;
  QStringList texts;
  std::vector<QPointF> redCircles;
};
inline SvgContent ReadSvg(const QByteArray& svg) {
  SvgContent content;
  QXmlStreamReader xml(svg);
  std::vector<QString> fills;  // of each open element, inherited from the group
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QString fill = xml.attributes().value("fill").toString();
      fills.push_back(fill.isEmpty() && !fills.empty() ? fills.back() : fill);
      if (xml.name() == u"svg") content.viewBox = xml.attributes().value("viewBox").toString();
      if (xml.name() == u"title")
        content.title = xml.readElementText(), fills.pop_back();
      else if (xml.name() == u"text")
        content.texts << xml.readElementText(), fills.pop_back();
      else if (xml.name() == u"circle" && fills.back().compare("#ff0000", Qt::CaseInsensitive) == 0)
        content.redCircles.emplace_back(xml.attributes().value("cx").toDouble(),
                                        xml.attributes().value("cy").toDouble());
    } else if (xml.isEndElement()) {
      fills.pop_back();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return content;
}

}  // namespace murelka::testing
