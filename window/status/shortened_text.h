// Text shortened to fit a width on one line, "…" standing for what is left
// out. Widths are measured as a label draws the text: one line, tabs
// expanded to the next tab stop.
#pragma once

#include <QFontMetrics>
#include <QString>

namespace vorn {

// Where a text too long for its room loses characters.
enum class TEllipsis {
  End,     // at its end: "  Printing on Office La…"
  Path,    // before its last part, which stays whole where it fits:
           // "Current directory /home/us…/listing"; else at its end
  Middle,  // in its middle: "a_very_l…_name.txt"
};

// The flags a label draws its text with.
inline constexpr int kLabelTextFlags = Qt::TextSingleLine | Qt::TextExpandTabs;

// The width of text drawn on one line with tabs expanded.
int TextWidth(const QFontMetrics& metrics, const QString& text);

// text whole when it fits in width, otherwise shortened as mode says. A
// text that begins with lead keeps the lead whole ("Printing " before a
// shortened name) as long as the lead and "…" fit.
QString ShortenedText(const QFontMetrics& metrics, const QString& text, int width, TEllipsis mode,
                      const QString& lead = {});

}  // namespace vorn
