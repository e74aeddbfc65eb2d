#include "window/cups/media_codes.h"

#include <QStringList>

namespace vorn {
namespace {

// The sizes Windows knows, by the PWG class and name that begin a keyword.
struct KnownPaper {
  std::string_view prefix;
  std::int16_t code;
  const char* name;
};
constexpr KnownPaper kKnownPapers[] = {
    {"na_letter_", DMPAPER_LETTER, "Letter"},
    {"na_legal_", DMPAPER_LEGAL, "Legal"},
    {"na_executive_", DMPAPER_EXECUTIVE, "Executive"},
    {"na_ledger_", DMPAPER_TABLOID, "Tabloid"},
    {"na_invoice_", DMPAPER_STATEMENT, "Statement"},
    {"na_foolscap_", DMPAPER_FOLIO, "Folio"},
    {"iso_a3_", DMPAPER_A3, "A3"},
    {"iso_a4_", DMPAPER_A4, "A4"},
    {"iso_a5_", DMPAPER_A5, "A5"},
    {"iso_a6_", DMPAPER_A6, "A6"},
    {"jis_b4_", DMPAPER_B4, "B4 (JIS)"},
    {"jis_b5_", DMPAPER_B5, "B5 (JIS)"},
    {"iso_b5_", DMPAPER_ENV_B5, "Envelope B5"},
    {"na_number-10_", DMPAPER_ENV_10, "Envelope #10"},
    {"iso_dl_", DMPAPER_ENV_DL, "Envelope DL"},
    {"iso_c4_", DMPAPER_ENV_C4, "Envelope C4"},
    {"iso_c5_", DMPAPER_ENV_C5, "Envelope C5"},
    {"iso_c6_", DMPAPER_ENV_C6, "Envelope C6"},
    {"na_monarch_", DMPAPER_ENV_MONARCH, "Envelope Monarch"},
};

const KnownPaper* FindKnownPaper(std::string_view media) {
  for (const KnownPaper& known : kKnownPapers)
    if (media.starts_with(known.prefix)) return &known;
  return nullptr;
}

struct KnownBin {
  std::string_view source;
  std::int16_t code;
};
constexpr KnownBin kKnownBins[] = {
    {"auto", DMBIN_AUTO},         {"main", DMBIN_UPPER},
    {"top", DMBIN_UPPER},         {"middle", DMBIN_MIDDLE},
    {"bottom", DMBIN_LOWER},      {"manual", DMBIN_MANUAL},
    {"envelope", DMBIN_ENVELOPE}, {"large-capacity", DMBIN_LARGECAPACITY},
};

bool IsCustom(std::string_view media) { return media.starts_with("custom_"); }

// "small-photo" reads "Small Photo".
QString Words(std::string_view keyword) {
  QString words = QString::fromUtf8(keyword).replace('-', ' ');
  for (qsizetype i = 0; i < words.size(); ++i)
    if (i == 0 || words[i - 1] == ' ') words[i] = words[i].toUpper();
  return words;
}

}  // namespace

std::int16_t MediaCodes::PaperCode(std::string_view media) {
  if (IsCustom(media)) return DMPAPER_USER;
  const KnownPaper* known = FindKnownPaper(media);
  return known != nullptr ? known->code : FNextPaper++;
}

std::int16_t MediaCodes::BinCode(std::string_view source) {
  for (const KnownBin& known : kKnownBins)
    if (source == known.source) return known.code;
  return FNextBin++;
}

QString PaperName(std::string_view media) {
  if (IsCustom(media)) return "Custom";
  if (const KnownPaper* known = FindKnownPaper(media)) return known->name;
  // class_name_size: the name and the size tell the paper.
  const QStringList parts = QString::fromUtf8(media).split('_');
  if (parts.size() < 3) return QString::fromUtf8(media);
  return Words(parts[1].toStdString()) + ' ' + parts.last();
}

QString BinName(std::string_view source) {
  if (source == "auto") return "Automatic";
  if (source == "manual") return "Manual Feed";
  return Words(source);
}

}  // namespace vorn
