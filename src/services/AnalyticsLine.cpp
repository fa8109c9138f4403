#include "services/AnalyticsLine.h"

#include <charconv>
#include <cmath>

namespace MyGame {
namespace {
// Appends into a fixed span; remembers when something did not fit.
struct Writer {
    char* out;
    std::size_t capacity, size = 0;
    bool full = false;

    void Raw(std::string_view text) {
        if (size + text.size() > capacity) {
            full = true;
            return;
        }
        for (char c : text) out[size++] = c;
    }
    void Number(std::int64_t value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Raw({digits, static_cast<std::size_t>(end - digits)});
    }
    // The shortest text that reads back as the same double; JSON has no infinity or NaN.
    void Real(double value) {
        if (!std::isfinite(value)) return Raw("null");
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Raw({digits, static_cast<std::size_t>(end - digits)});
    }
    // A JSON string; stops before the byte that would not fit (never inside an escape or a UTF-8
    // sequence) leaving `reserve` bytes free, and answers whether it was cut.
    bool Quoted(std::string_view text, std::size_t reserve) {
        static constexpr char kHex[] = "0123456789abcdef";
        Raw("\"");
        bool cut = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            char escaped[7];
            std::size_t length = 0;
            if (c == '"' || c == '\\') {
                escaped[0] = '\\', escaped[1] = static_cast<char>(c), length = 2;
            } else if (c < 0x20 || c == 0x7f) {
                escaped[0] = '\\', escaped[1] = 'u', escaped[2] = '0', escaped[3] = '0';
                escaped[4] = kHex[c >> 4], escaped[5] = kHex[c & 15], length = 6;
            } else {
                // A whole UTF-8 sequence goes in or none of it.
                std::size_t n = c < 0x80 ? 1 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
                if (i + n > text.size()) n = text.size() - i;
                if (size + n + reserve + 1 > capacity) {
                    cut = true;
                    break;
                }
                Raw(text.substr(i, n));
                i += n - 1;
                continue;
            }
            if (size + length + reserve + 1 > capacity) {
                cut = true;
                break;
            }
            Raw({escaped, length});
        }
        Raw("\"");
        return cut;
    }
};

// Room always kept for what closes a line: `},"cut":true}` and the line break.
constexpr std::size_t kTail = 16;
}  // namespace

void AnalyticsLine::Format(std::string_view run, std::string_view user, std::uint64_t sequence,
                           std::int64_t unixMillis, Kind kind, std::string_view name,
                           std::span<const AnalyticsParam> params) {
    Writer w{bytes_.data(), bytes_.size() - kTail};
    bool cut = false;
    w.Raw("{\"id\":\"");
    w.Raw(run.substr(0, 32));
    w.Raw("-");
    w.Number(static_cast<std::int64_t>(sequence));
    w.Raw("\",\"user\":\"");
    w.Raw(user.substr(0, 32));
    w.Raw("\",\"ts\":");
    w.Number(unixMillis);
    w.Raw(kind == Kind::Event      ? ",\"kind\":\"event\",\"name\":"
          : kind == Kind::Property ? ",\"kind\":\"property\",\"name\":"
                                   : ",\"kind\":\"attribution\",\"name\":");
    cut |= w.Quoted(name.substr(0, 64), 0);
    w.Raw(",\"params\":{");
    for (std::size_t i = 0; i < params.size() && !cut; ++i) {
        const AnalyticsParam& p = params[i];
        const std::size_t mark = w.size;
        if (i) w.Raw(",");
        cut |= w.Quoted(p.name.substr(0, 64), 0);
        w.Raw(":");
        if (p.isText)
            cut |= w.Quoted(p.text, 0);
        else if (p.isReal)
            w.Real(p.real);
        else
            w.Number(p.number);
        if (w.full) {  // this parameter's name or number did not fit: leave it out whole
            w.size = mark;
            w.full = false;
            cut = true;
        }
    }
    // The tail always fits: it was kept out of the writer's capacity.
    w.capacity = bytes_.size();
    w.Raw(cut ? "},\"cut\":true}\n" : "}}\n");
    size_ = w.size;
}

}  // namespace MyGame
