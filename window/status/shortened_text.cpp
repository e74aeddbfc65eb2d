#include "window/status/shortened_text.h"

#include <algorithm>
#include <functional>

namespace vorn {
namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// A cut at position must not split a character made of two UTF-16 units.
qsizetype HeadCut(const QString& text, qsizetype position) {
  if (position > 0 && position < text.size() && text[position - 1].isHighSurrogate()) --position;
  return position;
}

qsizetype TailCut(const QString& text, qsizetype position) {
  if (position > 0 && position < text.size() && text[position].isLowSurrogate()) ++position;
  return position;
}

// The largest count in 0 to most for which fits holds (fits(0) is taken as
// true); widths grow with the count, so a binary search finds it.
qsizetype MostThatFits(qsizetype most, const std::function<bool(qsizetype)>& fits) {
  qsizetype low = 0;
  while (low < most) {
    const qsizetype middle = low + (most - low + 1) / 2;
    if (fits(middle))
      low = middle;
    else
      most = middle - 1;
  }
  return low;
}

QString CutEnd(const QFontMetrics& metrics, const QString& lead, const QString& text,
               const QString& tail, int width) {
  const auto shown = [&](qsizetype count) {
    return lead + text.left(HeadCut(text, count)) + kEllipsis + tail;
  };
  return shown(MostThatFits(
      text.size(), [&](qsizetype count) { return TextWidth(metrics, shown(count)) <= width; }));
}

QString CutMiddle(const QFontMetrics& metrics, const QString& lead, const QString& text,
                  int width) {
  const auto shown = [&](qsizetype count) {
    const qsizetype head = HeadCut(text, (count + 1) / 2);
    const qsizetype tail = TailCut(text, text.size() - count / 2);
    return lead + text.left(head) + kEllipsis + text.mid(std::max(head, tail));
  };
  return shown(MostThatFits(
      text.size(), [&](qsizetype count) { return TextWidth(metrics, shown(count)) <= width; }));
}

}  // namespace

int TextWidth(const QFontMetrics& metrics, const QString& text) {
  return metrics.size(kLabelTextFlags, text).width();
}

QString ShortenedText(const QFontMetrics& metrics, const QString& text, int width, TEllipsis mode,
                      const QString& lead) {
  if (TextWidth(metrics, text) <= width) return text;
  QString kept;
  QString rest = text;
  if (!lead.isEmpty() && text.startsWith(lead) && TextWidth(metrics, lead + kEllipsis) <= width) {
    kept = lead;
    rest = text.mid(lead.size());
  }
  switch (mode) {
    case TEllipsis::Middle:
      return CutMiddle(metrics, kept, rest, width);
    case TEllipsis::Path: {
      const qsizetype separator = std::max(rest.lastIndexOf(u'/'), rest.lastIndexOf(u'\\'));
      const QString last = separator < 0 ? QString() : rest.mid(separator);
      if (!last.isEmpty() && TextWidth(metrics, kept + kEllipsis + last) <= width)
        return CutEnd(metrics, kept, rest.left(separator), last, width);
      return CutEnd(metrics, kept, rest, QString(), width);
    }
    case TEllipsis::End:
      break;
  }
  return CutEnd(metrics, kept, rest, QString(), width);
}

}  // namespace vorn
