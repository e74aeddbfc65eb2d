#include "engine/text/plain_forms.h"

#include <algorithm>
#include <iterator>

namespace vorn {
namespace {

constexpr PlainRange kPlainForms[] = {
    {0x00AD, 0x00AD, u'-'},   // soft hyphen
    {0x00B4, 0x00B4, u'\''},  // acute accent
    {0x00D0, 0x00D0, u'D'},   // eth
    {0x00D8, 0x00D8, u'O'},   // O with stroke
    {0x00F0, 0x00F0, u'd'},
    {0x00F8, 0x00F8, u'o'},
    {0x0110, 0x0110, u'D'},  // D with stroke
    {0x0111, 0x0111, u'd'},
    {0x0131, 0x0131, u'i'},  // dotless i
    {0x0141, 0x0141, u'L'},  // L with stroke
    {0x0142, 0x0142, u'l'},
    {0x02C6, 0x02C6, u'^'},    // modifier circumflex
    {0x02CB, 0x02CB, u'`'},    // modifier grave
    {0x02DC, 0x02DC, u'~'},    // small tilde
    {0x03BC, 0x03BC, 0x00B5},  // Greek mu: the micro sign
    {0x2000, 0x200A, u' '},    // en quad to hair space
    {0x2010, 0x2015, u'-'},    // hyphen, figure, en and em dash, bar
    {0x2018, 0x201B, u'\''},   // single quotes
    {0x201C, 0x201F, u'"'},    // double quotes
    {0x2022, 0x2022, 0x00B7},  // bullet: middle dot
    {0x202F, 0x202F, u' '},    // narrow no-break space
    {0x2032, 0x2032, u'\''},   // prime
    {0x2033, 0x2033, u'"'},    // double prime
    {0x2039, 0x2039, u'<'},    // single angle quotes
    {0x203A, 0x203A, u'>'},
    {0x205F, 0x205F, u' '},  // medium mathematical space
    {0x2212, 0x2212, u'-'},  // minus sign
    // Box drawing: heavy, dashed and rounded forms stand for the light
    // lines and corners that PC-8 has; those stand for - | + in Roman-8.
    {0x2500, 0x2500, u'-'},
    {0x2501, 0x2501, 0x2500},
    {0x2502, 0x2502, u'|'},
    {0x2503, 0x2503, 0x2502},
    {0x2504, 0x2505, 0x2500},
    {0x2506, 0x2507, 0x2502},
    {0x2508, 0x2509, 0x2500},
    {0x250A, 0x250B, 0x2502},
    {0x250C, 0x250C, u'+'},
    {0x250D, 0x250F, 0x250C},
    {0x2510, 0x2510, u'+'},
    {0x2511, 0x2513, 0x2510},
    {0x2514, 0x2514, u'+'},
    {0x2515, 0x2517, 0x2514},
    {0x2518, 0x2518, u'+'},
    {0x2519, 0x251B, 0x2518},
    {0x251C, 0x251C, u'+'},
    {0x251D, 0x2523, 0x251C},
    {0x2524, 0x2524, u'+'},
    {0x2525, 0x252B, 0x2524},
    {0x252C, 0x252C, u'+'},
    {0x252D, 0x2533, 0x252C},
    {0x2534, 0x2534, u'+'},
    {0x2535, 0x253B, 0x2534},
    {0x253C, 0x253C, u'+'},
    {0x253D, 0x254B, 0x253C},
    {0x254C, 0x254D, 0x2500},
    {0x254E, 0x254F, 0x2502},
    {0x2550, 0x2550, u'='},
    {0x2551, 0x2551, u'|'},
    {0x2552, 0x256C, u'+'},
    {0x256D, 0x256D, 0x250C},
    {0x256E, 0x256E, 0x2510},
    {0x256F, 0x256F, 0x2518},
    {0x2570, 0x2570, 0x2514},
    {0x3000, 0x3000, u' '},  // ideographic space
};

}  // namespace

std::span<const PlainRange> PlainRanges() { return kPlainForms; }

std::optional<char32_t> PlainForm(char32_t c) {
  const auto found =
      std::upper_bound(std::begin(kPlainForms), std::end(kPlainForms), c,
                       [](char32_t value, const PlainRange& range) { return value < range.first; });
  if (found == std::begin(kPlainForms)) return std::nullopt;
  const PlainRange& range = *(found - 1);
  if (c > range.last) return std::nullopt;
  return range.plain;
}

}  // namespace vorn
